#include "rtengine/PlayerCoreImpl.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "PlayerCoreInternal.h"
#include "rtengine/PlayerClock.h"
#include "rtengine/PlayerEvent.h"
#include "rtengine/PlayerJobs.h"
#include "rtengine/PlayerStreams.h"
#include "rtengine/SmartTimer.h"

namespace Vorlix::Player {

using Details::NoTime;

namespace {

constexpr unsigned PositionTimerPeriodMs = 16;
constexpr unsigned ResumedPositionTimerPeriodMs = 40;
constexpr unsigned CallbackTimerFlags = 7;
constexpr unsigned EventTimerFlags = 9;

} // namespace

PlayerCoreImpl::PlayerCoreImpl()
    : m_nextFrameTime(NoTime)
    , m_avgFrameDuration(1000000.0 / DefaultFrameRate)
    , m_playStartPosition(NoTime)
{
    m_videoEvent = PlayerCreateEvent(false, false);
    m_readEvent = PlayerCreateEvent(false, false);
    m_bufferEvent = PlayerCreateEvent(true, false);
    m_jobExecutor.Start(2);
}

PlayerCoreImpl::~PlayerCoreImpl()
{
    Deinitialize();
    PlayerCloseHandle(m_videoEvent);
    PlayerCloseHandle(m_readEvent);
    PlayerCloseHandle(m_bufferEvent);
    m_videoEvent = m_readEvent = m_bufferEvent = nullptr;
    m_imageBuffer.clear();
}

long PlayerCoreImpl::Release() const
{
    // Teardown waits for the job thread, so the job thread never runs it: a job holding the last
    // reference hands the release to a short-lived thread.
    if (GetRefCount() == 1 && m_jobExecutor.IsWorkerThread()) {
        std::thread([this] { RefCountImpl<IPlayerCore, IPlayerControl>::Release(); }).detach();
        return 0;
    }
    return RefCountImpl<IPlayerCore, IPlayerControl>::Release();
}

// ---- renderers and configuration

void PlayerCoreImpl::SetRenderer(RefPtr<IAudioRenderer> renderer)
{
    m_pAudioRenderer = std::move(renderer);
}

void PlayerCoreImpl::SetRenderer(RefPtr<IVideoRenderer> renderer)
{
    const bool hadRenderer = static_cast<bool>(m_pVideoRenderer);
    m_pVideoRenderer = renderer;
    RefPtr<Proc::IDataVideo> frame = GetCurrentImage();
    if (hadRenderer && frame && renderer)
        renderer->DisplayImage(frame);
}

void PlayerCoreImpl::SetBufferSize(unsigned size)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (size == m_bufferSize)
        return;
    PlayerMutexLock streamLock(&m_streamMutex);
    ClearImageBuffer();
    m_bufferSize = size;
}

unsigned PlayerCoreImpl::GetBufferSize() const
{
    PlayerMutexLock lock(&m_controlMutex);
    return m_bufferSize;
}

void PlayerCoreImpl::DisableSync(bool disable)
{
    m_syncDisabled.exchange(disable);
}

Core::EventPublisher<IPlayerEventObserver>* PlayerCoreImpl::GetEventSender()
{
    return &m_eventHandlers;
}

RefPtr<Proc::IStreamAudio> PlayerCoreImpl::GetAudioStream() const
{
    PlayerMutexLock lock(&m_containerMutex);
    return m_pAudioStream ? m_pAudioStream->GetInternal() : nullptr;
}

RefPtr<Proc::IStreamVideo> PlayerCoreImpl::GetVideoStream() const
{
    PlayerMutexLock lock(&m_containerMutex);
    return m_pVideoStream ? m_pVideoStream->GetInternal() : nullptr;
}

RefPtr<Proc::IDataVideo> PlayerCoreImpl::GetCurrentImage() const
{
    std::lock_guard<std::mutex> lock(m_imageMutex);
    return m_pCurrentImage;
}

