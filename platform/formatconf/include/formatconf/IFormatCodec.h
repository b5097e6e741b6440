#pragma once

#include <corebase/RefCountable.h>
#include <formatconf/Property.h>

namespace Vorlix::Conf {

// Description of an encoded or decoded stream, held as a property tree read and written by tags.
class IFormatCodec : public virtual IRefCountable
{
public:
    static constexpr const char* TAG_CODEC_ID = "codec_id";
    static constexpr const char* TAG_BITRATE = "bitrate";

    // A copy of the whole tree.
    virtual Core::Property GetProperty() const = 0;
    // Replaces the whole tree.
    virtual void SetProperty(const Core::Property& property) = 0;
    virtual RefPtr<IFormatCodec> CloneBase() const = 0;

protected:
    ~IFormatCodec() override = default;
};

} // namespace Vorlix::Conf
