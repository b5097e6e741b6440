#pragma once

#include <utility>

#include <corebase/LogicError.h>

namespace Vorlix {

// A pointer (raw, shared or intrusive) that is checked once, when it is made, and never null after.
template <class Pointer> class NotNull
{
public:
    NotNull(Pointer pointer)
        : m_pointer(std::move(pointer))
    {
        if (!m_pointer)
            VORLIX_THROW_LOGIC("NotNull can not initialized by null");
    }

    const Pointer& get() const { return m_pointer; }
    operator const Pointer&() const { return m_pointer; }
    decltype(auto) operator->() const { return &*m_pointer; }
    decltype(auto) operator*() const { return *m_pointer; }

private:
    Pointer m_pointer;
};

} // namespace Vorlix
