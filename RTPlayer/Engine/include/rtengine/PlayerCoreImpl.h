#pragma once

#include <atomic>
#include <deque>
#include <list>
#include <memory>
#include <mutex>

#include <corebase/EventHandlerList.h>
#include <corebase/RefCountable.h>
#include <rtengine/CJobExecutor.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/IPlayerAudioStream.h>
#include <rtengine/IPlayerControl.h>
#include <rtengine/IPlayerCore.h>
#include <rtengine/IPlayerEventObserver.h>
#include <rtengine/IPlayerVideoStream.h>
#include <rtengine/IVideoRenderer.h>
#include <rtengine/PlayerMutex.h>
#include <rtengine/PlayerThread.h>

namespace Vorlix::Player {

class PlayerEvent;
class SmartTimer;

// The real-time player: plays one video and one audio stream (either may be absent), or shows a still
// picture, through the renderers its owner supplies. A job thread carries out the control requests
// in order; a video play thread shows frames in step with the clock; a frame-read thread reads ahead.
// All times are microseconds; INT64_MIN means "no time".
class PlayerCoreImpl : public RefCountImpl<IPlayerCore, IPlayerControl>,
                       public IAudioDataProvider,
                       public IAudioRendererObserver
{
public:
    enum ThreadActions {
        ThreadSuspend = 2,
        ThreadResume = 3,
    };

    // Used when a stream reports no usable frame rate.
    static constexpr double DefaultFrameRate = 25.0;

    PlayerCoreImpl();
    ~PlayerCoreImpl() override;

    // The last reference is never dropped on the job thread itself (its teardown waits for that thread).
    long Release() const override;

    // IPlayerCore
    void SetRenderer(RefPtr<IAudioRenderer> renderer) override;
    void SetRenderer(RefPtr<IVideoRenderer> renderer) override;
    void SetStream(RefPtr<Proc::IStreamAudio> stream) override;
    void SetStream(RefPtr<Proc::IStreamVideo> stream) override;
    void SetStreams(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio) override;
    void SetImage(RefPtr<Proc::IDataVideo> frame) override;
    void SetBufferSize(unsigned size) override;

    // IPlayerControl (queued as jobs)
    void Start() override;
    void Stop() override;
    void SetPosition(long long time) override;
    void RereadLastImageAndDisplay() override;
    void GoToNextFrame() override;
    void GoToPrevFrame() override;
    void GoToFirstFrame() override;
    void GoToLastFrame() override;
    void DisableSync(bool disable) override;

    // IAudioDataProvider (the audio renderer's thread)
    RefPtr<Proc::IDataAudio> GetAudioData() override;
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override;

    // IAudioRendererObserver
    void ReadyForUse() override;

    // Synchronous operations, on the caller's thread.
    void SetStreamSync(RefPtr<Proc::IStreamAudio> stream);
    void SetStreamSync(RefPtr<Proc::IStreamVideo> stream);
    void SetStreamsSync(RefPtr<Proc::IStreamVideo> video, RefPtr<Proc::IStreamAudio> audio);
    void SetImageSync(RefPtr<Proc::IDataVideo> frame);
    void StartSync();
    void StopSync();
    void Pause(bool pause);
    bool SetPositionSync(long long time);
    void GoToNextFrameSync();
    void GoToPrevFrameSync();
    void GoToFirstFrameSync();
    void GoToLastFrameSync();
    void RereadLastImageAndDisplaySync();
    void Update(bool reread);
    bool SkipTime(long long amount);

    unsigned GetBufferSize() const;
    IPlayerControl::Statuses GetStatus() const { return m_status; }
    Core::EventPublisher<IPlayerEventObserver>* GetEventSender();
    RefPtr<Proc::IStreamAudio> GetAudioStream() const;
    RefPtr<Proc::IStreamVideo> GetVideoStream() const;
    RefPtr<Proc::IDataVideo> GetCurrentImage() const;
    long long GetDuration() const;
    long long GetPlayPosition();
    // Queued requests not yet started.
    unsigned GetJobCount() const;

    // Waits for the queued requests, ends every thread and releases streams and renderers.
    void Deinitialize();

    // Used by the jobs.
    void StopInternal(bool waitForThread, bool reportEnd);
    void NotifyOfPositionChange();
    void EnablePositionNotification();

private:
    friend class PlayerCoreTestAccess;

    class Observers : public Core::EventPublisher<IPlayerEventObserver>
    {
    public:
        template <class Method, class... Args> void Perform(Method method, Args&&... args)
        {
            m_eventHandlers.PerformForEachEventHandler(method, std::forward<Args>(args)...);
        }
    };

    // Start, pause, stop, stream changes.
    void PlayInternal();
    void StartFailed();
    bool PauseInternal(bool pause, bool notify);
    void SetAudioStream(RefPtr<Proc::IStreamAudio> stream);
    void SetVideoStream(RefPtr<Proc::IStreamVideo> stream);
    void ReleaseContainer();
    void NotifyOfStateChange(IPlayerControl::Statuses status);
    // Queues a request; a refused job is released.
    void QueueJob(IThreadJob* job, bool replaceSameKind);
    void QueueStopAtEnd();

    // Playback loops and synchronisation.
    static unsigned VideoPlayProc(PlayerThread* thread);
    static unsigned ReadImageProc(PlayerThread* thread);
    static void UpdateProc(unsigned long, unsigned, unsigned* user, unsigned*, unsigned*);
    // One pass of the video play thread; true when the end of playback is reached.
    bool VideoPass();
    long long GetCurPlayTime(bool playingOnly);
    bool ReadImage();
    void Draw();
    bool AddImageToBuffer(RefPtr<Proc::IDataVideo>& frame);
    bool RetrieveBufferedImage(RefPtr<Proc::IDataVideo>& out, bool wait);
    void ClearImageBuffer();
    void StopReadThread();
    bool ControlThreadVideo(ThreadActions action);
    void UpdateAvgFrameDuration(long long duration);
    bool SkipFramesByDuration(long long duration);
    bool SeekInternal(int streams, long long time);
    unsigned VideoTickPeriod() const;
    void CreatePositionTimer(unsigned periodMs);
    void DestroyPositionTimer();
    void DestroyVideoTimer();
    bool ReadThreadRunning() const;
    void SetCurrentImage(RefPtr<Proc::IDataVideo> frame);

    RefPtr<IVideoRenderer> m_pVideoRenderer;
    RefPtr<IAudioRenderer> m_pAudioRenderer;
    RefPtr<IPlayerAudioStream> m_pAudioStream;
    RefPtr<IPlayerVideoStream> m_pVideoStream;
    RefPtr<Proc::IDataVideo> m_pCurrentImage;
    unsigned long long m_imageSerial = 0; // counts the current images set, under m_imageMutex
    std::atomic<unsigned long long> m_drawnSerial {0}; // the serial of the image drawn last
    std::atomic<IPlayerControl::Statuses> m_status {IPlayerControl::StatusStopped};

    PlayerThreadPtr m_videoThread;
    PlayerThreadPtr m_readThread;
    boost::thread::id m_videoThreadId;
    PlayerEvent* m_videoEvent = nullptr;
    PlayerEvent* m_readEvent = nullptr;
    PlayerEvent* m_bufferEvent = nullptr;
    std::unique_ptr<SmartTimer> m_pVideoTimer;
    std::unique_ptr<SmartTimer> m_pPositionTimer;

    std::atomic<bool> m_stopVideo {false};
    std::atomic<bool> m_stopRead {false};
    std::atomic<bool> m_suspendVideo {false};
    std::atomic<bool> m_paused {false};
    std::atomic<bool> m_videoEnded {false};
    std::atomic<bool> m_audioEnded {false};
    bool m_notifyPosition = true;
    std::atomic<bool> m_syncDisabled {false};
    std::atomic<bool> m_deinitialized {false};

    std::atomic<bool> m_hasVideoThread {false};
    std::atomic<bool> m_readThreadActive {false};

    std::atomic<long long> m_nextFrameTime;
    std::atomic<long long> m_lastFrameDuration {0};
    std::atomic<double> m_avgFrameDuration;
    std::list<long long> m_frameDurations;
    std::atomic<long long> m_playStartClock {0};
    std::atomic<long long> m_playStartPosition;
    std::atomic<long long> m_lastPlayTime {0};

    std::deque<RefPtr<Proc::IDataVideo>> m_imageBuffer;
    std::atomic<unsigned> m_bufferSize {10};

    Observers m_eventHandlers;
    CJobExecutor m_jobExecutor;

    mutable PlayerMutex m_controlMutex;
    mutable PlayerMutex m_streamMutex;
    mutable PlayerMutex m_containerMutex;
    mutable PlayerMutex m_videoMutex;
    mutable PlayerMutex m_clockMutex;
    mutable PlayerMutex m_seekMutex;
    mutable PlayerMutex m_bufferMutex;
    mutable PlayerMutex m_notifyMutex;
    // Guards only m_pCurrentImage, so that readers never wait for a seek or a read.
    mutable std::mutex m_imageMutex;
};

} // namespace Vorlix::Player