void PlayerCoreImpl::SetCurrentImage(RefPtr<Proc::IDataVideo> frame)
{
    std::lock_guard<std::mutex> lock(m_imageMutex);
    m_pCurrentImage = std::move(frame);
    ++m_imageSerial;
}

long long PlayerCoreImpl::GetDuration() const
{
    PlayerMutexLock lock(&m_containerMutex);
    const long long audio = m_pAudioStream ? m_pAudioStream->GetDuration() : 0;
    const long long video = m_pVideoStream ? m_pVideoStream->GetDuration() : 0;
    return std::max(audio, video);
}

unsigned PlayerCoreImpl::GetJobCount() const
{
    return m_jobExecutor.GetJobCount();
}

// ---- asynchronous operations

void PlayerCoreImpl::QueueJob(IThreadJob* job, bool replaceSameKind)
{
    // After teardown the executor refuses jobs; the job (and its reference to us) must not leak.
    if (!m_jobExecutor.SetJob(job, false, replaceSameKind))
        job->Release();
}

void PlayerCoreImpl::QueueStopAtEnd()
{
    if (m_deinitialized)
        return;
    QueueJob(new StopInternalJob(this), false);
}

void PlayerCoreImpl::SetStream(RefPtr<Proc::IStreamAudio> stream)
{
    QueueJob(new SetStreamAudioJob(this, std::move(stream)), true);
}

void PlayerCoreImpl::SetStream(RefPtr<Proc::IStreamVideo> stream)
{
    QueueJob(new SetStreamVideoJob(this, std::move(stream)), true);
}

void PlayerCoreImpl::SetStreams(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio)
{
    QueueJob(new SetStreamsJob(this, std::move(video), std::move(audio)), true);
}

void PlayerCoreImpl::SetImage(RefPtr<Proc::IDataVideo> frame)
{
    QueueJob(new SetImageJob(this, std::move(frame)), true);
}

void PlayerCoreImpl::Start()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionStart), true);
}

void PlayerCoreImpl::Stop()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionStop), true);
}

void PlayerCoreImpl::GoToPrevFrame()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionPrevFrame), true);
}

void PlayerCoreImpl::GoToNextFrame()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionNextFrame), true);
}

void PlayerCoreImpl::GoToFirstFrame()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionFirstFrame), true);
}

void PlayerCoreImpl::GoToLastFrame()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionLastFrame), true);
}

void PlayerCoreImpl::RereadLastImageAndDisplay()
{
    QueueJob(new PlayControlJob(this, PlayControlJob::ActionRereadLastImage), true);
}

void PlayerCoreImpl::SetPosition(long long time)
{
    {
        PlayerMutexLock lock(&m_notifyMutex);
        m_notifyPosition = false;
    }
    QueueJob(new SetPositionJob(this, time), true);
}

void PlayerCoreImpl::EnablePositionNotification()
{
    PlayerMutexLock lock(&m_notifyMutex);
    m_notifyPosition = true;
}

// ---- audio provider and observer

RefPtr<Proc::IDataAudio> PlayerCoreImpl::GetAudioData()
{
    RefPtr<Proc::IDataAudio> data;
    bool stopAtEnd = false;
    {
        PlayerMutexLock lock(&m_containerMutex);
        if (m_pAudioStream) {
            try {
                data = m_pAudioStream->ReadAudio(0);
            } catch (const Vorlix::Exception&) {
                // A failing read ends the audio like the end of the data.
                data.reset();
            }
            if (!data)
                m_audioEnded = true;
        }
        stopAtEnd = !data && !m_pVideoStream && !m_hasVideoThread;
    }
    if (stopAtEnd)
        QueueStopAtEnd();
    return data;
}

RefPtr<const Conf::IFormatCodecAudio> PlayerCoreImpl::GetFormatCodec() const
{
    PlayerMutexLock lock(&m_containerMutex);
    if (!m_pAudioStream)
        return nullptr;
    const RefPtr<Proc::IStreamAudio> stream = m_pAudioStream->GetInternal();
    return stream ? stream->GetFormatCodec() : nullptr;
}

