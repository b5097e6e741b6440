#pragma once

#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"
#include "Types/ClipInfo.h"

#include <map>

namespace FilePreset {

// Where the tracks of a screen recording go, from the capture metadata: keyed by the position of a
// track in the file's video or audio track list. Run-time only: the archive keeps an empty element.
class Preset : public virtual Serialize::ISerializable
{
public:
    SERIALIZE_RECORD(Preset);

    bool empty() const { return video2info.empty() && audio2info.empty(); }

    std::map<int, Types::ClipInfo> video2info;
    std::map<int, Types::ClipInfo> audio2info;

    static Serialize::Registrator s_registrator;
};

} // namespace FilePreset
