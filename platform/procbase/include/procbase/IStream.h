#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/IFormatCodec.h>
#include <formatconf/Property.h>
#include <procbase/IData.h>

namespace Vorlix::Proc {

// A source of timed data. Times are microseconds; INT64_MIN means "no time".
// Seeking is two-phase: RequestSeek records the target (and may fail with a Vorlix::Exception),
// DoSeek carries it out; afterwards the stream reads from at or before the target and GetPosition
// reports the new position.
class IStream : public virtual IRefCountable
{
public:
    virtual void Initialize(const Core::Property& settings) = 0;
    virtual Core::Property GetSettings() const = 0;
    // Length in microseconds; 0 for an empty stream.
    virtual long long GetDuration() const = 0;
    // Position of the next read, INT64_MIN when the stream cannot tell.
    virtual long long GetPosition() = 0;
    // The next data as its generic interface; null at the end.
    virtual RefPtr<IData> ReadStream() = 0;
    // `context` is the stream on whose behalf the seek is made; may be null.
    virtual void RequestSeek(long long time, const RefPtr<IStream>& context) = 0;
    virtual void DoSeek() = 0;
    virtual bool GetSeekResult() = 0;
    virtual RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const = 0;
    virtual Core::Property GetStatistic() = 0;
    virtual void Terminate() = 0;
    virtual bool IsTerminated() const = 0;
    // Drops caches and decoder state that a later seek rebuilds.
    virtual void ReleaseInternalData() = 0;

protected:
    ~IStream() override = default;
};

} // namespace Vorlix::Proc
