#pragma once

#include <corebase/RefCountable.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Player {

// The player's view of a video stream.
class IPlayerVideoStream : public virtual IRefCountable
{
public:
    // Positions the stream; a time at or past the end lands 1 ms before it. False on failure.
    virtual bool Seek(long long time) = 0;
    virtual long long GetCurTime() = 0;
    virtual long long GetDuration() const = 0;
    virtual unsigned GetWidth() = 0;
    virtual unsigned GetHeight() = 0;
    virtual double GetFrameRate() = 0;
    virtual RefPtr<Proc::IDataVideo> ReadImage() = 0;
    virtual bool SkipVideo(unsigned count) = 0;
    virtual bool HasData() = 0;
    virtual RefPtr<Proc::IStreamVideo> GetInternal() const = 0;

protected:
    ~IPlayerVideoStream() override = default;
};

} // namespace Vorlix::Player
