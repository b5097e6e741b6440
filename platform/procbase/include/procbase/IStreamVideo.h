#pragma once

#include <formatconf/IFormatCodecVideo.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStream.h>

namespace Vorlix::Proc {

class IStreamVideo : public virtual IStream
{
public:
    // The next frame (time stamp and duration in microseconds), null at the end.
    virtual RefPtr<IDataVideo> Read() = 0;
    // May be null.
    virtual RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const = 0;

protected:
    ~IStreamVideo() override = default;
};

} // namespace Vorlix::Proc
