#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "PlayerCoreInternal.h"
#include "rtengine/PlayerClock.h"
#include "rtengine/PlayerCoreImpl.h"
#include "rtengine/PlayerEvent.h"
#include "rtengine/SmartTimer.h"

namespace Vorlix::Player {

using Details::NoTime;

namespace {

constexpr long long SeekCatchUpThreshold = 15000000;
constexpr long long SkipRemainderLimit = 1001;
constexpr long long EndMargin = 1000;
constexpr int EndDrainReads = 11;
constexpr long long MinBackStep = 16666;
constexpr long long MaxBackStep = 50000;
constexpr int BackStepRetries = 20;
constexpr long long BackStepRetryShift = 10;
constexpr long long AudioStep = 5000;

} // namespace

// ---- threads

unsigned PlayerCoreImpl::VideoPlayProc(PlayerThread* thread)
{
    auto* core = static_cast<PlayerCoreImpl*>(thread->user);
    bool endReached = false;
    try {
        for (;;) {
            thread->block_while_paused();
            PlayerWaitForSingleObject(core->m_videoEvent, PlayerEvent::Infinite);
            thread->block_while_paused();
            PlayerMutexLock pass(&core->m_videoMutex);
            if (core->m_stopVideo)
                break;
            if (core->VideoPass()) {
                endReached = true;
                break;
            }
        }
    } catch (const Vorlix::Exception&) {
        return 0;
    }
    if (endReached && !core->m_stopVideo)
        core->QueueStopAtEnd();
    return 0;
}

bool PlayerCoreImpl::VideoPass()
{
    const bool sync = !m_syncDisabled;
    long long lag = 0;
    const long long next = m_nextFrameTime;
    if (next != NoTime) {
        const long long now = GetCurPlayTime(true);
        lag = now == NoTime ? 0 : now - next;
    }
    if (lag < 0 && sync)
        return false;
    if (m_suspendVideo)
        return false;

    bool endCheck = false;
    const double average = m_avgFrameDuration;
    if (sync && static_cast<double>(lag) > 2.0 * average) {
        bool hasVideo = false;
        {
            PlayerMutexLock lock(&m_containerMutex);
            hasVideo = static_cast<bool>(m_pVideoStream);
        }
        if (!hasVideo) {
            m_videoEnded = true;
            endCheck = true;
        } else {
            const long long behind = static_cast<long long>(static_cast<double>(lag) - average);
            const bool caughtUp = behind > SeekCatchUpThreshold ? SeekInternal(0, m_nextFrameTime + behind)
                                                                : SkipFramesByDuration(behind);
            if (!caughtUp) {
                m_videoEnded = true;
                endCheck = true;
            }
        }
    }

    if (!endCheck && !m_videoEnded) {
        ReadImage();
        if (!m_videoEnded) {
            Draw();
            return false;
        }
    }

    // The last frame stays on screen while audio goes on.
    long long audioDuration = 0;
    bool hasRenderer = false;
    {
        PlayerMutexLock lock(&m_containerMutex);
        audioDuration = m_pAudioStream ? m_pAudioStream->GetDuration() : 0;
        hasRenderer = static_cast<bool>(m_pAudioRenderer);
    }
    if (!hasRenderer || GetCurPlayTime(true) >= audioDuration) {
        // Catching up may have passed over the last frames unseen: the last one stays on screen all the same.
        bool undrawn = false;
        {
            std::lock_guard<std::mutex> lock(m_imageMutex);
            undrawn = m_pCurrentImage && m_imageSerial != m_drawnSerial;
        }
        if (undrawn)
            Draw();
        return true;
    }
    Draw();
    return false;
}

unsigned PlayerCoreImpl::ReadImageProc(PlayerThread* thread)
{
    auto* core = static_cast<PlayerCoreImpl*>(thread->user);
    for (;;) {
        thread->block_while_paused();
        PlayerWaitForSingleObject(core->m_readEvent, PlayerEvent::Infinite);
        if (core->m_stopRead)
            break;
        try {
            // Pushed under the stream lock, so a seek or a buffer change never meets a frame read before it.
            PlayerMutexLock lock(&core->m_streamMutex);
            if (core->m_bufferSize == 0)
                continue;
            RefPtr<Proc::IDataVideo> frame;
            if (core->m_pVideoStream)
                frame = core->m_pVideoStream->ReadImage();
            core->AddImageToBuffer(frame);
        } catch (const Vorlix::Exception&) {
            break;
        }
    }
    // Releases a reader waiting on the buffer; it sees the end of the video.
    RefPtr<Proc::IDataVideo> none;
    core->AddImageToBuffer(none);
    core->m_readThreadActive = false;
    PlayerSetEvent(core->m_bufferEvent);
    return 0;
}

bool PlayerCoreImpl::ReadThreadRunning() const
{
    return m_readThreadActive;
}

void PlayerCoreImpl::StopReadThread()
{
    PlayerMutexLock lock(&m_controlMutex);
    if (!m_readThread)
        return;
    m_stopRead = true;
    PlayerSetEvent(m_readEvent);
    PlayerWaitForSingleObject(m_readThread, PlayerEvent::Infinite);
    PlayerCloseHandle(m_readThread);
    m_stopRead = false;
}

bool PlayerCoreImpl::ControlThreadVideo(ThreadActions action)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (action == ThreadResume) {
        if (!m_videoThread)
            return false;
        PlayerResumeThread(m_videoThread);
        return true;
    }
    if (action == ThreadSuspend) {
        if (!m_videoThread || PlayerGetCurrentThreadId() == m_videoThreadId)
            return false;
        m_suspendVideo = true;
        {
            // Waits for the current pass: a suspension never cuts one in half.
            PlayerMutexLock pass(&m_videoMutex);
            PlayerSuspendThread(m_videoThread);
            m_suspendVideo = false;
        }
        return true;
    }
    return false;
}