void PlayerCoreImpl::ReadyForUse()
{
    if (m_status == IPlayerControl::StatusStarting)
        NotifyOfStateChange(IPlayerControl::StatusPlaying);
}

// ---- synchronous operations

void PlayerCoreImpl::SetStreamSync(RefPtr<Proc::IStreamAudio> stream)
{
    PlayerMutexLock lock(&m_controlMutex);
    StopInternal(true, false);
    SetAudioStream(std::move(stream));
    NotifyOfStateChange(IPlayerControl::StatusAudioStreamChanged);
}

void PlayerCoreImpl::SetStreamSync(RefPtr<Proc::IStreamVideo> stream)
{
    PlayerMutexLock lock(&m_controlMutex);
    StopInternal(true, false);
    SetVideoStream(std::move(stream));
    NotifyOfStateChange(IPlayerControl::StatusVideoStreamChanged);
}

void PlayerCoreImpl::SetStreamsSync(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio)
{
    PlayerMutexLock lock(&m_controlMutex);
    StopInternal(true, false);
    SetVideoStream(std::move(video));
    NotifyOfStateChange(IPlayerControl::StatusVideoStreamChanged);
    SetAudioStream(std::move(audio));
    NotifyOfStateChange(IPlayerControl::StatusAudioStreamChanged);
}

void PlayerCoreImpl::SetImageSync(RefPtr<Proc::IDataVideo> frame)
{
    PlayerMutexLock lock(&m_controlMutex);
    PlayerMutexLock seekLock(&m_seekMutex);
    if (m_status == IPlayerControl::StatusPlaying)
        StopInternal(true, false);
    {
        // Seek, container, stream: the order of every path that holds both stream locks.
        PlayerMutexLock containerLock(&m_containerMutex);
        PlayerMutexLock streamLock(&m_streamMutex);
        m_pVideoStream.reset();
        m_pAudioStream.reset();
    }
    SetCurrentImage(std::move(frame));
    Draw();
}

void PlayerCoreImpl::StartSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    if (m_paused)
        PauseInternal(false, true);
    else
        PlayInternal();
}

void PlayerCoreImpl::StopSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    if (m_status == IPlayerControl::StatusPlaying)
        PauseInternal(true, true);
    else
        StopInternal(true, true);
}

void PlayerCoreImpl::Pause(bool pause)
{
    PlayerMutexLock lock(&m_controlMutex);
    PauseInternal(pause, true);
}

void PlayerCoreImpl::Update(bool reread)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (m_pVideoStream && reread) {
        if (ReadImage() && GetCurrentImage())
            Draw();
    } else {
        Draw();
    }
}

bool PlayerCoreImpl::SkipTime(long long amount)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (!m_pVideoStream)
        return false;
    if (amount > 15000000)
        return SeekInternal(0, m_nextFrameTime + amount);
    return SkipFramesByDuration(amount);
}

// ---- start, pause, stop

unsigned PlayerCoreImpl::VideoTickPeriod() const
{
    // Half a frame, but never 0 ms: above 500 fps the halved period would spin the timer.
    const unsigned period = static_cast<unsigned>(m_avgFrameDuration / 1000.0) >> 1;
    return std::max(1u, period);
}

void PlayerCoreImpl::CreatePositionTimer(unsigned periodMs)
{
    m_pPositionTimer.reset(
        new SmartTimer(periodMs, &PlayerCoreImpl::UpdateProc, reinterpret_cast<unsigned*>(this), CallbackTimerFlags));
}

void PlayerCoreImpl::DestroyPositionTimer()
{
    m_pPositionTimer.reset();
}

void PlayerCoreImpl::DestroyVideoTimer()
{
    std::lock_guard<std::mutex> lock(m_videoTimerMutex);
    m_pVideoTimer.reset();
}

