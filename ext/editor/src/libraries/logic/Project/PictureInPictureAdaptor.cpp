#include "Project/PictureInPictureAdaptor.h"

#include "Project/DomUtils.h"
#include "Types/Transform.h"

namespace Project {

using namespace Dom;

PictureInPictureAdaptor::PictureInPictureAdaptor()
    : TransformUpgrade(QStringLiteral("Effect::PictureInPicture"))
{ }

Types::Transform PictureInPictureAdaptor::takeTransform(QDomElement& effect)
{
    QDomElement const offsetX = effect.firstChildElement(QStringLiteral("offsetX"));
    QDomElement const offsetY = effect.firstChildElement(QStringLiteral("offsetY"));
    QDomElement const scaleX = effect.firstChildElement(QStringLiteral("scaleX"));
    QDomElement const scaleY = effect.firstChildElement(QStringLiteral("scaleY"));
    QDomElement const fadeIn = effect.firstChildElement(QStringLiteral("fadeInTime"));
    QDomElement const fadeOut = effect.firstChildElement(QStringLiteral("fadeOutTime"));
    double const ox = realValue(offsetX);
    double const oy = realValue(offsetY);
    double const sx = realValue(scaleX);
    double const sy = realValue(scaleY);
    for (QDomElement const& field : {offsetX, offsetY, scaleX, scaleY, fadeIn, fadeOut})
        effect.removeChild(field);

    // Scale, then move the picture's corner from the old offset measured from the frame's corner.
    Types::Transform matrix;
    matrix.m11 = sx;
    matrix.m22 = sy;
    matrix.m31 = ox - 0.5 + sx * 0.5;
    matrix.m32 = oy - 0.5 + sy * 0.5;
    return matrix;
}

// The old effect held nothing: the transform is its one reference.
void PictureInPictureAdaptor::listTransform(QDomElement const& declaration, qint64 transformId, QDomDocument& document)
{
    QDomElement refs = declaration.firstChildElement(QStringLiteral("Data")).firstChildElement(QStringLiteral("refs"));
    refs.setAttribute(QStringLiteral("size"), QStringLiteral("1"));
    refs.appendChild(makeItem(document, 1,
        makeValue(document, QStringLiteral("Data"), QStringLiteral("ObjectRef"), QString::number(transformId))));
}

} // namespace Project
