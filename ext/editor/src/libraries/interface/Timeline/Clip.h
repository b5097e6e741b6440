#pragma once

#include "Animation/ItemTypes.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <deque>

namespace Types {
class String;
}
namespace StaticPreview {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Media {
class File;
}
namespace Transition {
class Object;
}
namespace Composition {
class Range;
}
namespace BeatDetection {
class Object;
}
namespace Stabilization {
class Object;
}
namespace Effect {
class Object;
}

namespace Timeline {

class Object;

// One clip of a timeline: what it shows or plays and how. Where it lies is its ClipTiming in the
// timeline. Every pointer is borrowed; the clip owns only its list of effects.
class Clip : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override;
    };

    enum ClipType : int {
        NoClip = 0,
        VideoClip = 1, // also an image
        AudioClip = 2,
        OverlayClip = 4 // title, callout or sticker
    };

    // Milliseconds.
    static constexpr long long MIN_DURATION = 10;
    static constexpr long long DEFAULT_TRANSITION_HALF_DURATION = 1000;
    static constexpr long long DEFAULT_IMAGE_CLIP_DURATION = 4000;
    static constexpr long long DEFAULT_TITLE_CLIP_DURATION = 6000;
    static constexpr long long DEFAULT_CALLOUT_CLIP_DURATION = 3000;

    Clip();
    Clip(Clip const& other);
    Clip(Clip&& other);
    Clip& operator=(Clip const& other);
    Clip& operator=(Clip&& other);
    ~Clip() override;

    std::string GetNameInArchive() const override;
    void Serialize(Serialize::ISerializer& serializer) const override;
    void Deserialize(Serialize::IDeserializer& deserializer) override;
    void Logging(Serialize::ILogger& logger) const override;

    template <class Archive> void InteractionWithArchive(Archive& archive);

    // Drops every occurrence of the effect and keeps the others in order.
    Clip& removeEffect(Effect::Object const* effect);

    Timeline::Object const* timeline = nullptr;
    ClipType type = NoClip;
    Types::String const* name = nullptr;
    bool enabled = true;
    StaticPreview::Object const* preview = nullptr;
    Overlay::Preset const* overlay = nullptr;
    Media::File const* file = nullptr;
    int volume = 100; // percent
    Animation::VolumeEnvelope const* volumeEnvelope = nullptr;
    bool volumeNormalize = false;
    Animation::TransformationEnvelope const* cropEnvelope = nullptr;
    Animation::TransformationEnvelope const* moveEnvelope = nullptr;
    Transition::Object const* transition = nullptr; // at the clip's end
    Composition::Range const* range = nullptr; // not archived: given by the timeline controller
    BeatDetection::Object const* rhythm = nullptr;
    Stabilization::Object const* stabilization = nullptr;
    int mediaTrack = 0; // position in the file's video or audio track list
    bool broken = false; // a broken clip is left out of the composition
    bool unlimitedDuration = false; // images and overlays: any length, never scaled by a speed
    long long sourceDuration = 0; // ms of source time
    std::deque<Effect::Object const*> effects; // in order of application

    static Serialize::Registrator s_registrator;
};

} // namespace Timeline