void PlayerCoreImpl::PlayInternal()
{
    PlayerMutexLock lock(&m_controlMutex);
    if ((!m_pAudioStream && !m_pVideoStream) || !m_videoEvent || m_pVideoTimer || m_videoThread
        || m_status == IPlayerControl::StatusPlaying)
        return;

    NotifyOfStateChange(IPlayerControl::StatusStarting);
    m_stopVideo = false;
    m_videoEnded = false;
    m_audioEnded = false;

    if (m_pVideoStream) {
        m_videoThread = PlayerCreateThread(0, &PlayerCoreImpl::VideoPlayProc, this, 1, &m_videoThreadId);
        if (!m_videoThread)
            StartFailed();
        m_hasVideoThread = true;
    }

    const bool withAudio = m_pAudioStream && m_pAudioRenderer;
    const bool audioInitialized = withAudio && m_pAudioRenderer->Initialize(this);

    m_playStartClock = timeGetTime();

    if (m_videoThread) {
        if (PlayerResumeThread(m_videoThread) != 1)
            StartFailed();
        std::lock_guard<std::mutex> timerLock(m_videoTimerMutex);
        m_pVideoTimer.reset(
            new SmartTimer(VideoTickPeriod(), SmartTimer::eventAsCallback(m_videoEvent), nullptr, EventTimerFlags));
    }

    if (withAudio && !m_pAudioRenderer->Start(this))
        StartFailed();

    // A renderer may already have reported readiness from inside Start.
    if (!audioInitialized && m_status != IPlayerControl::StatusPlaying)
        NotifyOfStateChange(IPlayerControl::StatusPlaying);

    CreatePositionTimer(PositionTimerPeriodMs);
}

void PlayerCoreImpl::StartFailed()
{
    if (m_pAudioRenderer && m_pAudioRenderer->IsPlaying())
        m_pAudioRenderer->Stop();
    if (m_videoThread) {
        DestroyVideoTimer();
        m_stopVideo = true;
        // A thread that never got going must be let out of its suspension to see the stop.
        PlayerResumeThread(m_videoThread);
        PlayerSetEvent(m_videoEvent);
        PlayerWaitForSingleObject(m_videoThread, PlayerEvent::Infinite);
        PlayerCloseHandle(m_videoThread);
        m_hasVideoThread = false;
    }
    NotifyOfStateChange(IPlayerControl::StatusStopped);
    PLAYER_THROW(PlayerException, "FAILED to start playing", "Play");
}

bool PlayerCoreImpl::PauseInternal(bool pause, bool notify)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (pause) {
        const bool audioPlaying = m_pAudioRenderer && m_pAudioRenderer->IsPlaying();
        if (m_paused || (!audioPlaying && !m_videoThread))
            return false;
        if (notify)
            NotifyOfStateChange(IPlayerControl::StatusStopping);
        DestroyPositionTimer();
        if (m_pAudioRenderer && m_pAudioRenderer->IsPlaying())
            m_pAudioRenderer->Stop();
        ControlThreadVideo(ThreadSuspend);
        m_playStartPosition = m_lastPlayTime.load();
        m_paused = true;
        if (notify)
            NotifyOfStateChange(IPlayerControl::StatusStopped);
        return true;
    }

    if (!m_paused || (!m_pAudioRenderer && !m_videoThread))
        return false;
    if (notify)
        NotifyOfStateChange(IPlayerControl::StatusStarting);
    m_playStartClock = timeGetTime();
    if (!m_pPositionTimer)
        CreatePositionTimer(ResumedPositionTimerPeriodMs);
    if (m_pAudioRenderer)
        m_pAudioRenderer->Start(this);
    ControlThreadVideo(ThreadResume);
    m_paused = false;
    if (notify && !m_pAudioRenderer)
        NotifyOfStateChange(IPlayerControl::StatusPlaying);
    return true;
}

