#pragma once

#include <libTWScheduler/IDurationLimiter.h>
#include <libTWScheduler/IScheduler.h>

#include <QCoreApplication>
#include <QThread>

#include <functional>
#include <string>
#include <vector>

namespace Vorlix::Tarnwell::Test {

// Records what arrives, and whether it arrived on the GUI thread.
class EventLog : public ISchedulerObserver, public IDurationLimiterObserver
{
public:
    void OnCaptureStartByScheduler() override { Add("start"); }
    void OnCaptureStopByScheduler() override { Add("stop"); }
    void OnCaptureStopByUserLimit() override { Add("limit"); }

    std::vector<std::string> events;
    bool offGuiThread = false;
    std::function<void(const std::string&)> onEvent;

private:
    void Add(const std::string& event)
    {
        offGuiThread = offGuiThread || QThread::currentThread() != QCoreApplication::instance()->thread();
        events.push_back(event);
        if (onEvent)
            onEvent(event);
    }
};

} // namespace Vorlix::Tarnwell::Test
