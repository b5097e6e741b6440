#include "Overlay/Preset.h"

#include "Overlay/FuzzyEqual.h"
#include "Serialize/Archive.h"

namespace Overlay {

Serialize::Registrator Preset::s_registrator("Overlay::Preset", new Preset::Creator);

QString const Preset::mimeType = QStringLiteral("x-application/OverlayPreset-serialized");

Preset::Preset() = default;

Preset::Preset(Preset const& other) = default;

Preset& Preset::operator=(Preset const& other) = default;

Preset::~Preset() = default;

template <class Archive> void Preset::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "scriptId", scriptId);
    Serialize::field(archive, "scriptSpeed", scriptSpeed);
    Serialize::field(archive, "items", items);
    Serialize::field(archive, "tag", tag);
    Serialize::field(archive, "description", description);
}

SERIALIZE_RECORD_DEFINITIONS(Preset, "Overlay::Preset")

bool operator==(Preset const& a, Preset const& b)
{
    if (&a == &b)
        return true;
    return a.items == b.items && a.scriptId == b.scriptId && Details::fuzzyEqual(a.scriptSpeed, b.scriptSpeed);
}

bool operator!=(Preset const& a, Preset const& b)
{
    return !(a == b);
}

SERIALIZE_INSTANTIATE_BODY(Preset);

} // namespace Overlay
