#include "Effect/AutoEnhance.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator AutoEnhance::s_registrator("Effect::AutoEnhance", new AutoEnhance::Creator);

AutoEnhance::AutoEnhance()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_auto_enhance";
}

AutoEnhance::AutoEnhance(AutoEnhance const& other) = default;

AutoEnhance& AutoEnhance::operator=(AutoEnhance const& other) = default;

AutoEnhance::~AutoEnhance() = default;

template <class Archive> void AutoEnhance::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "magicEnhance", magicEnhance);
    Serialize::field(archive, "autoContrast", autoContrast);
    Serialize::field(archive, "autoSaturation", autoSaturation);
    Serialize::field(archive, "autoWhiteBalance", autoWhiteBalance);
}

SERIALIZE_RECORD_DEFINITIONS(AutoEnhance, "Effect::AutoEnhance")

SERIALIZE_INSTANTIATE_BODY(AutoEnhance);

} // namespace Effect
