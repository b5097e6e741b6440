#include "Preview/Object.h"

#include "Animation/Item.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Media/File.h"
#include "Media/FileTarget.h"
#include "Overlay/Preset.h"
#include "Serialize/Archive.h"
#include "Transition/Object.h"
#include "Types/String.h"

namespace Preview {

template <class T> Object<T>::Object() = default;

template <class T> Object<T>::Object(Object const& other) = default;

template <class T> Object<T>& Object<T>::operator=(Object const& other) = default;

template <class T> Object<T>::~Object() = default;

// clang-format off
template <> std::string TransitionPreview::GetNameInArchive() const { return "TransitionPreview"; }
template <> std::string OverlayPreview::GetNameInArchive() const { return "OverlayPreview"; }
template <> std::string EffectPreview::GetNameInArchive() const { return "EffectPreview"; }
template <> std::string ImportPreview::GetNameInArchive() const { return "ImportPreview"; }
template <> std::string FilePreview::GetNameInArchive() const { return "FilePreview"; }
template <> std::string FileTargetPreview::GetNameInArchive() const { return "FileTargetPreview"; }
template <> std::string TransformationEnvelopePreview::GetNameInArchive() const { return "TransformationEnvelopePreview"; }
// clang-format on

template <class T> template <class Archive> void Object<T>::InteractionWithArchive(Archive& archive)
{
    if constexpr (Serialize::IsLogging<Archive>) {
        Serialize::field(archive, "files", files);
        Serialize::field(archive, "duration", duration);
        Serialize::field(archive, "target", target);
        Serialize::field(archive, "composition", composition);
    } else {
        (void)archive;
    }
}

SERIALIZE_TEMPLATE_RECORD_VISITS(template <class T>, Object<T>)

template <>
Serialize::Registrator TransitionPreview::s_registrator("TransitionPreview", new TransitionPreview::Creator);
template <> Serialize::Registrator OverlayPreview::s_registrator("OverlayPreview", new OverlayPreview::Creator);
template <> Serialize::Registrator EffectPreview::s_registrator("EffectPreview", new EffectPreview::Creator);
template <> Serialize::Registrator ImportPreview::s_registrator("ImportPreview", new ImportPreview::Creator);
template <> Serialize::Registrator FilePreview::s_registrator("FilePreview", new FilePreview::Creator);
// Runtime-only previews: written and logged, never read back.
template <> Serialize::Registrator FileTargetPreview::s_registrator(false);
template <> Serialize::Registrator TransformationEnvelopePreview::s_registrator(false);

template class Object<Transition::Object>;
template class Object<Overlay::Preset>;
template class Object<Effect::Object>;
template class Object<Import::Object>;
template class Object<Types::String>;
template class Object<Media::FileTarget>;
template class Object<Animation::TransformationEnvelope>;

} // namespace Preview
