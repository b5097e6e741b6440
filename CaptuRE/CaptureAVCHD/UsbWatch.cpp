#include "UsbWatch.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <poll.h>

#include <glog/logging.h>
#include <libudev.h>

namespace Vorlix::CaptuRE::AVCHD {

namespace {

class UdevEventSource final : public IUsbEventSource
{
public:
    ~UdevEventSource() override
    {
        if (m_monitor)
            udev_monitor_unref(m_monitor);
        if (m_context)
            udev_unref(m_context);
    }

    bool open() override
    {
        m_context = udev_new();
        if (!m_context) {
            LOG(ERROR) << "Could not create dictionary. Should almost never happen.";
            return false;
        }
        m_monitor = udev_monitor_new_from_netlink(m_context, "udev");
        if (!m_monitor) {
            LOG(ERROR) << "Could not create master port - again this would be highly unexpected.";
            return false;
        }
        if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "usb", "usb_device") < 0
            || udev_monitor_filter_add_match_subsystem_devtype(m_monitor, "block", nullptr) < 0
            || udev_monitor_enable_receiving(m_monitor) < 0) {
            LOG(ERROR) << "Error in IOServiceAddMatchingNotification";
            return false;
        }
        return true;
    }

    Event next(std::chrono::milliseconds timeout) override
    {
        pollfd watched {udev_monitor_get_fd(m_monitor), POLLIN, 0};
        if (poll(&watched, 1, static_cast<int>(timeout.count())) <= 0 || !(watched.revents & POLLIN))
            return Event::None;
        udev_device* device = udev_monitor_receive_device(m_monitor);
        if (!device)
            return Event::None;
        const auto is = [](const char* text, const char* expected) { return text && std::strcmp(text, expected) == 0; };
        const char* action = udev_device_get_action(device);
        Event event = Event::None;
        if (is(udev_device_get_subsystem(device), "usb")) {
            if (is(action, "add"))
                event = Event::Inserted;
            else if (is(action, "remove"))
                event = Event::Removed;
        } else if (is(action, "remove")) {
            // A block device going (a card pulled from a reader) takes its volume with it; one coming
            // follows its USB device, whose arrival already waits for the volume.
            event = Event::Removed;
        }
        udev_device_unref(device);
        return event;
    }

private:
    udev* m_context = nullptr;
    udev_monitor* m_monitor = nullptr;
};

class QuietEventSource final : public IUsbEventSource
{
public:
    bool open() override { return true; }
    Event next(std::chrono::milliseconds timeout) override
    {
        std::this_thread::sleep_for(timeout);
        return Event::None;
    }
};

bool byMountPath(const USBDevice& a, const USBDevice& b)
{
    return a < b;
}

} // namespace

std::unique_ptr<IUsbEventSource> CreateUdevEventSource()
{
    return std::make_unique<UdevEventSource>();
}

std::unique_ptr<IUsbEventSource> CreateQuietEventSource()
{
    return std::make_unique<QuietEventSource>();
}

UsbWatch::UsbWatch(VolumeScanner scanner, std::unique_ptr<IUsbEventSource> source, VolumeLists& lists)
    : m_scanner(std::move(scanner))
    , m_source(std::move(source))
    , m_lists(lists)
    , m_thread([this] { run(); })
{ }

UsbWatch::~UsbWatch()
{
    m_stop = true;
    m_thread.join();
}

void UsbWatch::run()
{
    if (!m_source->open())
        return;
    // The volumes already mounted are reported first.
    refresh(Change::Insertion);
    refresh(Change::Removal);
    while (!m_stop) {
        switch (m_source->next(SLICE)) {
        case IUsbEventSource::Event::Inserted:
            refresh(Change::Insertion);
            break;
        case IUsbEventSource::Event::Removed:
            refresh(Change::Removal);
            break;
        case IUsbEventSource::Event::None:
            break;
        }
    }
}

void UsbWatch::refresh(Change change)
{
    std::lock_guard<std::mutex> lock(m_lists.mutex);
    const std::size_t arrivedBefore = m_lists.arrived.size();
    const std::size_t leftBefore = m_lists.left.size();
    const auto start = std::chrono::steady_clock::now();
    const auto window = change == Change::Insertion ? INSERTION_WINDOW : REMOVAL_WINDOW;
    while (std::chrono::steady_clock::now() - start < window) {
        std::vector<USBDevice> scan = m_scanner.GetMountedUsbDevices();
        std::sort(scan.begin(), scan.end(), byMountPath);
        scan.erase(std::unique(scan.begin(), scan.end()), scan.end());
        std::sort(m_lists.known.begin(), m_lists.known.end(), byMountPath);
        std::set_difference(scan.begin(), scan.end(), m_lists.known.begin(), m_lists.known.end(),
            std::back_inserter(m_lists.arrived), byMountPath);
        std::set_difference(m_lists.known.begin(), m_lists.known.end(), scan.begin(), scan.end(),
            std::back_inserter(m_lists.left), byMountPath);
        m_lists.known = std::move(scan);
        const bool found = change == Change::Insertion ? m_lists.arrived.size() > arrivedBefore
                                                       : m_lists.left.size() > leftBefore;
        // Being stopped ends the wait at once: the monitor is going away.
        if (found || m_stop)
            break;
        std::this_thread::sleep_for(SLICE);
        if (m_stop)
            break;
    }
    for (const USBDevice& volume : m_lists.arrived)
        LOG(INFO) << "Arrived new device:" << volume.volumePath;
    for (const USBDevice& volume : m_lists.left)
        LOG(INFO) << "Left device:" << volume.volumePath;
}

} // namespace Vorlix::CaptuRE::AVCHD
