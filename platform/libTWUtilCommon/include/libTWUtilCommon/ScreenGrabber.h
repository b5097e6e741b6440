#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QRect>

#include <procbase/IDataVideo.h>

namespace Vorlix::Util {

// One monitor of the X screen, in root coordinates.
struct MonitorInfo
{
    std::int64_t id = 0;
    std::string name;
    QRect geometry;
};

// The monitors the X server reports (one for the whole root when it reports none).
std::vector<MonitorInfo> ListMonitors();

// Copies rectangles of the root window into BGRA frames (alpha 255) over its own X connection.
// One thread uses a grabber at a time.
class ScreenGrabber
{
public:
    ScreenGrabber();
    ~ScreenGrabber();
    ScreenGrabber(const ScreenGrabber&) = delete;
    ScreenGrabber& operator=(const ScreenGrabber&) = delete;

    // Null when there is no display, the rectangle leaves the screen or the server refuses.
    RefPtr<Proc::IDataVideo> Grab(const QRect& rect);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Util
