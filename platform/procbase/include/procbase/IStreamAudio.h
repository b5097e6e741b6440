#pragma once

#include <formatconf/IFormatCodecAudio.h>
#include <procbase/IDataAudio.h>
#include <procbase/IStream.h>

namespace Vorlix::Proc {

class IStreamAudio : public virtual IStream
{
public:
    // The next block of samples, null at the end.
    virtual RefPtr<IDataAudio> Read() = 0;
    // May be null.
    virtual RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const = 0;

protected:
    ~IStreamAudio() override = default;
};

} // namespace Vorlix::Proc
