#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace Project {

// Member values that objects of a type get when their base part's "tag" names a listed preset. The
// preset-settings and pop-art steps differ only in their tables.
class PresetMemberTable
{
public:
    struct Member
    {
        QString name;
        QList<QPair<QString, QString>> attributes; // in the order they are set
    };

    void add(
        QString const& type, QString const& tag, QString const& member, QString const& valueType, QString const& value);

    // Collects the listed objects; false when the document has no single archive element.
    bool parse(QDomDocument& document);
    // Replaces each listed member that is a direct child of its object, or appends it.
    void adapt(QDomDocument& document);

private:
    QMap<QString, QMap<QString, QList<Member>>> m_table;
    QMap<QString, QMap<QString, QList<QDomElement>>> m_found;
};

} // namespace Project
