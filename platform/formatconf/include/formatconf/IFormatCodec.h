#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/IFormat.h>
#include <formatconf/Property.h>

namespace Vorlix::Conf {

// Description of an encoded or decoded stream, held as a property tree read and written by tags.
class IFormatCodec : public virtual IFormat
{
public:
    // The codec's short name as the decoder library spells it ("h264", "aac").
    static constexpr const char* TAG_CODEC_ID = "codec_id";
    static constexpr const char* TAG_BITRATE = "bitrate";
    // A codec id that leaves the choice to the source or the container.
    static constexpr const char* CODEC_ID_AUTO = "auto";

    virtual RefPtr<IFormatCodec> CloneBase() const = 0;

protected:
    ~IFormatCodec() override = default;
};

} // namespace Vorlix::Conf
