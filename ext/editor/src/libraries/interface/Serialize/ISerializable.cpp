#include "Serialize/ISerializable.h"

#include <atomic>

namespace Serialize {

namespace {
std::atomic<ObjectId> s_lastId {0};
}

ObjectId ISerializable::MemoryObjectId::GetNextId()
{
    return s_lastId.fetch_add(1, std::memory_order_seq_cst) + 1;
}

ISerializable::ISerializable()
    : id(MemoryObjectId::GetNextId())
{ }

ISerializable::ISerializable(ISerializable const& other)
    : id(MemoryObjectId::GetNextId())
    , m_contentOwner(other.m_contentOwner)
{ }

ISerializable::ISerializable(ISerializable&& other) noexcept
    : id(MemoryObjectId::GetNextId())
    , m_contentOwner(other.m_contentOwner)
{ }

ISerializable& ISerializable::operator=(ISerializable const& other)
{
    // The target now holds the source's pointers, so it must keep their owner too.
    m_contentOwner = other.m_contentOwner;
    return *this;
}

ISerializable::~ISerializable() = default;

} // namespace Serialize
