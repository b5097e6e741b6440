#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

#include <string>
#include <thread>
#include <vector>

#include <grabbase/CameraStream.h>
#include <grabbase/ICaptureDevice.h>
#include <grabbase/ICaptureSettings.h>

#include "Capture/CaptureClock.h"
#include "Capture/CaptureSource/CaptureSourceBase.h"

// Synthetic capture sources stamped by a recording clock, for the engine's tests.
namespace Vorlix::Tarnwell::Synthetic {

// Waits on a clock until a stamp is due, or until stopped. Unpaced, it never waits.
class ClockPacer
{
public:
    ClockPacer(std::shared_ptr<ICaptureClock> clock, bool paced);

    void Start();
    void Stop();
    bool IsRunning() const;
    // False when stopped first.
    bool WaitUntil(long long stampUs);
    long long Now() const { return m_clock->GetCurrentTimeStamp(); }
    // The stamp of the last stop.
    long long StoppedAt() const;

private:
    std::shared_ptr<ICaptureClock> m_clock;
    const bool m_paced;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_running = false;
    long long m_stoppedAt = 0;
};

// A source that makes its packets as the clock goes: started, it restarts its count; stopped, its
// reads end.
template <class I> class PacedSource : public RefCountImpl<CaptureSourceBase<I>>
{
public:
    void StartCapture() override
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            Restart();
        }
        m_pacer.Start();
    }
    void StopCapture() override { m_pacer.Stop(); }
    bool IsCapturing() const override { return m_pacer.IsRunning(); }

protected:
    PacedSource(std::shared_ptr<ICaptureClock> clock, bool paced)
        : m_pacer(std::move(clock), paced)
    { }
    ~PacedSource() override = default;

    // Called under the mutex.
    virtual void Restart() = 0;

    ClockPacer m_pacer;
    mutable std::mutex m_mutex;
};

// BGRA frames whose picture spells their index: 16 vertical bars, white for a 1 bit, black for a 0,
// most significant first, so the index survives lossy coding. Each frame is stamped by the clock
// when it is made; paced, frames come at the frame rate.
class FrameGenerator final : public PacedSource<IBrightloomSource>
{
public:
    struct Options
    {
        unsigned width = 64;
        unsigned height = 16;
        double fps = 30.0;
        bool paced = true;
    };

    FrameGenerator(std::shared_ptr<ICaptureClock> clock, const Options& options);

    // The index a frame spells, -1 for a frame too small to tell.
    static int IndexOf(const Proc::IDataVideo& frame);

    // Takes the frame rate of the video settings and the size of a valid capture area.
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;
    QRect GetCapturingRect() const override;

    // Microseconds of the frames made so far.
    long long GetDuration() const override;
    // Null once stopped (and before the start).
    RefPtr<Proc::IDataVideo> Read() override;
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override;

    // The clock's stamp of the last frame made before `stampUs`, 0 for none.
    long long LastStampBefore(long long stampUs) const;

private:
    ~FrameGenerator() override;
    void Restart() override;

    Options m_options;
    int m_index = 0;
    long long m_firstStamp = 0;
    std::vector<long long> m_stamps;
    long long m_duration = 0;
};

// A sine tone in interleaved 16-bit samples of an audio quality, in packets of a fixed length.
// Packets are stamped like a sound card's: the start stamp plus the samples before them; paced, a
// packet comes when its last sample is due, and a stop hands out what was recorded up to it.
class ToneGenerator final : public PacedSource<IAudioCaptureSource>
{
public:
    struct Options
    {
        int quality = 7;
        double frequency = 1000.0;
        double amplitude = 0.5;
        long long packetUs = 10000;
        bool paced = true;
    };

    ToneGenerator(std::shared_ptr<ICaptureClock> clock, const Options& options);

    // The value of every channel at a sample.
    std::int16_t SampleAt(long long index) const;
    Conf::SampleInfo GetSampleInfo() const;

    // Takes the audio quality.
    void SetSettings(const CaptureSettings& settings, const Provider& provider) override;

    long long GetDuration() const override;
    RefPtr<Proc::IDataAudio> Read() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

private:
    ~ToneGenerator() override;
    void Restart() override;

    Options m_options;
    long long m_origin = 0;
    long long m_samples = 0;
};

// A camera device behind the capture-device seam: its modes are a table, its sessions deliver flat
// grey frames of the mode's size, stamped by the session's chronometer, either at the mode's rate
// (paced) or when the test calls Deliver. A session may also fail to open, or never start.
class SyntheticCamera final : public RefCountImpl<CaptuRE::ICaptureDevice>
{
public:
    struct Mode
    {
        std::string name;
        std::vector<CaptuRE::Rational64> rates;
    };
    enum class Start { Deliver, Fail, Silent };
    struct Options
    {
        std::string id = "synthetic-camera";
        std::string name = "Synthetic camera";
        std::vector<Mode> modes {{"640 x 480", {{30, 1}}}};
        Start start = Start::Deliver;
        bool paced = false;
    };

    explicit SyntheticCamera(const Options& options);

    std::string GetID() const override { return m_options.id; }
    std::string GetDisplayName() const override { return m_options.name; }
    int GetSupportedCaptureType() const override { return CaptuRE::CaptureTypeVideo; }
    std::string GetImplName() const override { return "synthetic"; }
    std::vector<RefPtr<CaptuRE::ICaptureSettings>> GetAvailableSettings(int captureType) const override;
    RefPtr<CaptuRE::ICaptureSession> CreateSession(const CaptuRE::CaptureSessionInitializer& initializer) override;

    // Pushes one frame with this stamp into the newest running session's stream.
    void Deliver(long long stamp);
    // The mode and rate the newest session was opened with ("" before any).
    std::string OpenedMode() const;
    CaptuRE::Rational64 OpenedRate() const;
    int SessionsMade() const;

    class Session;

private:
    ~SyntheticCamera() override;

    Options m_options;
    std::vector<RefPtr<CaptuRE::ICaptureSettings>> m_modes;
    mutable std::mutex m_mutex;
    RefPtr<CaptuRE::CameraStream> m_stream;
    std::string m_openedMode;
    CaptuRE::Rational64 m_openedRate;
    int m_sessions = 0;
};

} // namespace Vorlix::Tarnwell::Synthetic
