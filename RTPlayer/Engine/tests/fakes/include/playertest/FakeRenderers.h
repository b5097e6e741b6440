#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <corebase/RefCountable.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/IPlayerEventObserver.h>
#include <rtengine/IVideoRenderer.h>

namespace Klipwerk::Test {

constexpr std::chrono::seconds GenerousTimeout {10};

// Records every frame handed over, with the engine clock at that moment.
class FakeVideoRenderer final : public Vorlix::RefCountImpl<Vorlix::Player::IVideoRenderer>
{
public:
    struct Shown
    {
        long long timeStamp; // LLONG_MIN for an empty picture
        long long clock; // engine clock when shown
    };

    explicit FakeVideoRenderer(std::atomic<bool>* destroyed = nullptr)
        : m_destroyed(destroyed)
    { }
    ~FakeVideoRenderer() override;

    void DisplayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame) override;
    void DisplayOverlayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo>, AlignmentFlag) override { }
    void PrepareForRender(unsigned width, unsigned height) override;

    std::vector<Shown> shown() const;
    std::size_t shownCount() const;
    // LLONG_MIN for none or an empty picture.
    long long lastTimeStamp() const;
    unsigned preparedWidth() const { return m_width; }
    // Waits until `predicate(shown())` holds; false on timeout.
    bool waitFor(const std::function<bool(const std::vector<Shown>&)>& predicate,
        std::chrono::milliseconds timeout = GenerousTimeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Shown> m_shown;
    std::atomic<unsigned> m_width {0};
    std::atomic<bool>* m_destroyed;
};

// An audio output whose position is the engine clock since Start plus the starting position.
// With automatic readiness it reports ReadyForUse on every Start, as a real output does; otherwise the
// test reports it with signalReady(). With pulling on, a thread reads the provider ahead of the clock.
class FakeAudioRenderer final : public Vorlix::RefCountImpl<Vorlix::Player::IAudioRenderer>
{
public:
    explicit FakeAudioRenderer(bool autoReady = true, bool pull = false);
    ~FakeAudioRenderer() override;

    bool Initialize(Vorlix::Player::IAudioDataProvider* provider) override;
    bool Start(Vorlix::Player::IAudioRendererObserver* observer) override;
    void Stop() override;
    bool IsPlaying() override { return m_playing; }
    void SetStartingPosition(long long position) override;
    long long GetCurrentPosition() override;

    void signalReady();
    // A position under the test's control instead of the clock.
    void setManualPosition(long long position);
    void setPlayingFlag(bool playing) { m_playing = playing; }
    int initializeCount() const { return m_initializeCount; }
    int startCount() const { return m_startCount; }
    long long startingPosition() const { return m_startPosition; }
    // Engine clock at the last Start or SetStartingPosition.
    long long startClock() const { return m_startClock; }
    bool dataEnded() const { return m_ended; }
    // Ends the pulling thread; call before the provider goes away.
    void shutdown();
    // CPU time the pulling thread used, valid after shutdown().
    double pullCpuSeconds() const { return m_pullCpu; }

private:
    void pullLoop();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_autoReady;
    std::atomic<bool> m_playing {false};
    std::atomic<bool> m_quit {false};
    std::atomic<bool> m_ended {false};
    std::atomic<int> m_initializeCount {0};
    std::atomic<int> m_startCount {0};
    std::atomic<long long> m_startPosition {0};
    std::atomic<long long> m_startClock {0};
    std::atomic<long long> m_frozen {0};
    std::atomic<bool> m_manual {false};
    std::atomic<long long> m_manualPosition {0};
    std::atomic<Vorlix::Player::IAudioDataProvider*> m_provider {nullptr};
    std::atomic<Vorlix::Player::IAudioRendererObserver*> m_observer {nullptr};
    std::atomic<double> m_pullCpu {0.0};
    std::thread m_thread;
};

// Records the engine's notifications.
class StatusRecorder : public Vorlix::Player::IPlayerEventObserver
{
public:
    using Status = Vorlix::Player::IPlayerControl::Statuses;

    void HandlePosChange(long long position) override;
    void HandleStatusChange(Status status) override;

    std::vector<int> statuses() const;
    std::vector<long long> positions() const;
    void clear();
    bool waitForStatus(Status status, std::chrono::milliseconds timeout = GenerousTimeout);
    bool waitForPositions(std::size_t count, std::chrono::milliseconds timeout = GenerousTimeout);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_statuses;
    std::vector<long long> m_positions;
};

} // namespace Klipwerk::Test
