#include "grabfactory/CameraMonitor.h"

#include <atomic>
#include <thread>

#include <poll.h>

#include <glog/logging.h>
#include <libudev.h>

namespace Vorlix::CaptuRE {

class CameraMonitor::Impl
{
public:
    explicit Impl(std::function<void()> changed)
        : changed(std::move(changed))
    {
        context = udev_new();
        if (context)
            monitor = udev_monitor_new_from_netlink(context, "udev");
        if (!monitor || udev_monitor_filter_add_match_subsystem_devtype(monitor, "video4linux", nullptr) < 0
            || udev_monitor_enable_receiving(monitor) < 0) {
            LOG(WARNING) << "CameraMonitor: udev cannot be reached; cameras plugged in later are not seen";
            return;
        }
        thread = std::thread([this] { run(); });
    }

    ~Impl()
    {
        stopping = true;
        if (thread.joinable())
            thread.join();
        if (monitor)
            udev_monitor_unref(monitor);
        if (context)
            udev_unref(context);
    }

    void run()
    {
        const int fd = udev_monitor_get_fd(monitor);
        while (!stopping) {
            pollfd entry {fd, POLLIN, 0};
            // A short timeout so that the destructor is heard without a wake-up channel.
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            udev_device* device = udev_monitor_receive_device(monitor);
            if (!device)
                continue;
            const char* action = udev_device_get_action(device);
            const bool relevant = action && (std::string(action) == "add" || std::string(action) == "remove");
            udev_device_unref(device);
            if (relevant && changed)
                changed();
        }
    }

    std::function<void()> changed;
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    std::atomic<bool> stopping {false};
    std::thread thread;
};

CameraMonitor::CameraMonitor(std::function<void()> changed)
    : d(std::make_unique<Impl>(std::move(changed)))
{ }

CameraMonitor::~CameraMonitor() = default;

bool CameraMonitor::IsRunning() const
{
    return d->thread.joinable();
}

} // namespace Vorlix::CaptuRE