// ---- clock

long long PlayerCoreImpl::GetCurPlayTime(bool playingOnly)
{
    if (playingOnly && m_status != IPlayerControl::StatusPlaying)
        return NoTime;
    PlayerMutexLock containerLock(&m_containerMutex);
    PlayerMutexLock lock(&m_clockMutex);
    bool useAudio = false;
    if (m_pAudioRenderer) {
        if (playingOnly && m_pAudioStream)
            useAudio = m_pAudioRenderer->IsPlaying();
        else
            useAudio = static_cast<bool>(m_pAudioStream);
    }
    long long t = 0;
    if (useAudio) {
        t = m_pAudioRenderer->GetCurrentPosition();
    } else if (m_playStartPosition == NoTime || m_status != IPlayerControl::StatusPlaying) {
        t = m_nextFrameTime;
    } else {
        t = m_playStartPosition + (timeGetTime() - m_playStartClock);
        if (m_pAudioRenderer && m_pAudioStream && !m_pAudioRenderer->IsPlaying() && m_nextFrameTime != NoTime
            && m_hasVideoThread && m_pVideoStream)
            t = std::min(t, std::max(m_pAudioRenderer->GetCurrentPosition(), m_pVideoStream->GetDuration()));
    }
    if (t < 0)
        t = 0;
    m_lastPlayTime = t;
    return t;
}

void PlayerCoreImpl::UpdateAvgFrameDuration(long long duration)
{
    if (duration == 0)
        return;
    m_frameDurations.push_back(duration);
    if (m_frameDurations.size() > 10)
        m_frameDurations.pop_front();
    if (m_frameDurations.size() != 10)
        return;
    long long sum = 0;
    for (long long d : m_frameDurations)
        sum += d;
    const double mean = static_cast<double>(sum) / 10.0;
    const double average = m_avgFrameDuration;
    const double diff = std::fabs(average - mean);
    if (diff > 5000.0)
        m_avgFrameDuration = average < mean ? average + 0.5 * diff : average - 0.5 * diff;
}

// ---- frame buffer

bool PlayerCoreImpl::AddImageToBuffer(RefPtr<Proc::IDataVideo>& frame)
{
    PlayerMutexLock lock(&m_bufferMutex);
    const std::size_t queued = m_imageBuffer.size();
    if (queued >= m_bufferSize)
        return false;
    m_imageBuffer.push_back(frame);
    PlayerSetEvent(m_bufferEvent);
    if (m_bufferSize >= 2 && queued < m_bufferSize - 1)
        PlayerSetEvent(m_readEvent);
    return true;
}

