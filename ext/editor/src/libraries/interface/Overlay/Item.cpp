#include "Overlay/Item.h"

#include "Overlay/FuzzyEqual.h"
#include "Serialize/Archive.h"

#include <QTransform>

namespace Overlay {

Serialize::Registrator Item::s_registrator("Overlay::Item", new Item::Creator);

Item::Item() = default;

Item::Item(Item const& other) = default;

Item& Item::operator=(Item const& other) = default;

Item::~Item() = default;

template <class Archive> void Item::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "text", text);
    Serialize::field(archive, "transform", transform);
    Serialize::field(archive, "scriptRole", scriptRole);
    Serialize::field(archive, "editTime", editTime);
    Serialize::field(archive, "outline", outline);
    Serialize::field(archive, "editable", editable);
    Serialize::field(archive, "features", features);
    Serialize::field(archive, "textWidth", textWidth);
    Serialize::field(archive, "arcRadius", arcRadius);
}

SERIALIZE_RECORD_DEFINITIONS(Item, "Overlay::Item")

bool operator==(Item const& a, Item const& b)
{
    if (&a == &b)
        return true;
    return a.type == b.type && a.text == b.text && a.transform.toQTransform() == b.transform.toQTransform()
        && a.scriptRole == b.scriptRole && a.editTime == b.editTime && a.outline.color == b.outline.color
        && a.outline.width == b.outline.width && a.outline.enabled == b.outline.enabled
        && Details::fuzzyEqual(a.textWidth, b.textWidth) && Details::fuzzyEqual(a.arcRadius, b.arcRadius);
}

bool operator!=(Item const& a, Item const& b)
{
    return !(a == b);
}

SERIALIZE_INSTANTIATE_BODY(Item);

} // namespace Overlay
