#pragma once

#include <memory>
#include <string>

#include <formatconf/Property.h>

namespace Vorlix::Conf {

// Adjusts a codec description (its property tree) to what one codec or one container accepts.
class IDataHelper
{
public:
    virtual ~IDataHelper() = default;
    virtual void Adjust(Core::Property& codec) const = 0;
    // What the codec or container takes when nothing else is asked for. A container's description
    // lists its default streams under IPreset::KEY_STREAMS, each with its codec settings; empty when
    // the helper knows no defaults.
    virtual Core::Property GetDescription() const { return Core::Property(); }
};

// For `kind` IPreset::KEY_FILTER_VIDEO_CODEC or KEY_FILTER_AUDIO_CODEC, `name` is a codec id; for
// IPreset::KEY_FORMAT a container. Unknown names give a helper that changes nothing.
std::unique_ptr<IDataHelper> CreateDataHelper(const std::string& kind, const std::string& name);

} // namespace Vorlix::Conf
