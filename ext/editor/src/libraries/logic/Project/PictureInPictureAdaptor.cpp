#include "Project/PictureInPictureAdaptor.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QMap>
#include <QSet>

namespace Project {

using namespace Dom;

class PictureInPictureAdaptor::Impl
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
            else if (type == QLatin1String("Effect::PictureInPicture"))
                effects.append(object);
        }
        QSet<qint64> ids;
        for (QDomElement const& effect : effects)
            ids.insert(intValue(effect, QStringLiteral("objectId")));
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
        for (QDomElement& effect : effects)
            transform(effect, document);
    }

    void transform(QDomElement effect, QDomDocument& document)
    {
        qint64 const effectId = intValue(effect, QStringLiteral("objectId"));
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

        qint64 const transformId = Archive::addPredeclaration(
            predeclarations, document, QStringLiteral("Types::Transform"), effectId, lastId, -1, {});
        adaptPredeclaration(effectId, transformId, document);
        effect.appendChild(Archive::value2element<Types::Transform>(document, matrix, transformId));
    }

    void adaptPredeclaration(qint64 effectId, qint64 transformId, QDomDocument& document)
    {
        QDomElement refs = declarations[effectId]
                               .firstChildElement(QStringLiteral("Data"))
                               .firstChildElement(QStringLiteral("refs"));
        refs.setAttribute(QStringLiteral("size"), QStringLiteral("1"));
        refs.appendChild(makeItem(document, 1,
            makeValue(document, QStringLiteral("Data"), QStringLiteral("ObjectRef"), QString::number(transformId))));
    }

    QList<QDomElement> effects;
    QMap<qint64, QDomElement> declarations;
    QDomElement predeclarations;
    QDomElement archive;
    qint64 lastId = 0;
};

PictureInPictureAdaptor::PictureInPictureAdaptor()
    : d(std::make_unique<Impl>())
{ }

PictureInPictureAdaptor::~PictureInPictureAdaptor() = default;

void PictureInPictureAdaptor::adapt(QDomDocument& document)
{
    d->adapt(document);
}

} // namespace Project
