#include "Project/TransformUpgrade.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QMap>
#include <QSet>

namespace Project {

using namespace Dom;

TransformUpgrade::TransformUpgrade(QString type)
    : m_type(std::move(type))
{ }

TransformUpgrade::~TransformUpgrade() = default;

void TransformUpgrade::adapt(QDomDocument& document)
{
    if (!m_scan.read(document, {m_type}))
        return;
    QSet<qint64> ids;
    for (QDomElement const& effect : m_scan.objects)
        ids.insert(intValue(effect, QStringLiteral("objectId")));
    QMap<qint64, QDomElement> declarations;
    for (QDomElement const& item : allInside(m_scan.predeclarations, QStringLiteral("Item"))) {
        qint64 const oid
            = intValue(item.firstChildElement(QStringLiteral("Data")).firstChildElement(QStringLiteral("oid")));
        if (ids.contains(oid))
            declarations.insert(oid, item);
    }
    for (QDomElement& effect : m_scan.objects) {
        qint64 const effectId = intValue(effect, QStringLiteral("objectId"));
        Types::Transform const transform = takeTransform(effect);
        qint64 const transformId = Archive::addPredeclaration(
            m_scan.predeclarations, document, QStringLiteral("Types::Transform"), effectId, m_scan.lastId, -1, {});
        listTransform(declarations.value(effectId), transformId, document);
        effect.appendChild(Archive::value2element<Types::Transform>(document, transform, transformId));
    }
}

} // namespace Project