bool PlayerCoreImpl::RetrieveBufferedImage(RefPtr<Proc::IDataVideo>& out, bool wait)
{
    out.reset();
    m_bufferMutex.lock_mutex();
    for (;;) {
        if (!m_imageBuffer.empty()) {
            RefPtr<Proc::IDataVideo> entry = m_imageBuffer.front();
            m_imageBuffer.pop_front();
            if (entry) {
                PlayerSetEvent(m_readEvent);
                out = std::move(entry);
            }
            m_bufferMutex.unlock_mutex();
            return true;
        }
        // Cleared under the lock before waiting, so only a push made after this point wakes us.
        PlayerResetEvent(m_bufferEvent);
        if (!wait || !ReadThreadRunning()) {
            m_bufferMutex.unlock_mutex();
            return false;
        }
        PlayerSetEvent(m_readEvent);
        m_bufferMutex.unlock_mutex();
        PlayerWaitForSingleObject(m_bufferEvent, PlayerEvent::Infinite);
        m_bufferMutex.lock_mutex();
    }
}

void PlayerCoreImpl::ClearImageBuffer()
{
    PlayerMutexLock lock(&m_streamMutex);
    RefPtr<Proc::IDataVideo> frame;
    while (RetrieveBufferedImage(frame, false)) { }
    SetCurrentImage(nullptr);
}

bool PlayerCoreImpl::ReadImage()
{
    PlayerMutexLock lock(&m_seekMutex);
    RefPtr<Proc::IDataVideo> frame;
    bool taken = false;
    if (m_bufferSize != 0) {
        taken = RetrieveBufferedImage(frame, true);
        m_nextFrameTime = frame ? frame->GetTimeStamp() + frame->GetDuration() : NoTime;
    } else {
        PlayerMutexLock streamLock(&m_streamMutex);
        if (m_pVideoStream)
            frame = m_pVideoStream->ReadImage();
        taken = static_cast<bool>(frame);
        m_nextFrameTime = m_pVideoStream ? m_pVideoStream->GetCurTime() : NoTime;
    }
    if (frame) {
        m_lastFrameDuration = frame->GetDuration();
        UpdateAvgFrameDuration(frame->GetDuration());
        m_videoEnded = false;
        SetCurrentImage(frame);
    } else {
        m_videoEnded = true;
    }
    return taken;
}

void PlayerCoreImpl::Draw()
{
    const RefPtr<IVideoRenderer> renderer = m_pVideoRenderer;
    if (!renderer)
        return;
    RefPtr<Proc::IDataVideo> image;
    unsigned long long serial = 0;
    {
        std::lock_guard<std::mutex> lock(m_imageMutex);
        image = m_pCurrentImage;
        serial = m_imageSerial;
    }
    renderer->DisplayImage(image);
    m_drawnSerial = serial;
}

// ---- skipping and seeking

bool PlayerCoreImpl::SkipFramesByDuration(long long duration)
{
    PlayerMutexLock seekLock(&m_seekMutex);
    PlayerMutexLock streamLock(&m_streamMutex);
    if (duration > 0 && m_bufferSize != 0) {
        for (;;) {
            RefPtr<Proc::IDataVideo> frame;
            if (!RetrieveBufferedImage(frame, false) || !frame)
                break;
            SetCurrentImage(frame);
            m_nextFrameTime = frame->GetTimeStamp() + frame->GetDuration();
            duration -= frame->GetDuration();
            if (duration <= 0)
                break;
        }
    }
    if (duration <= 0)
        return true;
    if (!m_pVideoStream)
        return false;
    const long long start = m_pVideoStream->GetCurTime();
    if (start == NoTime)
        return false;
    const long long target = start + duration;
    bool gotFrame = false;
    for (;;) {
        RefPtr<Proc::IDataVideo> frame = m_pVideoStream->ReadImage();
        gotFrame = static_cast<bool>(frame);
        if (!frame)
            break;
        SetCurrentImage(frame);
        const long long current = m_pVideoStream->GetCurTime();
        if (current == NoTime || target - current < SkipRemainderLimit)
            break;
    }
    m_nextFrameTime = m_pVideoStream->GetCurTime();
    return gotFrame;
}

