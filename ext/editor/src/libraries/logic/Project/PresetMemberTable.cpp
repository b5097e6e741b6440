#include "Project/PresetMemberTable.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"

namespace Project {

using namespace Dom;

void PresetMemberTable::add(
    QString const& type, QString const& tag, QString const& member, QString const& valueType, QString const& value)
{
    m_table[type][tag].append(
        Member {member, {qMakePair(QStringLiteral("type"), valueType), qMakePair(QStringLiteral("value"), value)}});
}

bool PresetMemberTable::parse(QDomDocument& document)
{
    QDomElement archive;
    if (!findArchive(document, archive))
        return false;
    for (QDomElement const& object : allInside(archive, QStringLiteral("RootObject"))) {
        QString const type = object.attribute(QStringLiteral("type"));
        auto const presets = m_table.constFind(type);
        if (presets == m_table.constEnd())
            continue;
        // The tag lives in the common base part, for video effects one base level further down.
        QString const tag = firstInside(firstInside(object, QStringLiteral("BaseOfObject")), QStringLiteral("tag"))
                                .attribute(QStringLiteral("value"));
        if (presets->contains(tag))
            m_found[type][tag].append(object);
    }
    return true;
}

void PresetMemberTable::adapt(QDomDocument& document)
{
    if (!parse(document))
        return;
    for (auto type = m_found.begin(); type != m_found.end(); ++type) {
        for (auto tag = type->begin(); tag != type->end(); ++tag) {
            QList<Member> const& members = m_table[type.key()][tag.key()];
            for (QDomElement& object : tag.value()) {
                for (Member const& member : members) {
                    QDomElement field = document.createElement(member.name);
                    for (auto const& attribute : member.attributes)
                        field.setAttribute(attribute.first, attribute.second);
                    if (field.attribute(QStringLiteral("type")) == QLatin1String("double")) {
                        double const value = field.attribute(QStringLiteral("value")).toDouble();
                        field.setAttribute(QStringLiteral("binaryData"), Archive::serializeValue(value));
                    }
                    QDomElement const existing = object.firstChildElement(member.name);
                    if (existing.isNull())
                        object.appendChild(field);
                    else
                        object.replaceChild(field, existing);
                }
            }
        }
    }
}

} // namespace Project