void PlayerCoreImpl::StopInternal(bool waitForThread, bool reportEnd)
{
    bool sentStopping = false;
    PlayerThreadPtr thread;
    {
        PlayerMutexLock lock(&m_controlMutex);
        const bool audioPlaying = m_pAudioRenderer && m_pAudioRenderer->IsPlaying();
        const bool active = audioPlaying || m_videoThread;
        if (active && !m_paused) {
            NotifyOfStateChange(IPlayerControl::StatusStopping);
            sentStopping = true;
            NotifyOfPositionChange();
        }
        if (audioPlaying)
            m_pAudioRenderer->Stop();
        thread = m_videoThread;
    }
    if (thread) {
        m_stopVideo = true;
        {
            PlayerMutexLock lock(&m_controlMutex);
            DestroyVideoTimer();
            PlayerResumeThread(thread);
            PlayerSetEvent(m_videoEvent);
        }
        if (waitForThread && PlayerGetCurrentThreadId() != m_videoThreadId)
            PlayerWaitForSingleObject(thread, PlayerEvent::Infinite);
        PlayerMutexLock lock(&m_controlMutex);
        PlayerCloseHandle(m_videoThread);
        m_hasVideoThread = false;
    }
    PlayerMutexLock lock(&m_controlMutex);
    DestroyPositionTimer();
    m_paused = false;
    m_playStartPosition = m_lastPlayTime.load();
    if (sentStopping) {
        const bool ended = reportEnd && (m_videoEnded || m_audioEnded);
        NotifyOfStateChange(ended ? IPlayerControl::StatusEndOfStream : IPlayerControl::StatusStopped);
    }
}

// ---- stream changes

void PlayerCoreImpl::SetAudioStream(RefPtr<Proc::IStreamAudio> stream)
{
    // The container lock guards the stream only: the renderer's fill thread takes its own lock
    // before asking for data under this one, so the renderer is never called while it is held.
    PlayerMutexLock lock(&m_controlMutex);
    RefPtr<IPlayerAudioStream> wrapped = MakePlayerAudioStreamInt(stream);
    if (!wrapped) {
        if (m_pAudioRenderer)
            m_pAudioRenderer->Stop();
        PlayerMutexLock containerLock(&m_containerMutex);
        m_pAudioStream.reset();
    } else {
        const bool wasPaused = m_paused;
        bool reinitialize = false;
        const bool playing = m_status == IPlayerControl::StatusPlaying;
        if (playing) {
            if (m_pAudioRenderer)
                m_pAudioRenderer->Stop();
            m_paused = true;
        }
        {
            PlayerMutexLock containerLock(&m_containerMutex);
            reinitialize = (wasPaused || playing) && m_pAudioStream
                && (m_pAudioStream->GetChannels() != wrapped->GetChannels()
                    || m_pAudioStream->GetFrequency() != wrapped->GetFrequency()
                    || m_pAudioStream->GetFormat() != wrapped->GetFormat());
            m_pAudioStream = wrapped;
            m_playStartPosition = wrapped->GetCurTime();
        }
        if (reinitialize && m_pAudioRenderer)
            m_pAudioRenderer->Initialize(this);
        if (m_pAudioRenderer) {
            if (m_pAudioRenderer->IsPlaying())
                m_pAudioRenderer->Stop();
            m_pAudioRenderer->SetStartingPosition(m_playStartPosition);
        }
        if (!wasPaused && m_status == IPlayerControl::StatusPlaying) {
            if (m_pAudioRenderer)
                m_pAudioRenderer->Start(this);
            m_paused = false;
        }
    }
    PlayerMutexLock containerLock(&m_containerMutex);
    m_audioEnded = false;
}

