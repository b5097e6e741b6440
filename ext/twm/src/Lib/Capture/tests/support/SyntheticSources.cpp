#include "SyntheticSources.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>
#include <libVorlixAudIO/AudioQuality.h>

namespace Vorlix::Tarnwell::Synthetic {

namespace {

constexpr int IndexBits = 16;

Conf::SampleInfo sampleInfoOf(int quality)
{
    const AudIO::AudioFormat format = AudIO::FormatOfQuality(quality);
    return Conf::SampleInfo(Conf::SampleFormatS16, format.sampleRate,
        format.channels == 1 ? Conf::ChannelLayoutMono : Conf::ChannelLayoutStereo);
}

} // namespace

ClockPacer::ClockPacer(std::shared_ptr<ICaptureClock> clock, bool paced)
    : m_clock(std::move(clock))
    , m_paced(paced)
{ }

void ClockPacer::Start()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
}

void ClockPacer::Stop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_stoppedAt = m_clock->GetCurrentTimeStamp();
    m_wake.notify_all();
}

long long ClockPacer::StoppedAt() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stoppedAt;
}

bool ClockPacer::IsRunning() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_running;
}

bool ClockPacer::WaitUntil(long long stampUs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (m_running && m_paced) {
        const long long left = stampUs - m_clock->GetCurrentTimeStamp();
        if (left <= 0)
            break;
        m_wake.wait_for(lock, std::chrono::microseconds(left));
    }
    return m_running;
}

FrameGenerator::FrameGenerator(std::shared_ptr<ICaptureClock> clock, const Options& options)
    : PacedSource(std::move(clock), options.paced)
    , m_options(options)
{ }

FrameGenerator::~FrameGenerator() = default;

int FrameGenerator::IndexOf(const Proc::IDataVideo& frame)
{
    const unsigned width = frame.GetWidth();
    if (width < IndexBits || frame.GetHeight() == 0 || frame.GetPixelFormat() != PixFmt::BGRA)
        return -1;
    const std::uint8_t* row
        = frame.GetPlaneData(0) + static_cast<std::size_t>(frame.GetLineSize(0)) * (frame.GetHeight() / 2);
    int index = 0;
    for (int bit = 0; bit < IndexBits; ++bit) {
        const unsigned x = (2 * bit + 1) * width / (2 * IndexBits);
        index = (index << 1) | (row[4 * x + 1] >= 128 ? 1 : 0);
    }
    return index;
}

void FrameGenerator::Restart()
{
    m_index = 0;
    m_stamps.clear();
    m_duration = 0;
}

void FrameGenerator::SetSettings(const CaptureSettings& settings, const Provider& provider)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (settings.video.frameRate >= 1.0)
        m_options.fps = settings.video.frameRate;
    if (provider.captureArea.isValid() && provider.captureArea.width() >= IndexBits) {
        m_options.width = static_cast<unsigned>(provider.captureArea.width());
        m_options.height = static_cast<unsigned>(provider.captureArea.height());
    }
}

QRect FrameGenerator::GetCapturingRect() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return QRect(0, 0, static_cast<int>(m_options.width), static_cast<int>(m_options.height));
}

long long FrameGenerator::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_duration;
}

long long FrameGenerator::LastStampBefore(long long stampUs) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto after = std::lower_bound(m_stamps.begin(), m_stamps.end(), stampUs);
    return after == m_stamps.begin() ? 0 : *std::prev(after);
}

RefPtr<Proc::IDataVideo> FrameGenerator::Read()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const long long interval = std::llround(1000000.0 / m_options.fps);
    const long long due = m_index == 0 ? 0 : m_firstStamp + m_index * interval;
    lock.unlock();
    if (!m_pacer.WaitUntil(due))
        return nullptr;
    lock.lock();
    RefPtr<Proc::IDataVideo> frame
        = Proc::DataVideoFF::Create(PixFmt::BGRA, Conf::FrameInfo(m_options.width, m_options.height));
    const int index = m_index++;
    for (unsigned y = 0; y < m_options.height; ++y) {
        std::uint8_t* row = frame->GetPlaneData(0) + static_cast<std::size_t>(frame->GetLineSize(0)) * y;
        for (unsigned x = 0; x < m_options.width; ++x) {
            const int bit = static_cast<int>(x * IndexBits / m_options.width);
            const std::uint8_t value = ((index >> (IndexBits - 1 - bit)) & 1) ? 255 : 0;
            std::memset(row + 4 * x, value, 3);
            row[4 * x + 3] = 255;
        }
    }
    const long long stamp = m_pacer.Now();
    if (index == 0)
        m_firstStamp = stamp;
    m_stamps.push_back(stamp);
    frame->SetTimeStamp(stamp);
    frame->SetDuration(interval);
    m_duration += interval;
    return frame;
}

