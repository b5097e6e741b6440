#pragma once

#include <functional>
#include <utility>

namespace Vorlix::Core {

// Runs a function when the scope ends (the second half of a paired action), unless released.
class ScopedFunctionCall
{
public:
    ScopedFunctionCall() = default;
    explicit ScopedFunctionCall(std::function<void()> function) : m_function(std::move(function)) {}
    ScopedFunctionCall(ScopedFunctionCall&& other) noexcept : m_function(std::exchange(other.m_function, {})) {}
    ScopedFunctionCall& operator=(ScopedFunctionCall&& other) noexcept
    {
        if (this != &other) {
            call();
            m_function = std::exchange(other.m_function, {});
        }
        return *this;
    }
    ScopedFunctionCall(const ScopedFunctionCall&) = delete;
    ScopedFunctionCall& operator=(const ScopedFunctionCall&) = delete;
    ~ScopedFunctionCall() { call(); }

    // Forgets the function without calling it.
    void Release() { m_function = nullptr; }

private:
    void call()
    {
        if (auto function = std::exchange(m_function, {}))
            function();
    }

    std::function<void()> m_function;
};

} // namespace Vorlix::Core