bool PlayerCoreImpl::SeekInternal(int, long long time)
{
    PlayerMutexLock seekLock(&m_seekMutex);
    PlayerMutexLock containerLock(&m_containerMutex);
    PlayerMutexLock streamLock(&m_streamMutex);
    ClearImageBuffer();

    bool result = false;
    if (m_pVideoStream && !m_pAudioStream) {
        result = m_pVideoStream->Seek(time);
        // Beyond the end: leave the stream at its last data.
        if (!result && m_pVideoStream->GetCurTime() != NoTime
            && m_pVideoStream->Seek(m_pVideoStream->GetDuration() - 1)) {
            for (int i = 0; i < EndDrainReads; ++i) {
                if (!m_pVideoStream->ReadImage())
                    break;
            }
        }
    } else if (m_pAudioStream && !m_pVideoStream) {
        result = m_pAudioStream->Seek(time);
        if (!result && m_pAudioStream->GetCurTime() != NoTime
            && m_pAudioStream->Seek(m_pAudioStream->GetDuration() - 1)) {
            for (int i = 0; i < EndDrainReads; ++i) {
                if (!m_pAudioStream->ReadAudio(0))
                    break;
            }
        }
    } else if (m_pVideoStream && m_pAudioStream) {
        try {
            const RefPtr<Proc::IStreamVideo> video = m_pVideoStream->GetInternal();
            const RefPtr<Proc::IStreamAudio> audio = m_pAudioStream->GetInternal();
            if (video && audio) {
                const long long longest = std::max(video->GetDuration(), audio->GetDuration());
                const long long target = longest > time ? time : longest - EndMargin;
                video->RequestSeek(target, nullptr);
                audio->RequestSeek(target, nullptr);
                video->DoSeek();
                audio->DoSeek();
                result = true;
            }
        } catch (const Vorlix::Exception&) {
            result = false;
        }
    }
    m_nextFrameTime = m_pVideoStream ? m_pVideoStream->GetCurTime() : NoTime;
    return result;
}

// ---- positioning and stepping

bool PlayerCoreImpl::SetPositionSync(long long time)
{
    PlayerMutexLock lock(&m_controlMutex);
    if (!m_pVideoStream && !m_pAudioStream)
        return false;
    const bool wasPlaying = PauseInternal(true, false);
    bool sought = false;
    long long audioTime = NoTime;
    {
        PlayerMutexLock videoLock(&m_videoMutex);
        // Seek, container, stream: the order of every path that holds these locks together.
        PlayerMutexLock seekLock(&m_seekMutex);
        PlayerMutexLock containerLock(&m_containerMutex);
        PlayerMutexLock streamLock(&m_streamMutex);
        sought = SeekInternal(0, time);
        if (sought) {
            if (m_nextFrameTime != NoTime)
                m_playStartPosition = m_nextFrameTime.load();
            if (m_pAudioStream)
                audioTime = m_pAudioStream->GetCurTime();
            if (audioTime != NoTime)
                m_playStartPosition = audioTime;
            m_lastPlayTime = m_playStartPosition.load();
        }
    }
    // Told outside the stream locks: an output may wait for its own thread, which reads audio data.
    if (audioTime != NoTime && m_pAudioRenderer)
        m_pAudioRenderer->SetStartingPosition(audioTime);
    if (sought && m_pVideoStream && !m_syncDisabled)
        ReadImage();
    else
        SetCurrentImage(nullptr);
    Draw();
    if (wasPlaying)
        PauseInternal(false, false);
    else
        NotifyOfPositionChange();
    return sought;
}

void PlayerCoreImpl::GoToNextFrameSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    if (!m_pVideoStream)
        PLAYER_THROW(InvalidArguments, "m_pVideoStream==NULL", "GoToNextFrame");
    const long long audioDuration = m_pAudioStream ? m_pAudioStream->GetDuration() : 0;
    const long long videoDuration = m_pVideoStream->GetDuration();
    if (videoDuration > 0) {
        const long long next = m_nextFrameTime;
        if (next == videoDuration) {
            m_lastFrameDuration = 0;
        } else if (next < videoDuration) {
            if (ReadImage() && GetCurrentImage())
                Draw();
        }
        if (m_nextFrameTime != NoTime) {
            m_playStartPosition = m_nextFrameTime.load();
            m_lastPlayTime = m_nextFrameTime.load();
        }
        if (next != NoTime && m_pAudioRenderer && m_pAudioStream) {
            const long long audioTime = m_pAudioStream->GetCurTime();
            if (audioTime != NoTime && audioTime < next && audioTime < audioDuration)
                m_pAudioRenderer->SetStartingPosition(next);
        }
    } else if (audioDuration > 0) {
        const long long audioTime = m_pAudioStream->GetCurTime();
        if (audioTime != NoTime && audioTime < audioDuration) {
            if (audioDuration - audioTime > AudioStep)
                SetPositionSync(audioTime + AudioStep);
            else
                SetPositionSync(audioDuration);
        }
    }
    NotifyOfPositionChange();
}

