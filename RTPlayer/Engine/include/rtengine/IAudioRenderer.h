#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/IFormatCodecAudio.h>
#include <procbase/IDataAudio.h>

namespace Vorlix::Player {

// What an audio renderer pulls its samples from (the player core).
class IAudioDataProvider
{
public:
    // The next block, null when the audio has ended.
    virtual RefPtr<Proc::IDataAudio> GetAudioData() = 0;
    virtual RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const = 0;
    virtual ~IAudioDataProvider() = default;
};

class IAudioRendererObserver
{
public:
    virtual ~IAudioRendererObserver() = default;
    // The output has really started (called on every start or resume).
    virtual void ReadyForUse() = 0;
};

// Audio output; while audio plays its position is the play clock.
class IAudioRenderer : public virtual IRefCountable
{
public:
    virtual bool Initialize(IAudioDataProvider* provider) = 0;
    virtual bool Start(IAudioRendererObserver* observer) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Microseconds.
    virtual void SetStartingPosition(long long position) = 0;
    // Play position in microseconds.
    virtual long long GetCurrentPosition() = 0;

protected:
    ~IAudioRenderer() override = default;
};

} // namespace Vorlix::Player
