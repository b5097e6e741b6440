#include "Timeline/Clip.h"

#include "Animation/Item.h"
#include "BeatDetection/Object.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"
#include "Stabilization/Object.h"
#include "StaticPreview/Object.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <algorithm>

namespace Timeline {

Serialize::Registrator Clip::s_registrator("Timeline::Clip", new Clip::Creator);

Serialize::ISerializable* Clip::Creator::CreateObject() const
{
    return new Clip;
}

Clip::Clip() = default;

Clip::Clip(Clip const& other) = default;

Clip::Clip(Clip&& other) = default;

Clip& Clip::operator=(Clip const& other)
{
    timeline = other.timeline;
    type = other.type;
    name = other.name;
    enabled = other.enabled;
    preview = other.preview;
    overlay = other.overlay;
    file = other.file;
    volume = other.volume;
    volumeEnvelope = other.volumeEnvelope;
    volumeNormalize = other.volumeNormalize;
    cropEnvelope = other.cropEnvelope;
    moveEnvelope = other.moveEnvelope;
    transition = other.transition;
    range = other.range;
    rhythm = other.rhythm;
    stabilization = other.stabilization;
    mediaTrack = other.mediaTrack;
    broken = other.broken;
    unlimitedDuration = other.unlimitedDuration;
    sourceDuration = other.sourceDuration;
    effects = other.effects;
    return *this;
}

Clip& Clip::operator=(Clip&& other)
{
    std::deque<Effect::Object const*> movedEffects = std::move(other.effects);
    *this = static_cast<Clip const&>(other);
    effects = std::move(movedEffects);
    return *this;
}

Clip::~Clip() = default;

// "broken" to "effects" come before "rhythm", "stabilization" and "mediaTrack": the order of the
// project files, not of the fields.
template <class Archive> void Clip::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "timeline", timeline);
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "name", name);
    Serialize::field(archive, "enabled", enabled);
    Serialize::field(archive, "preview", preview);
    Serialize::field(archive, "overlay", overlay);
    Serialize::field(archive, "file", file);
    Serialize::field(archive, "volume", volume);
    Serialize::field(archive, "volumeEnvelope", volumeEnvelope);
    Serialize::field(archive, "volumeNormalize", volumeNormalize);
    Serialize::field(archive, "cropEnvelope", cropEnvelope);
    Serialize::field(archive, "moveEnvelope", moveEnvelope);
    Serialize::field(archive, "transition", transition);
    Serialize::field(archive, "broken", broken);
    Serialize::field(archive, "unlimitedDuration", unlimitedDuration);
    Serialize::field(archive, "sourceDuration", sourceDuration);
    Serialize::field(archive, "effects", effects);
    Serialize::field(archive, "rhythm", rhythm);
    Serialize::field(archive, "stabilization", stabilization);
    Serialize::field(archive, "mediaTrack", mediaTrack);
}

SERIALIZE_RECORD_DEFINITIONS(Clip, "Timeline::Clip")

SERIALIZE_INSTANTIATE_BODY(Clip);

Clip& Clip::removeEffect(Effect::Object const* effect)
{
    effects.erase(std::remove(effects.begin(), effects.end(), effect), effects.end());
    return *this;
}

} // namespace Timeline
