#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/IFormatFile.h>
#include <procbase/IStreamRaw.h>

namespace Vorlix::Proc {

// An opened media file: its description and its encoded streams.
class IStreamReader : public virtual IRefCountable
{
public:
    // Microseconds; 0 when the container does not tell.
    virtual long long GetDuration() const = 0;
    virtual RefPtr<const Conf::IFormatFile> GetFormatFile() const = 0;
    virtual int GetStreamCount() const = 0;
    // Throws Vorlix::InvalidArgumentException for an index outside [0, GetStreamCount()).
    virtual RefPtr<IStreamRaw> GetStream(int index) const = 0;

protected:
    ~IStreamReader() override = default;
};

} // namespace Vorlix::Proc