void PlayerCoreImpl::SetVideoStream(RefPtr<Proc::IStreamVideo> stream)
{
    PlayerMutexLock lock(&m_controlMutex);
    RefPtr<IPlayerVideoStream> wrapped = MakePlayerVideoStreamInt(stream);
    if (wrapped) {
        const bool playing = m_status == IPlayerControl::StatusPlaying;
        if (playing)
            ControlThreadVideo(ThreadSuspend);
        StopReadThread();
        {
            PlayerMutexLock seekLock(&m_seekMutex);
            ClearImageBuffer();
            PlayerMutexLock containerLock(&m_containerMutex);
            PlayerMutexLock streamLock(&m_streamMutex);
            m_pVideoStream = wrapped;
            m_frameDurations.clear();
            double fps = wrapped->GetFrameRate();
            // A stream without a usable rate would give an infinite average and no tick period.
            if (!(fps > 0.0) || !std::isfinite(fps))
                fps = DefaultFrameRate;
            m_avgFrameDuration = 1000000.0 / fps;
            m_nextFrameTime = wrapped->GetCurTime();
            if (!m_readThread && m_bufferSize != 0) {
                m_stopRead = false;
                m_readThreadActive = true;
                m_readThread = PlayerCreateThread(0, &PlayerCoreImpl::ReadImageProc, this, 0, nullptr);
                if (!m_readThread)
                    m_readThreadActive = false;
            }
            if (m_pVideoRenderer)
                m_pVideoRenderer->PrepareForRender(wrapped->GetWidth(), wrapped->GetHeight());
        }
        if (playing)
            ControlThreadVideo(ThreadResume);
    } else {
        {
            PlayerMutexLock seekLock(&m_seekMutex);
            ClearImageBuffer();
            PlayerMutexLock containerLock(&m_containerMutex);
            PlayerMutexLock streamLock(&m_streamMutex);
            m_pVideoStream.reset();
        }
        StopReadThread();
    }
    m_videoEnded = false;
}

void PlayerCoreImpl::ReleaseContainer()
{
    PlayerMutexLock containerLock(&m_containerMutex);
    PlayerMutexLock streamLock(&m_streamMutex);
    m_pAudioStream.reset();
    m_pVideoStream.reset();
}

// ---- notifications

void PlayerCoreImpl::NotifyOfStateChange(IPlayerControl::Statuses status)
{
    m_status = status;
    m_eventHandlers.Perform(&IPlayerEventObserver::HandleStatusChange, status);
}

long long PlayerCoreImpl::GetPlayPosition()
{
    bool hasAudio = false;
    bool hasVideo = false;
    {
        PlayerMutexLock lock(&m_containerMutex);
        hasAudio = static_cast<bool>(m_pAudioStream);
        hasVideo = static_cast<bool>(m_pVideoStream);
    }
    if (hasAudio && !hasVideo)
        return GetCurPlayTime(false);
    if (!hasAudio && !hasVideo)
        return NoTime;
    if (m_status == IPlayerControl::StatusPlaying)
        return GetCurPlayTime(true);
    const long long next = m_nextFrameTime;
    if (next == NoTime)
        return GetCurPlayTime(false);
    if (next == 0)
        return 0;
    if (GetCurrentImage())
        return std::max(0LL, next - m_lastFrameDuration.load());
    return next;
}

void PlayerCoreImpl::NotifyOfPositionChange()
{
    PlayerMutexLock lock(&m_notifyMutex);
    if (!m_notifyPosition || m_jobExecutor.GetJobCount() != 0)
        return;
    const long long position = GetPlayPosition();
    m_eventHandlers.Perform(&IPlayerEventObserver::HandlePosChange, position);
}

void PlayerCoreImpl::UpdateProc(unsigned long, unsigned, unsigned* user, unsigned*, unsigned*)
{
    auto* core = reinterpret_cast<PlayerCoreImpl*>(user);
    try {
        if (core->m_status == IPlayerControl::StatusPlaying && !core->m_paused)
            core->NotifyOfPositionChange();
    } catch (const Vorlix::Exception&) { }
}

// ---- teardown

void PlayerCoreImpl::Deinitialize()
{
    m_deinitialized = true;
    m_jobExecutor.WaitForQueueTermination();
    m_jobExecutor.Stop();
    PlayerMutexLock lock(&m_controlMutex);
    StopReadThread();
    StopInternal(true, false);
    ReleaseContainer();
    m_pVideoRenderer.reset();
    m_pAudioRenderer.reset();
}

} // namespace Vorlix::Player
