#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QByteArray;
class QDomDocument;
class QDomElement;

// Edits of an object archive held as a DOM tree that must follow the archive's own conventions:
// object ids, number attributes, arrays and the predeclaration list.
namespace Archive {

// The largest "objectId" in the archive text, at least 1; ids that are not numbers count as 0.
qint64 getMaxObjectId(QByteArray const& document);

// text as a decimal integer, or fallback.
qint64 extractValue(QString const& text, qint64 fallback);
// The real whose "binaryData" text is text, or fallback when fewer than 8 bytes decode.
double extractValue(QString const& text, double fallback);
// The "binaryData" text of value: base64 of its 8 big-endian bytes.
QString serializeValue(double value);

// Removes the items of array whose "Data" matches predicate, renumbers the rest from 1 and lowers
// "size" by the number removed; true when something was removed. Items are renumbered either way.
bool removeItemsFromList(QDomElement& array, std::function<bool(QDomElement&)> const& predicate);
// Removes every predeclaration entry that lists oid.
bool removePredeclare(QDomElement& predeclarations, qint64 oid);
// Appends a predeclaration entry and returns the id it lists: oid when it is 1 or more, else a new id.
// The entry record takes a new id of its own, so maxId grows by one or two.
qint64 addPredeclaration(QDomElement& predeclarations, QDomDocument& document, QString const& typeName, qint64 poid,
    qint64& maxId, qint64 const& oid, QList<qint64> const& refs);

// A new, unattached field element "transform" holding value; only Types::Transform is provided.
template <class T> QDomElement value2element(QDomDocument& document, T const& value, qint64 objectId);

} // namespace Archive

namespace Types {
class Transform;
}

namespace Archive {
template <>
QDomElement value2element<Types::Transform>(QDomDocument& document, Types::Transform const& transform, qint64 objectId);
}
