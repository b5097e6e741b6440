#include "libTWUiWidgets/WebCameraPreviewStream.h"

#include "libTWUiWidgets/VideoPreviewWidget.h"

#include <formatconf/PixFmt.h>
#include <grabbase/CaptureSession.h>
#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>
#include <procbase/IDataVideo.h>
#include <timekit/Clock.h>

#include <Util/HandOver.h>

#include <QPointer>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vorlix::Tarnwell::UI {

struct WebCameraPreviewStream::Choice
{
    RefPtr<CaptuRE::ICaptureDevice> device;
    QString preset;
    double rate = 0;
};

// One opened session: the session thread hands over the stream, the reader takes its frames until stopped.
class WebCameraPreviewStream::Run final : public CaptuRE::ICaptureSessionObserver
{
public:
    Run(WebCameraPreviewStream* owner, unsigned generation)
        : m_owner(owner)
        , m_generation(generation)
    { }

    ~Run() override { Stop(); }

    void Start(RefPtr<CaptuRE::ICaptureSession> session)
    {
        m_session = std::move(session);
        m_reader = std::thread([this] { Read(); });
        m_session->run(this);
    }

    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
            if (m_stream)
                m_stream->Terminate();
        }
        m_ready.notify_all();
        if (m_session) {
            m_session->shutdown();
            m_session->UnregisterEventHandler(this);
        }
        {
            // The session may have handed a stream over while shutting down.
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stream)
                m_stream->Terminate();
        }
        if (m_reader.joinable())
            m_reader.join();
        m_session = nullptr;
    }

    void captureStarted(const CaptuRE::ICaptureSessionObservable*,
        const RefPtr<CaptuRE::IStreamProvider<Proc::IStreamAudio>>&,
        const RefPtr<CaptuRE::IStreamProvider<Proc::IStreamVideo>>& video) override
    {
        RefPtr<Proc::IStreamVideo> stream = video ? video->GetStream("preview", nullptr) : nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stream = stream;
            if (m_stopping && m_stream)
                m_stream->Terminate();
        }
        m_ready.notify_all();
        if (!stream)
            Failed();
    }

    void handleError(const CaptuRE::ICaptureSessionObservable*, ErrorType) override { Failed(); }
    void captureStopped(const CaptuRE::ICaptureSessionObservable*) override { }

private:
    void Failed()
    {
        QPointer<WebCameraPreviewStream> owner(m_owner);
        const unsigned generation = m_generation;
        Vorlix::Util::invokeHandedOver(
            m_owner,
            [owner, generation] {
                if (owner)
                    owner->OnOpenFailed(generation);
            },
            Qt::QueuedConnection);
    }

    void Read()
    {
        RefPtr<Proc::IStreamVideo> stream;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_ready.wait(lock, [this] { return m_stopping || m_stream; });
            if (m_stopping)
                return;
            stream = m_stream;
        }
        while (RefPtr<Proc::IDataVideo> frame = stream->Read()) {
            WebCameraPreviewStream* owner = m_owner;
            const unsigned generation = m_generation;
            // Queued on the owner, so nothing arrives after it is gone; the generation drops a stopped run's frames.
            Vorlix::Util::invokeHandedOver(
                owner,
                [owner, generation, frame] {
                    if (owner->m_generation == generation && owner->m_run && owner->m_preview)
                        owner->m_preview->UpdateView(frame);
                },
                Qt::QueuedConnection);
        }
    }

    WebCameraPreviewStream* const m_owner;
    const unsigned m_generation;
    RefPtr<CaptuRE::ICaptureSession> m_session;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    RefPtr<Proc::IStreamVideo> m_stream;
    bool m_stopping = false;
    std::thread m_reader;
};

WebCameraPreviewStream::WebCameraPreviewStream(VideoPreviewWidget* preview, QObject* parent)
    : QObject(parent)
    , m_preview(preview)
    , m_choice(std::make_unique<Choice>())
{ }

WebCameraPreviewStream::~WebCameraPreviewStream()
{
    m_run.reset();
}

void WebCameraPreviewStream::SetDevice(
    const RefPtr<CaptuRE::ICaptureDevice>& device, const QString& preset, double rate)
{
    StopStream();
    m_choice->device = device;
    m_choice->preset = preset;
    m_choice->rate = rate;
}

void WebCameraPreviewStream::StartStream()
{
    StopStream();
    const RefPtr<CaptuRE::ICaptureDevice> device = m_choice->device;
    if (!device)
        return;
    RefPtr<CaptuRE::IVideoCaptureSettings> mode;
    for (const RefPtr<CaptuRE::ICaptureSettings>& setting : device->GetAvailableSettings(CaptuRE::CaptureTypeVideo)) {
        auto* video = dynamic_cast<CaptuRE::IVideoCaptureSettings*>(setting.get());
        if (video && QString::fromStdString(video->GetDisplayName()) == m_choice->preset) {
            mode = video;
            break;
        }
    }
    RefPtr<CaptuRE::ICaptureSession> session;
    if (mode) {
        // The listed rate nearest to the one asked for.
        const std::vector<CaptuRE::Rational64> rates = mode->GetSupportedFrameRates();
        const CaptuRE::Rational64* best = nullptr;
        for (const CaptuRE::Rational64& rate : rates) {
            if (!best || std::abs(rate.Value() - m_choice->rate) < std::abs(best->Value() - m_choice->rate))
                best = &rate;
        }
        if (best)
            mode->SetFrameRate(best->numerator, best->denominator);
        const CaptuRE::CaptureSessionInitializer initializer(
            {CaptuRE::CaptureUnit<CaptuRE::ICaptureDevice, CaptuRE::ICaptureSettings>(device, mode)}, Time::ClockFactory::CreateChronometer(), PixFmt::BGRA);
        session = device->CreateSession(initializer);
    }
    ++m_generation;
    if (!session) {
        const unsigned generation = m_generation;
        QMetaObject::invokeMethod(
            this, [this, generation] { OnOpenFailed(generation); }, Qt::QueuedConnection);
        return;
    }
    m_run = std::make_unique<Run>(this, m_generation);
    m_run->Start(std::move(session));
}

void WebCameraPreviewStream::StopStream()
{
    if (!m_run)
        return;
    ++m_generation;
    m_run.reset();
    if (m_preview)
        m_preview->ResetPreview();
}

bool WebCameraPreviewStream::IsStreaming() const
{
    return m_run != nullptr;
}

void WebCameraPreviewStream::OnOpenFailed(unsigned generation)
{
    if (generation != m_generation)
        return;
    m_run.reset();
    emit WebCameraOpenError();
}

} // namespace Vorlix::Tarnwell::UI
