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

protected:
    ~IData() override = default;
};

} // namespace Vorlix::Proc
