#include "libVorlixAudIO/AudioDeviceInfo.h"

namespace Vorlix::AudIO {

AudioDeviceInfo::AudioDeviceInfo(std::int64_t id, std::string uid, std::string name, int flags)
    : id(id)
    , uid(std::move(uid))
    , name(std::move(name))
    , flags(flags)
{ }

bool AudioDeviceInfo::operator==(const AudioDeviceInfo& other) const
{
    return id == other.id && uid == other.uid && name == other.name && flags == other.flags;
}

} // namespace Vorlix::AudIO
