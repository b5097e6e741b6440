#include "Types/Rect.h"

#include "Serialize/Archive.h"

#include <QtGlobal>

namespace Types {

Serialize::Registrator Rect::s_registrator("Types::Rect", new Rect::Creator);

Rect::Rect() = default;

Rect::Rect(Rect const& other) = default;

Rect& Rect::operator=(Rect const& other) = default;

Rect::~Rect() = default;

template <class Archive> void Rect::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "top", top);
    Serialize::field(archive, "left", left);
    Serialize::field(archive, "bottom", bottom);
    Serialize::field(archive, "right", right);
}

SERIALIZE_RECORD_DEFINITIONS(Rect, "Types::Rect")

SERIALIZE_INSTANTIATE_BODY(Rect);

namespace {
bool fuzzyEqual(double a, double b)
{
    return (qFuzzyIsNull(a) && qFuzzyIsNull(b)) || qFuzzyCompare(a, b);
}
} // namespace

bool operator==(Rect const& a, Rect const& b)
{
    if (&a == &b)
        return true;
    return fuzzyEqual(a.left, b.left) && fuzzyEqual(a.top, b.top) && fuzzyEqual(a.right, b.right)
        && fuzzyEqual(a.bottom, b.bottom);
}

bool operator!=(Rect const& a, Rect const& b)
{
    return !(a == b);
}

} // namespace Types
