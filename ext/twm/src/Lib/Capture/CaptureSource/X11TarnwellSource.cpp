#include "Capture/CaptureSource/X11TarnwellSource.h"

#include <mutex>

#include <glog/logging.h>
#include <libTWUtilCommon/ScreenGrabber.h>

#include <formatconf/PixFmt.h>
#include <formatconf/ScreenPixFmt.h>

namespace Vorlix::Tarnwell {

class X11TarnwellSource::Impl
{
public:
    explicit Impl(const std::shared_ptr<ICaptureClock>& clock)
        : clock(clock)
        , pacer(clock)
    { }

    void probeDisplays()
    {
        LOG(INFO) << "Trying to make screenshots of each available display";
        for (const Util::MonitorInfo& monitor : Util::ListMonitors()) {
            const QRect& area = monitor.geometry;
            const bool grabbed = static_cast<bool>(grabber.Grab(
                QRect(std::max(0, area.x()), std::max(0, area.y()), area.width(), area.height())));
            LOG(INFO) << "Making screenshot of: " << monitor.name << " ID: " << monitor.id << " Area: (" << area.x()
                      << ", " << area.y() << ", " << area.width() << ", " << area.height() << ")"
                      << (grabbed ? " Successful" : " Failed");
        }
    }

    std::shared_ptr<ICaptureClock> clock;
    VideoSourceHelper pacer;
    std::atomic<bool> capturing {false};
    mutable std::mutex mutex; // provider
    Provider provider;
    QRect grab;
    std::int32_t displayId = 0;
    Util::ScreenGrabber grabber;
};

X11TarnwellSource::X11TarnwellSource(const std::shared_ptr<ICaptureClock>& clock)
    : d(std::make_unique<Impl>(clock))
{ }

X11TarnwellSource::~X11TarnwellSource() = default;

void X11TarnwellSource::SetSettings(const CaptureSettings& settings, const Provider& provider)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": Setting new provider: " << provider;
    std::lock_guard<std::mutex> lock(d->mutex);
    d->provider = provider;
    d->pacer.SetFramesPerSecond(settings.video.frameRate);
}

void X11TarnwellSource::StartCapture()
{
    LOG(INFO) << __PRETTY_FUNCTION__;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        const QRect& area = d->provider.captureArea;
        d->grab = QRect(area.left(), area.top(), area.right() - area.left() + 1, area.bottom() - area.top() + 1);
        d->displayId = static_cast<std::int32_t>(d->provider.id);
    }
    d->pacer.Reset();
    d->capturing = true;
}

void X11TarnwellSource::StopCapture()
{
    LOG(INFO) << __PRETTY_FUNCTION__;
    d->capturing = false;
}

bool X11TarnwellSource::IsCapturing() const
{
    return d->capturing;
}

QRect X11TarnwellSource::GetCapturingRect() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->provider.captureArea;
}

long long X11TarnwellSource::GetDuration() const
{
    return d->capturing ? d->pacer.GetDuration() : 0;
}

RefPtr<const Conf::IFormatCodecVideo> X11TarnwellSource::GetFormatCodec() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    const QRect& area = d->provider.captureArea;
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByFrameAspect(static_cast<unsigned>(std::max(0, area.right() - area.left() + 1)),
        static_cast<unsigned>(std::max(0, area.bottom() - area.top() + 1)), 1, 1);
    codec->SetFrameRate(d->pacer.GetFramesPerSecond(), 1);
    codec->SetPixelFormat(PixFmt::ScreenBGRA);
    return codec;
}

RefPtr<Proc::IDataVideo> X11TarnwellSource::Read()
{
    if (!d->capturing)
        return nullptr;
    // Grabbed once it is due and stamped with that moment: a grab held up by a busy machine or a server
    // that answers late keeps its place in the rate, and the frames after it catch up.
    const long long due = d->pacer.WaitTimeForNextFrame();
    if (!d->capturing)
        return nullptr;
    RefPtr<Proc::IDataVideo> frame = d->grabber.Grab(d->grab);
    if (!frame) {
        Provider provider;
        {
            std::lock_guard<std::mutex> lock(d->mutex);
            provider = d->provider;
        }
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": Failed get screen image. Main display: 0 Try grabbing from: " << provider;
        d->probeDisplays();
        TARNWELL_THROW(ICaptureSource::ReadException(ICaptureSource::VideoSource), "Failed to make screenshot");
    }
    VLOG(30) << __PRETTY_FUNCTION__ << ": Last read time: " << due << ". Getting image from: " << d->displayId;
    frame->SetTimeStamp(due);
    return frame;
}

} // namespace Vorlix::Tarnwell
