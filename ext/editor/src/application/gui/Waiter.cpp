#include "gui/Waiter.h"

#include <glog/logging.h>

Waiter::Waiter() = default;

Waiter::~Waiter()
{
    m_active = false;
    auto deferred = std::move(m_deferred);
    for (auto const& action : deferred) {
        CHECK(action) << "An empty deferred action";
        action();
    }
}

void Waiter::defer(std::function<void()> action)
{
    m_deferred.push_back(std::move(action));
}

void Waiter::cancel()
{
    m_cancelled = true;
    emit cancelled();
}
