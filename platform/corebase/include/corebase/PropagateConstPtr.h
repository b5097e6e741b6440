#pragma once

#include <memory>
#include <utility>

namespace Vorlix {

template <class T> using UniquePtr = std::unique_ptr<T>;

// The private-implementation pointer: a const owner sees a const implementation.
template <class T, template <class> class Pointer = UniquePtr> class PropagateConstPtr
{
public:
    PropagateConstPtr() = default;
    explicit PropagateConstPtr(Pointer<T> pointer)
        : m_pointer(std::move(pointer))
    { }
    template <class... Args> static PropagateConstPtr Make(Args&&... args)
    {
        return PropagateConstPtr(Pointer<T>(new T(std::forward<Args>(args)...)));
    }

    T* get() { return m_pointer.get(); }
    const T* get() const { return m_pointer.get(); }
    T* operator->() { return get(); }
    const T* operator->() const { return get(); }
    T& operator*() { return *get(); }
    const T& operator*() const { return *get(); }
    explicit operator bool() const { return static_cast<bool>(m_pointer); }

private:
    Pointer<T> m_pointer;
};

} // namespace Vorlix
