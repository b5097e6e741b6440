#include "Capture/CaptureSource/VideoCameraCaptureSource.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <QCoreApplication>
#include <QString>

#include <formatconf/PixFmt.h>
#include <glog/logging.h>
#include <grabbase/CameraStream.h>
#include <grabfactory/CaptureFactory.h>

#include "Capture/CaptureSource/VideoSourceHelper.h"

namespace Vorlix::Tarnwell {

namespace {

constexpr auto kStartWait = std::chrono::seconds(10);
constexpr long long kCameraDelayUs = 100000;
constexpr long long kBeforeStartUs = -1000000;

QSize sizeOfName(const std::string& name)
{
    const QStringList parts = QString::fromStdString(name).split(QStringLiteral(" x "), Qt::KeepEmptyParts);
    if (parts.size() != 2)
        return {};
    bool okWidth = false, okHeight = false;
    const int width = parts[0].toInt(&okWidth);
    const int height = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight || width <= 0 || height <= 0)
        return {};
    return {width, height};
}

// Sessions report as their observable; the name is the session's.
std::string implNameOf(const CaptuRE::ICaptureSessionObservable* observable)
{
    const auto* session = dynamic_cast<const CaptuRE::ICaptureSession*>(observable);
    return session ? session->GetImplName() : std::string();
}

} // namespace

CameraModeChoice ChooseCameraMode(const std::vector<CameraModeListing>& modes, QSize requested, double rate)
{
    CameraModeChoice choice;
    if (modes.empty())
        return choice;
    const std::string wanted = std::to_string(requested.width()) + " x " + std::to_string(requested.height());
    choice.mode = 0;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        if (modes[i].name == wanted) {
            choice.mode = static_cast<int>(i);
            break;
        }
    }
    const std::vector<CaptuRE::Rational64>& rates = modes[choice.mode].rates;
    if (!rates.empty()) {
        choice.rate = static_cast<int>(rates.size()) - 1;
        for (std::size_t i = 0; i < rates.size(); ++i) {
            if (rates[i].Value() == rate) {
                choice.rate = static_cast<int>(i);
                break;
            }
        }
        choice.frameRate = rates[choice.rate];
    }
    choice.size = sizeOfName(modes[choice.mode].name);
    return choice;
}

VideoCameraCaptureSource::VideoCameraCaptureSourceException::VideoCameraCaptureSourceException()
    : CameraInitializationException(ICaptureSource::VideoSource)
{ }

VideoCameraCaptureSource::VideoCameraCaptureSourceException::~VideoCameraCaptureSourceException() = default;

long long TimeShift::GetTime(long long time, const std::string&) const
{
    return time;
}

class VideoCameraCaptureSource::Impl
{
public:
    explicit Impl(const std::shared_ptr<ICaptureClock>& clock)
        : pacer(clock)
        , clock(clock)
        , factory(CaptuRE::CaptureFactory::Create())
    { }

    RefPtr<Proc::IStreamVideo> currentStream() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return stream;
    }

    VideoSourceHelper pacer;
    std::shared_ptr<ICaptureClock> clock;
    double framesPerSecond = 0;
    std::atomic<bool> capturing {false};
    std::atomic<bool> initFailed {false};
    Provider provider;
    QSize requestedSize {-1, -1};
    RefPtr<CaptuRE::ICaptureFactory> factory;
    RefPtr<CaptuRE::ICaptureSession> captureSession;
    mutable std::mutex mutex; // stream
    std::condition_variable started;
    RefPtr<Proc::IStreamVideo> stream;
};

VideoCameraCaptureSource::VideoCameraCaptureSource(const std::shared_ptr<ICaptureClock>& clock)
    : d(std::make_unique<Impl>(clock))
{ }

VideoCameraCaptureSource::~VideoCameraCaptureSource()
{
    // The session's thread calls this object; it must be over first.
    if (d->captureSession) {
        d->captureSession->shutdown();
        d->captureSession->UnregisterEventHandler(this);
    }
}

