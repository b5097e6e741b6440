#pragma once

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// A unit of stream data (a video frame, a block of audio samples). Times in microseconds.
class IData : public virtual IRefCountable
{
public:
    virtual long long GetTimeStamp() const = 0;
    virtual void SetTimeStamp(long long timeStamp) = 0;
    virtual long long GetDuration() const = 0;
    virtual void SetDuration(long long duration) = 0;

    // Trims: the packet keeps only the rest of its media and its duration shrinks by what was
    // dropped; a length past the packet's end counts up to the end. Here only the time stamp and the
    // duration change (pictures have nothing to cut); packets of samples drop samples as well.
    // Drops the first `us`; the time stamp moves forward by them.
    virtual void TrimStart(long long us);
    // Drops the last `us`.
    virtual void TrimEnd(long long us);
    // Drops `lengthUs` that begin `offsetUs` after the packet's start.
    virtual void TrimSpan(long long offsetUs, long long lengthUs);

protected:
    ~IData() override = default;
};

} // namespace Vorlix::Proc
