#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

namespace Project {

// What most upgrade steps look up before they edit an archive: its element, its predeclaration
// list (that of the last "Predeclarator" object), the root objects of the types the step edits and
// the largest object id in use.
struct ArchiveScan
{
    // Fills the scan from `document`; false, after an error line, unless there is exactly one
    // archive, or when `takeIds` and the ids are too large to add objects.
    bool read(QDomDocument& document, QStringList const& types, bool takeIds = true);

    // The objects of `type`, in document order.
    QList<QDomElement> ofType(QString const& type) const;

    // A new root object of `type` under a new id, appended to the archive and predeclared for the
    // caller to fill.
    QDomElement addObject(QDomDocument& document, QString const& type);

    QDomElement archive;
    QDomElement predeclarations;
    // Root objects of the types asked for, in document order.
    QList<QDomElement> objects;
    qint64 lastId = 0;
};

} // namespace Project