void VideoCameraCaptureSource::SetSettings(const CaptureSettings& settings, const Provider& provider)
{
    d->provider = provider;
    d->requestedSize = QSize(settings.webCamera.resolution.width, settings.webCamera.resolution.height);
    const double rate = settings.webCamera.fps;
    if (!provider.device) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": no camera device";
        TARNWELL_THROW(VideoCameraCaptureSourceException(), "");
    }
    std::vector<RefPtr<CaptuRE::IVideoCaptureSettings>> modes;
    std::vector<CameraModeListing> listing;
    for (const RefPtr<CaptuRE::ICaptureSettings>& setting : provider.device->GetAvailableSettings(CaptuRE::CaptureTypeVideo)) {
        RefPtr<CaptuRE::IVideoCaptureSettings> mode(dynamic_cast<CaptuRE::IVideoCaptureSettings*>(setting.get()));
        if (!mode)
            continue;
        listing.push_back({mode->GetDisplayName(), mode->GetSupportedFrameRates()});
        modes.push_back(mode);
    }
    const CameraModeChoice choice = ChooseCameraMode(listing, d->requestedSize, rate);
    if (choice.mode < 0 || choice.rate < 0 || choice.size.isEmpty()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": the camera " << provider.uid << " offers no usable mode";
        TARNWELL_THROW(VideoCameraCaptureSourceException(), "");
    }
    const RefPtr<CaptuRE::IVideoCaptureSettings>& mode = modes[choice.mode];
    mode->SetFrameRate(choice.frameRate.numerator, choice.frameRate.denominator);
    d->provider.captureArea = QRect(QPoint(0, 0), QPoint(choice.size.width() - 1, choice.size.height() - 1));
    d->framesPerSecond = choice.frameRate.Value();

    const CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings> unit(provider.device, mode);
    const CaptuRE::CaptureSessionInitializer initializer({unit}, d->clock, PixFmt::BGRA);
    {
        // The earlier session's stream must not end the wait for the new one.
        std::lock_guard<std::mutex> lock(d->mutex);
        d->stream = nullptr;
    }
    d->initFailed = false;
    d->captureSession = d->factory->CreateCaptureSession(initializer, "default");
    if (!d->captureSession) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": no capture session for " << provider.uid;
        TARNWELL_THROW(VideoCameraCaptureSourceException(), "");
    }
    d->captureSession->run(this);
    LOG(INFO) << __PRETTY_FUNCTION__ << ": id=" << provider.device->GetID() << "; name=" << provider.device->GetDisplayName()
              << "; resolution=" << d->requestedSize.width() << "x" << d->requestedSize.height()
              << "; fps=" << choice.frameRate.numerator << "/" << choice.frameRate.denominator;

    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    std::unique_lock<std::mutex> lock(d->mutex);
    while (!d->stream) {
        lock.unlock();
        QCoreApplication::processEvents();
        if (d->initFailed) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": the camera " << provider.uid << " could not be opened";
            TARNWELL_THROW(VideoCameraCaptureSourceException(), "");
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": the camera " << provider.uid << " did not start";
            TARNWELL_THROW(VideoCameraCaptureSourceException(), "");
        }
        lock.lock();
        d->started.wait_for(lock, std::chrono::milliseconds(10));
    }
}

void VideoCameraCaptureSource::StartCapture()
{
    LOG(INFO) << __PRETTY_FUNCTION__;
    d->pacer.Reset();
    d->capturing = true;
}

void VideoCameraCaptureSource::StopCapture()
{
    LOG(INFO) << __PRETTY_FUNCTION__;
    if (RefPtr<Proc::IStreamVideo> stream = d->currentStream())
        stream->Terminate();
    if (d->captureSession)
        d->captureSession->shutdown();
    d->capturing = false;
}

bool VideoCameraCaptureSource::IsCapturing() const
{
    return d->capturing;
}

QRect VideoCameraCaptureSource::GetCapturingRect() const
{
    return QRect(QPoint(0, 0), QPoint(d->requestedSize.width() - 1, d->requestedSize.height() - 1));
}

long long VideoCameraCaptureSource::GetDuration() const
{
    return d->capturing ? d->pacer.GetDuration() : 0;
}

RefPtr<const Conf::IFormatCodecVideo> VideoCameraCaptureSource::GetFormatCodec() const
{
    const QRect& area = d->provider.captureArea;
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByFrameAspect(static_cast<unsigned>(std::max(0, area.width())), static_cast<unsigned>(std::max(0, area.height())), 1, 1);
    codec->SetFrameRate(static_cast<long long>(d->framesPerSecond), 1);
    codec->SetPixelFormat(PixFmt::BGRA);
    return codec;
}

RefPtr<Proc::IDataVideo> VideoCameraCaptureSource::Read()
{
    RefPtr<Proc::IStreamVideo> stream = d->currentStream();
    RefPtr<Proc::IDataVideo> frame = stream ? stream->Read() : nullptr;
    VLOG(30) << __PRETTY_FUNCTION__ << ": Timestamp: " << (frame ? frame->GetTimeStamp() : 0);
    if (frame) {
        frame->SetTimeStamp(frame->GetTimeStamp() - kCameraDelayUs);
        d->pacer.NextFrame();
        if (!d->capturing)
            frame->SetTimeStamp(kBeforeStartUs);
    }
    return frame;
}

void VideoCameraCaptureSource::captureStarted(const CaptuRE::ICaptureSessionObservable* session,
    const RefPtr<CaptuRE::IStreamProvider<Proc::IStreamAudio>>&,
    const RefPtr<CaptuRE::IStreamProvider<Proc::IStreamVideo>>& video)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": " << implNameOf(session);
    RefPtr<Proc::IStreamVideo> stream
        = video ? video->GetStream("VideoCameraCaptureSource::captureStarted()", nullptr) : nullptr;
    if (auto* camera = dynamic_cast<CaptuRE::CameraStream*>(stream.get()))
        camera->SetTimeShift(RefPtr<CaptuRE::TimeShift>(new TimeShift));
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stream = stream;
    d->started.notify_all();
}

void VideoCameraCaptureSource::handleError(const CaptuRE::ICaptureSessionObservable* session, ErrorType errorType)
{
    LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << implNameOf(session) << " " << errorType;
    if (errorType == ErrorDevice) {
        d->initFailed = true;
        std::lock_guard<std::mutex> lock(d->mutex);
        d->started.notify_all();
    }
}

void VideoCameraCaptureSource::captureStopped(const CaptuRE::ICaptureSessionObservable* session)
{
    LOG(INFO) << __PRETTY_FUNCTION__ << ": " << implNameOf(session) << " Stopped.";
}

} // namespace Vorlix::Tarnwell
