#pragma once

#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>

// Small DOM helpers shared by the upgrade steps. "Inside" means at any depth below, not the element
// itself; everything is in document order.
namespace Project::Dom {

// The one element named "Archive". Unless there is exactly one, returns false and, when asked,
// logs "<Archive> element not found".
bool findArchive(QDomDocument& document, QDomElement& archive, bool logMissing = true);

QDomElement firstInside(QDomElement const& parent, QString const& name);
QList<QDomElement> allInside(QDomElement const& parent, QString const& name);
QList<QDomElement> childElements(QDomElement const& parent, QString const& name);
QList<QDomElement> childElements(QDomElement const& parent);

// An attribute ("value" unless told) as a decimal integer, 0 when missing or not a number.
qint64 intValue(QDomElement const& element, QString const& attribute = QStringLiteral("value"));
// The real in the "binaryData" attribute, 0 when missing.
double realValue(QDomElement const& element);

// A new object element: name with "type" and "objectId".
QDomElement makeObject(QDomDocument& document, QString const& name, QString const& type, QString const& objectId);
// A new value element: name with "type" and "value".
QDomElement makeValue(QDomDocument& document, QString const& name, QString const& type, QString const& value);
// A new real element: "type" "double", "value" as printed by format and precision, and "binaryData".
QDomElement makeReal(QDomDocument& document, QString const& name, double value, char format = 'g', int precision = 6);
// A new "Item" of an array with the given index, holding one "Data" element that the caller fills.
QDomElement makeItem(QDomDocument& document, qint64 index, QDomElement const& data);
// Appends a reference to the object `id` as the last item of `array`, whose "size" grows by one.
void appendObjectRef(QDomDocument& document, QDomElement& array, qint64 id);
// The bases of an effect object: the base of its kind (baseType, "Effect::VideoEffect" or
// "Effect::AudioFilter") holding "Effect::Object" with the effect's catalogue id, tag and unique id
// and no description.
QDomElement makeEffectBase(QDomDocument& document, QString const& baseType, QString const& objectId, QString const& id,
    QString const& tag, QString const& uniqueId);

// Sets maxId to the largest object id of the tree as it stands: what Archive::getMaxObjectId gives
// for the tree's text, found by walking the tree instead of serialising and querying it. False,
// after an error line, when the ids are so large that new ones could overflow.
bool takeMaxObjectId(QDomDocument const& document, qint64& maxId);

} // namespace Project::Dom