RefPtr<const Conf::IFormatCodecVideo> FrameGenerator::GetFormatCodec() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    codec->InitByFrameAspect(m_options.width, m_options.height, 1, 1);
    codec->SetFrameRate(std::llround(m_options.fps * 1000), 1000);
    codec->SetPixelFormat(PixFmt::BGRA);
    return codec;
}

ToneGenerator::ToneGenerator(std::shared_ptr<ICaptureClock> clock, const Options& options)
    : PacedSource(std::move(clock), options.paced)
    , m_options(options)
{ }

ToneGenerator::~ToneGenerator() = default;

std::int16_t ToneGenerator::SampleAt(long long index) const
{
    const double rate = GetSampleInfo().GetFrequency();
    const double phase = 2.0 * M_PI * m_options.frequency * static_cast<double>(index) / rate;
    return static_cast<std::int16_t>(std::lround(m_options.amplitude * 32767.0 * std::sin(phase)));
}

Conf::SampleInfo ToneGenerator::GetSampleInfo() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return sampleInfoOf(m_options.quality);
}

void ToneGenerator::Restart()
{
    m_origin = m_pacer.Now();
    m_samples = 0;
}

void ToneGenerator::SetSettings(const CaptureSettings& settings, const Provider&)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (AudIO::IsValidQuality(settings.audio.quality))
        m_options.quality = settings.audio.quality;
}

long long ToneGenerator::GetDuration() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_samples * 1000000 / sampleInfoOf(m_options.quality).GetFrequency();
}

RefPtr<Proc::IDataAudio> ToneGenerator::Read()
{
    const Conf::SampleInfo info = GetSampleInfo();
    const int rate = info.GetFrequency();
    const int channels = info.GetChannels();
    auto count = static_cast<unsigned>(m_options.packetUs * rate / 1000000);
    std::unique_lock<std::mutex> lock(m_mutex);
    const long long first = m_samples;
    const long long stamp = m_origin + first * 1000000 / rate;
    long long end = m_origin + (first + count) * 1000000 / rate;
    lock.unlock();
    if (!m_pacer.WaitUntil(end)) {
        // Stopped: what was recorded before the stop still comes.
        const long long recorded = (m_pacer.StoppedAt() - m_origin) * rate / 1000000 - first;
        if (recorded <= 0)
            return nullptr;
        count = std::min(count, static_cast<unsigned>(recorded));
        end = m_origin + (first + count) * 1000000 / rate;
    }
    RefPtr<Proc::IDataAudio> packet = Proc::DataAudioFF::CreateBySampleCount(info, count);
    auto* samples = reinterpret_cast<std::int16_t*>(packet->GetPlaneData(0));
    for (unsigned i = 0; i < count; ++i) {
        const std::int16_t value = SampleAt(first + i);
        for (int c = 0; c < channels; ++c)
            samples[i * channels + c] = value;
    }
    packet->SetTimeStamp(stamp);
    packet->SetDuration(end - stamp);
    lock.lock();
    m_samples = first + count;
    return packet;
}

RefPtr<const Conf::IFormatCodecAudio> ToneGenerator::GetFormatCodec() const
{
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    codec->SetSampleInfo(GetSampleInfo());
    return codec;
}

namespace {

class CameraMode final : public RefCountImpl<CaptuRE::IBrightloomSettings>
{
public:
    explicit CameraMode(SyntheticCamera::Mode mode)
        : m_mode(std::move(mode))
    { }
    int GetSupportedCaptureType() const override { return CaptuRE::CaptureTypeVideo; }
    bool IsDefault() const override { return false; }
    std::string GetDisplayName() const override { return m_mode.name; }
    std::vector<CaptuRE::Rational64> GetSupportedFrameRates() const override { return m_mode.rates; }
    CaptuRE::Rational64 GetFrameRate() const override { return m_rate; }
    void SetFrameRate(std::int64_t numerator, std::int64_t denominator) override { m_rate = {numerator, denominator}; }

private:
    SyntheticCamera::Mode m_mode;
    CaptuRE::Rational64 m_rate;
};

QSize sizeOf(const std::string& name)
{
    unsigned width = 0, height = 0;
    if (std::sscanf(name.c_str(), "%u x %u", &width, &height) != 2)
        return QSize(16, 16);
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

RefPtr<Proc::IDataVideo> greyFrame(QSize size, long long stamp)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(
        PixFmt::BGRA, Conf::FrameInfo(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height())));
    frame->Fill(Proc::Color {128, 128, 128, 255});
    frame->SetTimeStamp(stamp);
    return frame;
}

} // namespace

