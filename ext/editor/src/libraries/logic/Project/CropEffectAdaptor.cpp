#include "Project/CropEffectAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QMap>
#include <QSet>
#include <QTransform>

namespace Project {

using namespace Dom;

class CropEffectAdaptor::Impl
{
public:
    bool parse(QDomDocument& document)
    {
        if (!findArchive(document, archive))
            return false;
        for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
            QString const type = object.attribute(QStringLiteral("type"));
            if (type == QLatin1String("Predeclarator"))
                predeclarations = firstInside(object, QStringLiteral("predeclarations"));
            else if (type == QLatin1String("Effect::Crop"))
                crops.append(object);
        }
        QSet<qint64> ids;
        for (QDomElement const& crop : crops)
            ids.insert(intValue(crop, QStringLiteral("objectId")));
        for (QDomElement const& item : allInside(predeclarations, QStringLiteral("Item"))) {
            qint64 const oid
                = intValue(item.firstChildElement(QStringLiteral("Data")).firstChildElement(QStringLiteral("oid")));
            if (ids.contains(oid))
                declarations.insert(oid, item);
        }
        return takeMaxObjectId(document, lastId);
    }

    void adapt(QDomDocument& document)
    {
        if (!parse(document))
            return;
        for (QDomElement& crop : crops)
            transform(crop, document);
    }

    void transform(QDomElement crop, QDomDocument& document)
    {
        qint64 const cropId = intValue(crop, QStringLiteral("objectId"));
        QDomElement const rect = crop.firstChildElement(QStringLiteral("rect"));
        double const top = realValue(rect.firstChildElement(QStringLiteral("top")));
        double const bottom = realValue(rect.firstChildElement(QStringLiteral("bottom")));
        double const left = realValue(rect.firstChildElement(QStringLiteral("left")));
        double const right = realValue(rect.firstChildElement(QStringLiteral("right")));
        qint64 const rectId = intValue(rect, QStringLiteral("objectId"));
        crop.removeChild(rect);
        Archive::removePredeclare(predeclarations, rectId);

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
        Types::Transform const value = Types::Transform::fromQTransform(inverse);

        qint64 const transformId = Archive::addPredeclaration(
            predeclarations, document, QStringLiteral("Types::Transform"), cropId, lastId, -1, {});
        adaptPredeclaration(cropId, transformId, document);
        crop.appendChild(Archive::value2element<Types::Transform>(document, value, transformId));
    }

    void adaptPredeclaration(qint64 cropId, qint64 transformId, QDomDocument&)
    {
        // The crop's first held object was the rectangle; it now is the transform.
        auto const found = declarations.constFind(cropId);
        if (found == declarations.constEnd())
            return;
        found.value()
            .firstChildElement(QStringLiteral("Data"))
            .firstChildElement(QStringLiteral("refs"))
            .firstChildElement(QStringLiteral("Item"))
            .firstChildElement(QStringLiteral("Data"))
            .setAttribute(QStringLiteral("value"), QString::number(transformId));
    }

    QList<QDomElement> crops;
    QMap<qint64, QDomElement> declarations;
    QDomElement predeclarations;
    QDomElement archive;
    qint64 lastId = 0;
};

CropEffectAdaptor::CropEffectAdaptor()
    : d(std::make_unique<Impl>())
{ }

CropEffectAdaptor::~CropEffectAdaptor() = default;

void CropEffectAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
