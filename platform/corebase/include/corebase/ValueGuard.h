#pragma once

#include <utility>

namespace Vorlix::Core {

// Gives a variable a value for a scope and puts the old value back when the scope ends.
template <class T> class ValueGuard
{
public:
    ValueGuard(T& variable, T value)
        : m_variable(variable)
        , m_saved(std::exchange(variable, std::move(value)))
    { }
    ~ValueGuard() { m_variable = std::move(m_saved); }
    ValueGuard(const ValueGuard&) = delete;
    ValueGuard& operator=(const ValueGuard&) = delete;

private:
    T& m_variable;
    T m_saved;
};

} // namespace Vorlix::Core
