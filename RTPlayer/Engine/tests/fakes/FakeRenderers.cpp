#include "playertest/FakeRenderers.h"

#include <algorithm>
#include <climits>
#include <ctime>

#include <rtengine/PlayerClock.h>

namespace Klipwerk::Test {

using namespace Vorlix;
using Vorlix::Player::timeGetTime;

FakeVideoRenderer::~FakeVideoRenderer()
{
    if (m_destroyed)
        *m_destroyed = true;
}

void FakeVideoRenderer::DisplayImage(RefPtr<Proc::IDataVideo> frame)
{
    const long long clock = timeGetTime();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_shown.push_back({frame ? frame->GetTimeStamp() : LLONG_MIN, clock});
    }
    m_changed.notify_all();
}

void FakeVideoRenderer::PrepareForRender(unsigned width, unsigned)
{
    m_width = width;
}

std::vector<FakeVideoRenderer::Shown> FakeVideoRenderer::shown() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown;
}

std::size_t FakeVideoRenderer::shownCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown.size();
}

long long FakeVideoRenderer::lastTimeStamp() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown.empty() ? LLONG_MIN : m_shown.back().timeStamp;
}

bool FakeVideoRenderer::waitFor(
    const std::function<bool(const std::vector<Shown>&)>& predicate, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return predicate(m_shown); });
}

FakeAudioRenderer::FakeAudioRenderer(bool autoReady, bool pull)
    : m_autoReady(autoReady)
{
    if (pull)
        m_thread = std::thread([this] { pullLoop(); });
}

FakeAudioRenderer::~FakeAudioRenderer()
{
    shutdown();
}

void FakeAudioRenderer::shutdown()
{
    m_quit = true;
    m_wake.notify_all();
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

bool FakeAudioRenderer::Initialize(Player::IAudioDataProvider* provider)
{
    m_provider = provider;
    ++m_initializeCount;
    return true;
}

bool FakeAudioRenderer::Start(Player::IAudioRendererObserver* observer)
{
    ++m_startCount;
    m_observer = observer;
    m_startClock = timeGetTime();
    m_playing = true;
    m_ended = false;
    m_wake.notify_all();
    if (m_autoReady && observer)
        observer->ReadyForUse();
    return true;
}

void FakeAudioRenderer::Stop()
{
    if (m_playing)
        m_frozen = GetCurrentPosition();
    m_playing = false;
}

void FakeAudioRenderer::SetStartingPosition(long long position)
{
    m_startPosition = position;
    m_frozen = position;
    m_startClock = timeGetTime();
}

long long FakeAudioRenderer::GetCurrentPosition()
{
    if (m_manual)
        return m_manualPosition;
    if (!m_playing)
        return m_frozen;
    return m_startPosition + (timeGetTime() - m_startClock);
}

void FakeAudioRenderer::signalReady()
{
    if (Player::IAudioRendererObserver* observer = m_observer)
        observer->ReadyForUse();
}

void FakeAudioRenderer::setManualPosition(long long position)
{
    m_manualPosition = position;
    m_manual = true;
}

void FakeAudioRenderer::pullLoop()
{
    long long pulledUntil = LLONG_MIN;
    while (!m_quit) {
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(5), [this] { return m_quit.load(); });
        }
        Player::IAudioDataProvider* provider = m_provider;
        if (m_quit || !m_playing || !provider || m_ended)
            continue;
        // Keep 100 ms of data ahead of the play position.
        const long long position = GetCurrentPosition();
        if (pulledUntil != LLONG_MIN && pulledUntil > position + 100000 && pulledUntil - position < 2000000)
            continue;
        RefPtr<Proc::IDataAudio> data = provider->GetAudioData();
        if (!data) {
            m_ended = true;
            continue;
        }
        pulledUntil = data->GetTimeStamp() + data->GetDuration();
    }
    timespec used {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    m_pullCpu = static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

void StatusRecorder::HandlePosChange(long long position)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_positions.push_back(position);
    }
    m_changed.notify_all();
}

void StatusRecorder::HandleStatusChange(Status status)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_statuses.push_back(status);
    }
    m_changed.notify_all();
}

std::vector<int> StatusRecorder::statuses() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_statuses;
}

std::vector<long long> StatusRecorder::positions() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_positions;
}

void StatusRecorder::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_statuses.clear();
    m_positions.clear();
}

bool StatusRecorder::waitForStatus(Status status, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout,
        [&] { return std::find(m_statuses.begin(), m_statuses.end(), static_cast<int>(status)) != m_statuses.end(); });
}

bool StatusRecorder::waitForPositions(std::size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_positions.size() >= count; });
}

} // namespace Klipwerk::Test
