#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IStreamAudio.h>

namespace Vorlix::Player {

// The player's view of an audio stream.
class IPlayerAudioStream : public virtual IRefCountable
{
public:
    // The count is not used: one block per call.
    virtual RefPtr<Proc::IDataAudio> ReadAudio(unsigned count) = 0;
    virtual bool Seek(long long time) = 0;
    virtual long long GetCurTime() = 0;
    virtual long long GetDuration() const = 0;
    virtual bool HasData() = 0;
    virtual int GetFormat() = 0;
    virtual int GetChannels() = 0;
    virtual int GetFrequency() = 0;
    virtual RefPtr<Proc::IStreamAudio> GetInternal() const = 0;

protected:
    ~IPlayerAudioStream() override = default;
};

} // namespace Vorlix::Player
