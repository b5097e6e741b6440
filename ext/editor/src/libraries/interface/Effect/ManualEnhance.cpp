#include "Effect/ManualEnhance.h"

#include "Serialize/Archive.h"

namespace Effect {

Serialize::Registrator ManualEnhance::s_registrator("Effect::ManualEnhance", new ManualEnhance::Creator);

ManualEnhance::ManualEnhance()
{
    id = TYPE_ID;
    uniqueId = UNIQUE_ID;
    tag = "effect_manual_enhance";
}

ManualEnhance::ManualEnhance(ManualEnhance const& other) = default;

ManualEnhance& ManualEnhance::operator=(ManualEnhance const& other) = default;

ManualEnhance::~ManualEnhance() = default;

template <class Archive> void ManualEnhance::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "gamma", gamma);
    Serialize::field(archive, "highlights", highlights);
    Serialize::field(archive, "shadows", shadows);
    Serialize::field(archive, "brightness", brightness);
    Serialize::field(archive, "contrast", contrast);
    Serialize::field(archive, "saturation", saturation);
    Serialize::field(archive, "hue", hue);
    Serialize::field(archive, "temperature", temperature);
    Serialize::field(archive, "tint", tint);
}

SERIALIZE_RECORD_DEFINITIONS(ManualEnhance, "Effect::ManualEnhance")

SERIALIZE_INSTANTIATE_BODY(ManualEnhance);

} // namespace Effect
