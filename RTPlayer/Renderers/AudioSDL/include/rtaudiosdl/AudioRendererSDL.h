#pragma once

#include <memory>

#include <rtaudiosdl/IAudioRendererControl.h>
#include <rtaudiosdl/ISoundLib.h>
#include <rtengine/IAudioRenderer.h>
#include <rtengine/PlayerThread.h>

namespace Vorlix::Player {

// Audio output on SDL. A play thread of its own pulls data from the engine into a ring of one second,
// refilling the half that has just been played; SDL's callback mixes the ring out. The play position
// comes from the ring's read cursor and the media times of the two halves, so it can serve as the clock.
class AudioRendererSDL final : public RefCountImpl<IAudioRenderer, IAudioRendererControl>, public IAudioRendererObserver
{
public:
    enum ThreadActions {
        ThreadPause = 2,
        ThreadResume = 3,
    };
    enum Buffers {
        FirstHalf = 0,
        SecondHalf = 1,
        NoHalf = 3,
    };

    // Throws DeviceAudioError when no sound library can be created.
    AudioRendererSDL();
    ~AudioRendererSDL() override;

    // IAudioRenderer
    bool Initialize(IAudioDataProvider* provider) override;
    bool Start(IAudioRendererObserver* observer) override;
    void Stop() override;
    bool IsPlaying() override;
    void SetStartingPosition(long long position) override;
    long long GetCurrentPosition() override;

    // IAudioRendererControl
    void SetVolume(int volume) override;
    int GetVolume() const override;

    // IAudioRendererObserver: once from Start and once from the device's first callback.
    void ReadyForUse() override;

private:
    friend class AudioRendererSDLTestAccess;

    RefPtr<ISoundLib> CreateSoundLib();
    bool StartThread(IAudioRendererObserver* observer);
    bool StopThread(bool wait);
    bool PauseThread(bool pause);
    bool PauseInternal(bool pause);
    bool ControlThreadAudio(ThreadActions action);
    bool FillSoundBuffer(Buffers half);
    long long GetCurPlayTime(bool checkPlaying);
    RefPtr<Proc::IDataAudio> ReadAudioFromProvider();
    void ReleaseAudio();
    RefPtr<ISoundBuffer> soundBuffer() const;
    static unsigned AudioPlayProc(PlayerThread* thread);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Player
