#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <playctl/CoreFacade.h>

using namespace Vorlix;
using namespace Vorlix::Player;

namespace {

// An output whose start calls back into its data source the way the SDL output fills its first buffer:
// here the callback stands for an engine thread that holds the engine's locks and asks the facade whether
// the output plays. The start waits for that answer (at most long enough to tell a deadlock).
class CallingBackAudio final : public RefCountImpl<IAudioRenderer>
{
public:
    explicit CallingBackAudio(CoreFacade& facade)
        : m_facade(facade)
    { }

    bool Initialize(IAudioDataProvider*) override { return true; }
    bool Start(IAudioRendererObserver*) override
    {
        note("start");
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_started = true;
            m_changed.notify_all();
        }
        // Holds the facade and this output: on a deadlock it is left behind and ends once the start returns.
        std::thread engine([facade = RefPtr<CoreFacade>(&m_facade), self = RefPtr<CallingBackAudio>(this)] {
            facade->IsPlaying();
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_answered = true;
            self->m_changed.notify_all();
        });
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            answeredInTime = m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_answered; });
        }
        if (answeredInTime)
            engine.join();
        else
            engine.detach();
        note("started");
        return true;
    }
    void Stop() override { note("stop"); }
    bool IsPlaying() override { return false; }
    void SetStartingPosition(long long) override { }
    long long GetCurrentPosition() override { return 0; }

    // Waits until a start is running (false when none came).
    bool waitForStart()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_started; });
    }

    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    bool answeredInTime = false;

private:
    void note(const char* call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(call);
    }

    CoreFacade& m_facade;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_answered = false;
    std::vector<std::string> m_calls;
};

} // namespace

// The facade's lock is never held across a call into a renderer, and replacing a renderer waits for the
// calls in progress on it: the replaced output is stopped after its start has returned.
TEST(CoreFacadeTest, RendererCallbacksDoNotDeadlockAndReplacementWaitsForCallsInProgress)
{
    RefPtr<CoreFacade> facade(new CoreFacade);
    RefPtr<CallingBackAudio> audio(new CallingBackAudio(*facade));
    facade->setRenderers(nullptr, audio.get());

    std::thread starter([&] { facade->Start(nullptr); });
    const bool started = audio->waitForStart();
    // Replaced while its start runs.
    facade->setRenderers(nullptr, nullptr);
    starter.join();

    ASSERT_TRUE(started);
    EXPECT_TRUE(audio->answeredInTime);
    EXPECT_EQ(audio->calls(), (std::vector<std::string> {"start", "started", "stop"}));
}