void PlayerCoreImpl::GoToPrevFrameSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    const long long audioDuration = m_pAudioStream ? m_pAudioStream->GetDuration() : 0;
    const long long videoDuration = m_pVideoStream ? m_pVideoStream->GetDuration() : 0;
    if (m_pVideoStream && videoDuration > 0) {
        if (m_nextFrameTime <= m_lastFrameDuration) {
            NotifyOfPositionChange();
            return;
        }
        const long long current = m_nextFrameTime == NoTime ? videoDuration : m_nextFrameTime.load();
        double fps = m_pVideoStream->GetFrameRate();
        if (!(fps > 0.0) || !std::isfinite(fps))
            fps = DefaultFrameRate;
        const long long step = std::clamp(static_cast<long long>(1000000.0 / fps), MinBackStep, MaxBackStep);
        const long long lastDuration = m_lastFrameDuration;
        long long target = current > lastDuration + step ? current - step - lastDuration : 0;

        bool sought = SeekInternal(0, target);
        bool anySought = sought;
        if (sought && ReadImage() && GetCurrentImage())
            Draw();
        // A stream that lands on the same frame again is asked a little earlier.
        for (int retries = 0; target > 0 && sought && m_nextFrameTime == current && retries < BackStepRetries;
             ++retries) {
            target = std::max(0LL, target - BackStepRetryShift);
            sought = SeekInternal(0, target);
            if (sought) {
                anySought = true;
                if (ReadImage() && GetCurrentImage())
                    Draw();
            }
        }
        if (anySought) {
            // The clock resumes from the frame reached, not from where playback paused.
            if (m_nextFrameTime != NoTime) {
                m_playStartPosition = m_nextFrameTime.load();
                m_lastPlayTime = m_nextFrameTime.load();
            }
            if (m_pAudioRenderer)
                m_pAudioRenderer->SetStartingPosition(m_nextFrameTime);
        }
        if (!sought)
            PLAYER_THROW(PlayerException, "GoToPrevFrame FAILED", "GoToPrevFrame");
    } else if (audioDuration > 0) {
        long long current = m_pAudioStream->GetCurTime();
        if (current == NoTime)
            current = audioDuration;
        if (!SetPositionSync(current > AudioStep ? current - AudioStep : 0))
            PLAYER_THROW(PlayerException, "GoToPrevFrame FAILED", "GoToPrevFrame");
    } else {
        PLAYER_THROW(PlayerException, "GoToPrevFrame FAILED", "GoToPrevFrame");
    }
    NotifyOfPositionChange();
}

void PlayerCoreImpl::GoToFirstFrameSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    if ((!m_pVideoStream && !m_pAudioStream) || !SetPositionSync(0))
        PLAYER_THROW(PlayerException, "GoToFirstFrame FAILED", "GoToFirstFrame");
    NotifyOfPositionChange();
}

void PlayerCoreImpl::GoToLastFrameSync()
{
    PlayerMutexLock lock(&m_controlMutex);
    if (!m_pVideoStream && !m_pAudioStream)
        PLAYER_THROW(PlayerException, "GoToLastFrame FAILED", "GoToLastFrame");
    const long long target = m_pVideoStream ? m_pVideoStream->GetDuration() : 0;
    if (!SetPositionSync(target))
        PLAYER_THROW(PlayerException, "GoToLastFrame FAILED", "GoToLastFrame");
    NotifyOfPositionChange();
}

void PlayerCoreImpl::RereadLastImageAndDisplaySync()
{
    PlayerMutexLock lock(&m_controlMutex);
    const RefPtr<Proc::IDataVideo> current = GetCurrentImage();
    if (m_pVideoStream && current && !m_pPositionTimer && !(m_pAudioRenderer && m_pAudioRenderer->IsPlaying())) {
        SeekInternal(0, current->GetTimeStamp());
        ReadImage();
        if (m_pVideoRenderer)
            m_pVideoRenderer->DisplayImage(GetCurrentImage());
    }
    NotifyOfPositionChange();
}

} // namespace Vorlix::Player
