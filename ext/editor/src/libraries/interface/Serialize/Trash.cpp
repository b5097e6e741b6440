#include "Serialize/Trash.h"

#include "Serialize/ISerializable.h"

#include <set>

namespace Serialize {

namespace {
struct ByAddress
{
    using is_transparent = void;
    using Owned = std::unique_ptr<ISerializable const>;
    bool operator()(Owned const& a, Owned const& b) const { return a.get() < b.get(); }
    bool operator()(Owned const& a, ISerializable const* b) const { return a.get() < b; }
    bool operator()(ISerializable const* a, Owned const& b) const { return a < b.get(); }
};
} // namespace

class Trash::Impl
{
public:
    std::set<std::unique_ptr<ISerializable const>, ByAddress> objects;
};

Trash::Trash()
    : d(new Impl)
{ }

Trash::~Trash() = default;

void Trash::push(ISerializable const* object)
{
    // Look the record up before wrapping it: a second owner would delete it twice.
    if (!object || d->objects.find(object) != d->objects.end())
        return;
    d->objects.emplace(object);
}

void Trash::clear()
{
    d->objects.clear();
}

std::size_t Trash::size() const
{
    return d->objects.size();
}

} // namespace Serialize
