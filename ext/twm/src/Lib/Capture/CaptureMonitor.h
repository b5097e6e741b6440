#pragma once

#include <functional>
#include <memory>
#include <ratio>
#include <vector>

#include <corebase/EventHandlerList.h>
#include <corebase/IoPath.h>
#include <corebase/PropagateConstPtr.h>

#include "Capture/Provider.h"

namespace Vorlix::Tarnwell {

class DeviceMonitor;

// A byte count (or another unit of `Ratio` bytes).
template <class Rep, class Ratio> class BasicSize
{
public:
    constexpr explicit BasicSize(Rep count = 0)
        : m_count(count)
    { }
    constexpr Rep count() const { return m_count; }

private:
    Rep m_count;
};

class ICaptureMonitorObserver
{
public:
    virtual ~ICaptureMonitorObserver() = default;
    virtual void OnOverflowDrive() = 0;
    virtual void OnDeviceDisconnect() = 0;
};

class ICaptureMonitor : public Core::EventPublisher<ICaptureMonitorObserver>
{
public:
    virtual void StartMonitoring(const std::vector<Provider>& providers, const ioPath& path) = 0;
    virtual void StopMonitoring() = 0;
};

// Watches a running recording: once a second the free space of the project's folder (one report a
// recording, at or below the threshold), and the removal of a web camera it uses. The timer runs in
// the event loop of the creating thread.
class CaptureMonitor : public ICaptureMonitor
{
public:
    CaptureMonitor(std::shared_ptr<DeviceMonitor> deviceMonitor, const BasicSize<long long, std::ratio<1, 1>>& threshold);
    ~CaptureMonitor() override;

    void StartMonitoring(const std::vector<Provider>& providers, const ioPath& path) override;
    void StopMonitoring() override;

    // One free-space check, as a timer tick makes it.
    void CheckFreeSpace();
    // Free bytes of a folder; the file system's by default (tests give their own).
    void SetFreeSpaceQuery(std::function<long long(const ioPath&)> query);

private:
    class Impl;
    PropagateConstPtr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell
