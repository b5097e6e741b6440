#pragma once

#include <atomic>

#include <boost/intrusive_ptr.hpp>

namespace Vorlix {

// Reference counting of media-processing and player objects held by intrusive pointers.
class IRefCountable
{
public:
    virtual long AddRef() const = 0;
    virtual long Release() const = 0;
    virtual long GetRefCount() const = 0;

protected:
    virtual ~IRefCountable() = default;
};

// Implements IRefCountable for one or more interfaces that derive from it (virtually or not).
// The object deletes itself when the last reference goes, on whichever thread releases it.
template <class... Interfaces>
class RefCountImpl : public Interfaces...
{
public:
    // Bases with constructor arguments (wrappers over another object) are built through these.
    using Interfaces::Interfaces...;

    long AddRef() const override { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    long Release() const override
    {
        const long remaining = m_refCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    long GetRefCount() const override { return m_refCount.load(std::memory_order_acquire); }

protected:
    RefCountImpl() = default;
    RefCountImpl(const RefCountImpl&) : m_refCount(0) {}
    RefCountImpl& operator=(const RefCountImpl&) { return *this; }
    ~RefCountImpl() override = default;

private:
    mutable std::atomic<long> m_refCount{0};
};

template <class T>
using RefPtr = boost::intrusive_ptr<T>;
// The capture side's name of the same holder.
template <class T>
using SP = RefPtr<T>;

inline void intrusive_ptr_add_ref(const IRefCountable* object)
{
    object->AddRef();
}

inline void intrusive_ptr_release(const IRefCountable* object)
{
    object->Release();
}

} // namespace Vorlix