class SyntheticCamera::Session final : public RefCountImpl<CaptuRE::ICaptureSession>
{
public:
    Session(SyntheticCamera& camera, RefPtr<CaptuRE::CameraStream> stream, QSize size, CaptuRE::Rational64 rate,
        std::shared_ptr<Time::IChronometer> chronometer)
        : m_camera(&camera)
        , m_stream(std::move(stream))
        , m_size(size)
        , m_rate(rate)
        , m_chronometer(std::move(chronometer))
    { }

    std::string GetImplName() const override { return "synthetic"; }
    std::vector<RefPtr<CaptuRE::ICaptureSettings>> GetSystemSettings() const override { return {}; }

    void run(CaptuRE::ICaptureSessionObserver* observer) override
    {
        RegisterEventHandler(observer);
        m_thread = std::thread([this] {
            using Observer = CaptuRE::ICaptureSessionObserver;
            if (m_camera->m_options.start == Start::Fail) {
                PerformAll(&Observer::handleError, this, Observer::ErrorDevice);
                return;
            }
            if (m_camera->m_options.start == Start::Silent)
                return;
            RefPtr<CaptuRE::CameraStreamProvider> provider(new CaptuRE::CameraStreamProvider(m_stream));
            PerformAll(&Observer::captureStarted, this, RefPtr<CaptuRE::IStreamProvider<Proc::IStreamAudio>>(),
                RefPtr<CaptuRE::IStreamProvider<Proc::IStreamVideo>>(provider));
            if (!m_camera->m_options.paced)
                return;
            const double rate = m_rate.Value() > 0 ? m_rate.Value() : 30.0;
            // The stop flag is read under the lock it is set under.
            auto const stopping = [this] {
                std::lock_guard<std::mutex> lock(m_mutex);
                return m_stopping;
            };
            while (!stopping()) {
                m_stream->Push(greyFrame(m_size, m_chronometer->GetCurrentTimeStamp()));
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait_for(lock, std::chrono::microseconds(static_cast<long long>(1000000 / rate)),
                    [this] { return m_stopping; });
            }
        });
    }

    void shutdown() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        m_stream->Terminate();
    }

private:
    ~Session() override { shutdown(); }

    SyntheticCamera* m_camera;
    RefPtr<CaptuRE::CameraStream> m_stream;
    QSize m_size;
    CaptuRE::Rational64 m_rate;
    std::shared_ptr<Time::IChronometer> m_chronometer;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::thread m_thread;
};

SyntheticCamera::SyntheticCamera(const Options& options)
    : m_options(options)
{
    for (const Mode& mode : options.modes)
        m_modes.push_back(RefPtr<CaptuRE::ICaptureSettings>(new CameraMode(mode)));
}

SyntheticCamera::~SyntheticCamera() = default;

std::vector<RefPtr<CaptuRE::ICaptureSettings>> SyntheticCamera::GetAvailableSettings(int captureType) const
{
    return captureType == CaptuRE::CaptureTypeVideo ? m_modes : std::vector<RefPtr<CaptuRE::ICaptureSettings>>();
}

RefPtr<CaptuRE::ICaptureSession> SyntheticCamera::CreateSession(const CaptuRE::CaptureSessionInitializer& initializer)
{
    if (initializer.units.empty())
        return nullptr;
    const auto* mode = dynamic_cast<const CaptuRE::IVideoCaptureSettings*>(initializer.units.front().GetSettings().get());
    if (!mode)
        return nullptr;
    const QSize size = sizeOf(mode->GetDisplayName());
    RefPtr<Conf::IFormatCodecVideo> format = Conf::IFormatCodecVideo::Create();
    format->InitByFrameAspect(static_cast<unsigned>(size.width()), static_cast<unsigned>(size.height()), 1, 1);
    format->SetPixelFormat(initializer.pixelFormat);
    RefPtr<CaptuRE::CameraStream> stream(new CaptuRE::CameraStream(format));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stream = stream;
    m_openedMode = mode->GetDisplayName();
    m_openedRate = mode->GetFrameRate();
    ++m_sessions;
    return RefPtr<CaptuRE::ICaptureSession>(new Session(*this, stream, size, mode->GetFrameRate(), initializer.chronometer));
}

void SyntheticCamera::Deliver(long long stamp)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_stream)
        m_stream->Push(greyFrame(sizeOf(m_openedMode), stamp));
}

std::string SyntheticCamera::OpenedMode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openedMode;
}

CaptuRE::Rational64 SyntheticCamera::OpenedRate() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_openedRate;
}

int SyntheticCamera::SessionsMade() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions;
}

} // namespace Vorlix::Tarnwell::Synthetic
