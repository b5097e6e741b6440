#include "Types/Pen.h"

#include "Serialize/Archive.h"

#include <QBrush>
#include <QColor>
#include <QPen>

namespace Types {

Serialize::Registrator Pen::s_registrator("Types::Pen", new Pen::Creator);

Pen::Pen() = default;

Pen::Pen(Pen const& other) = default;

Pen& Pen::operator=(Pen const& other) = default;

Pen::~Pen() = default;

Pen Pen::fromQPen(QPen const& pen)
{
    Pen result;
    result.color = pen.color().rgba();
    result.width = pen.width();
    result.enabled = pen.brush().style() != Qt::NoBrush;
    return result;
}

QPen Pen::toQPen() const
{
    QBrush const brush = enabled ? QBrush(QColor::fromRgba(color), Qt::SolidPattern) : QBrush(Qt::NoBrush);
    return QPen(brush, width, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

template <class Archive> void Pen::InteractionWithArchive(Archive& archive)
{
    Serialize::field(archive, "color", color);
    Serialize::field(archive, "width", width);
    Serialize::field(archive, "enabled", enabled);
}

SERIALIZE_RECORD_DEFINITIONS(Pen, "Types::Pen")

SERIALIZE_INSTANTIATE_BODY(Pen);

} // namespace Types
