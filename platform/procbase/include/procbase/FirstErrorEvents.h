#pragma once

#include "procbase/IProcessingEvents.h"

#include <mutex>
#include <utility>

namespace Vorlix::Proc {

// Keeps the first failure of a processing run, told from any thread; an empty failure is kept as
// `fallback()`. Progress and state changes are not needed by those who only ask whether the run failed.
class FirstErrorEvents : public IProcessingEvents
{
public:
    void OnException(std::exception_ptr error) override
    {
        if (!error)
            error = fallback();
        noted(error);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_error)
            m_error = std::move(error);
    }
    void OnProgress(int, long long, long long, int, int) override { }
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }

    std::exception_ptr error() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_error;
    }

protected:
    // What stands for a failure told without its exception.
    virtual std::exception_ptr fallback() const = 0;
    // Every failure, the first or not, on the thread that told it.
    virtual void noted(std::exception_ptr const&) { }

private:
    mutable std::mutex m_mutex;
    std::exception_ptr m_error;
};

} // namespace Vorlix::Proc
