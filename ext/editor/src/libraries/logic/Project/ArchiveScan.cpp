#include "Project/ArchiveScan.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

bool ArchiveScan::read(QDomDocument& document, QStringList const& types, bool takeIds)
{
    *this = ArchiveScan();
    if (!findArchive(document, archive))
        return false;
    for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
        QString const type = object.attribute(QStringLiteral("type"));
        if (type == QLatin1String("Predeclarator"))
            predeclarations = firstInside(object, QStringLiteral("predeclarations"));
        else if (types.contains(type))
            objects.append(object);
    }
    return !takeIds || takeMaxObjectId(document, lastId);
}

QList<QDomElement> ArchiveScan::ofType(QString const& type) const
{
    QList<QDomElement> found;
    for (QDomElement const& object : objects) {
        if (object.attribute(QStringLiteral("type")) == type)
            found.append(object);
    }
    return found;
}

QDomElement ArchiveScan::addObject(QDomDocument& document, QString const& type)
{
    qint64 const id = ++lastId;
    QDomElement object = makeObject(document, QStringLiteral("RootObject"), type, QString::number(id));
    archive.appendChild(object);
    Archive::addPredeclaration(predeclarations, document, type, 0, lastId, id, {});
    return object;
}

} // namespace Project
