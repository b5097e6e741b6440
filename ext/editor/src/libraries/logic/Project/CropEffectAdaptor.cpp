#include "Project/CropEffectAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QTransform>

namespace Project {

using namespace Dom;

CropEffectAdaptor::CropEffectAdaptor()
    : TransformUpgrade(QStringLiteral("Effect::Crop"))
{ }

Types::Transform CropEffectAdaptor::takeTransform(QDomElement& crop)
{
    QDomElement const rect = crop.firstChildElement(QStringLiteral("rect"));
    double const top = realValue(rect.firstChildElement(QStringLiteral("top")));
    double const bottom = realValue(rect.firstChildElement(QStringLiteral("bottom")));
    double const left = realValue(rect.firstChildElement(QStringLiteral("left")));
    double const right = realValue(rect.firstChildElement(QStringLiteral("right")));
    qint64 const rectId = intValue(rect, QStringLiteral("objectId"));
    crop.removeChild(rect);
    Archive::removePredeclare(m_scan.predeclarations, rectId);

    // The frame in centred coordinates is mapped onto the crop rectangle; the effect stores the
    // inverse, which maps the rectangle onto the whole frame.
    double const w = right - left;
    double const h = bottom - top;
    QTransform const forward
        = QTransform::fromScale(w, h) * QTransform::fromTranslate(w / 2 + left - 0.5, h / 2 + top - 0.5);
    bool invertible = false;
    QTransform inverse = forward.inverted(&invertible);
    if (!invertible)
        inverse = QTransform();
    return Types::Transform::fromQTransform(inverse);
}

void CropEffectAdaptor::listTransform(QDomElement const& declaration, qint64 transformId, QDomDocument&)
{
    // The crop's first held object was the rectangle; it now is the transform.
    declaration.firstChildElement(QStringLiteral("Data"))
        .firstChildElement(QStringLiteral("refs"))
        .firstChildElement(QStringLiteral("Item"))
        .firstChildElement(QStringLiteral("Data"))
        .setAttribute(QStringLiteral("value"), QString::number(transformId));
}

} // namespace Project
