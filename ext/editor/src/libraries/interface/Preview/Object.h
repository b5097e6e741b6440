#pragma once

#include "Animation/ItemTypes.h"
#include "PubSub/Object.h"
#include "Serialize/ISerializable.h"
#include "Serialize/ObjectFactory.h"

#include <cstdint>
#include <deque>

namespace Media {
class File;
class FileTarget;
} // namespace Media
namespace Composition {
class Object;
}
namespace Transition {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Effect {
class Object;
}
namespace Import {
class Object;
}
namespace Types {
class String;
}

namespace Preview {

// What the editor plays to preview a target T (a catalogue item, a file, an envelope): the
// composition built for it, the files it uses and its length. Owns none of what it points to.
// Never stored: the archive holds its header only, the text log its fields.
template <class T> class Object : public Serialize::ISerializable, public virtual PubSub::Object
{
public:
    SERIALIZE_RECORD(Object);

    std::deque<Media::File const*> files;
    int64_t duration = 0; // ms
    T const* target = nullptr;
    Composition::Object const* composition = nullptr;
    // The sample files open with the first target instead of when the record is added, or when this is cleared.
    bool samplesWhenPlayed = false;

    static Serialize::Registrator s_registrator;
};

using TransitionPreview = Object<Transition::Object>;
using OverlayPreview = Object<Overlay::Preset>;
using EffectPreview = Object<Effect::Object>;
using ImportPreview = Object<Import::Object>;
using FilePreview = Object<Types::String>;
using FileTargetPreview = Object<Media::FileTarget>;
using TransformationEnvelopePreview = Object<Animation::TransformationEnvelope>;

template <> std::string TransitionPreview::GetNameInArchive() const;
template <> std::string OverlayPreview::GetNameInArchive() const;
template <> std::string EffectPreview::GetNameInArchive() const;
template <> std::string ImportPreview::GetNameInArchive() const;
template <> std::string FilePreview::GetNameInArchive() const;
template <> std::string FileTargetPreview::GetNameInArchive() const;
template <> std::string TransformationEnvelopePreview::GetNameInArchive() const;

template <> Serialize::Registrator TransitionPreview::s_registrator;
template <> Serialize::Registrator OverlayPreview::s_registrator;
template <> Serialize::Registrator EffectPreview::s_registrator;
template <> Serialize::Registrator ImportPreview::s_registrator;
template <> Serialize::Registrator FilePreview::s_registrator;
template <> Serialize::Registrator FileTargetPreview::s_registrator;
template <> Serialize::Registrator TransformationEnvelopePreview::s_registrator;

extern template class Object<Transition::Object>;
extern template class Object<Overlay::Preset>;
extern template class Object<Effect::Object>;
extern template class Object<Import::Object>;
extern template class Object<Types::String>;
extern template class Object<Media::FileTarget>;
extern template class Object<Animation::TransformationEnvelope>;

} // namespace Preview
