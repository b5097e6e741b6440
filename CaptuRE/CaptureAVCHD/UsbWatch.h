#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "USBDevice.h"
#include "VolumeScanner.h"

namespace Vorlix::CaptuRE::AVCHD {

// The volumes the watch has seen, and those that came and went since the monitor last published.
struct VolumeLists
{
    std::mutex mutex;
    std::vector<USBDevice> known;
    std::vector<USBDevice> arrived;
    std::vector<USBDevice> left;
};

// Where the watch hears of USB devices plugged in and pulled out.
class IUsbEventSource
{
public:
    enum class Event { None, Inserted, Removed };

    virtual ~IUsbEventSource() = default;
    // False, after logging why, when there is nothing to watch.
    virtual bool open() = 0;
    // The next event, or None when none came within `timeout`.
    virtual Event next(std::chrono::milliseconds timeout) = 0;
};

// USB devices and block devices as udev announces them.
std::unique_ptr<IUsbEventSource> CreateUdevEventSource();
// Never announces anything: the watch then only reports the volumes there at its start.
std::unique_ptr<IUsbEventSource> CreateQuietEventSource();

// The thread that turns USB events into volumes arrived and left: after each event it scans the
// volumes for a while, since a camcorder mounts its volume some seconds after it is plugged in.
class UsbWatch
{
public:
    UsbWatch(VolumeScanner scanner, std::unique_ptr<IUsbEventSource> source, VolumeLists& lists);
    // Stops the thread, also in the middle of a refresh, and waits for it.
    ~UsbWatch();

    UsbWatch(const UsbWatch&) = delete;
    UsbWatch& operator=(const UsbWatch&) = delete;

    static constexpr std::chrono::milliseconds INSERTION_WINDOW {10000};
    static constexpr std::chrono::milliseconds REMOVAL_WINDOW {1000};
    static constexpr std::chrono::milliseconds SLICE {200};

private:
    enum class Change { Insertion, Removal };

    void run();
    void refresh(Change change);

    const VolumeScanner m_scanner;
    const std::unique_ptr<IUsbEventSource> m_source;
    VolumeLists& m_lists;
    std::atomic<bool> m_stop {false};
    std::thread m_thread;
};

} // namespace Vorlix::CaptuRE::AVCHD
