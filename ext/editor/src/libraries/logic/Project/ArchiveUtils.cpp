#include "Project/ArchiveUtils.h"

#include "Types/Transform.h"
#include "XQuery/XQuery.h"

#include <QByteArray>
#include <QDataStream>
#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

namespace Archive {

namespace {
QString const kItem = QStringLiteral("Item");
QString const kData = QStringLiteral("Data");
QString const kType = QStringLiteral("type");
QString const kValue = QStringLiteral("value");
QString const kSize = QStringLiteral("size");
QString const kIndex = QStringLiteral("index");

QDomElement makeValue(QDomDocument& document, QString const& name, QString const& type, QString const& value)
{
    QDomElement element = document.createElement(name);
    element.setAttribute(kType, type);
    element.setAttribute(kValue, value);
    return element;
}
} // namespace

qint64 getMaxObjectId(QByteArray const& document)
{
    qint64 maximum = 1;
    QStringList results;
    if (!XQuery::evaluate(
            document, QStringLiteral("for $node in //*[@objectId] return string(data($node/@objectId))"), results))
        return maximum;
    for (QString const& result : results)
        maximum = qMax(maximum, extractValue(result, qint64(0)));
    return maximum;
}

qint64 extractValue(QString const& text, qint64 fallback)
{
    bool ok = false;
    qint64 const value = text.toLongLong(&ok, 10);
    return ok ? value : fallback;
}

double extractValue(QString const& text, double fallback)
{
    QByteArray const bytes = QByteArray::fromBase64(text.toUtf8());
    if (bytes.size() < 8)
        return fallback;
    QDataStream stream(bytes);
    stream.setVersion(QDataStream::Qt_5_6);
    stream.setByteOrder(QDataStream::BigEndian);
    double value = fallback;
    stream >> value;
    return value;
}

QString serializeValue(double value)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(QDataStream::Qt_5_6);
        stream.setByteOrder(QDataStream::BigEndian);
        stream << value;
    }
    return QString::fromLatin1(bytes.toBase64());
}

bool removeItemsFromList(QDomElement& array, std::function<bool(QDomElement&)> const& predicate)
{
    qint64 const size = extractValue(array.attribute(kSize), qint64(0));
    QList<QDomElement> removal;
    qint64 index = 1;
    for (QDomElement item = array.firstChildElement(kItem); !item.isNull(); item = item.nextSiblingElement(kItem)) {
        QDomElement data = item.firstChildElement(kData);
        if (predicate(data))
            removal.append(item);
        else
            item.setAttribute(kIndex, QString::number(index++));
    }
    if (removal.isEmpty())
        return false;
    for (QDomElement& item : removal)
        array.removeChild(item);
    array.setAttribute(kSize, QString::number(size - removal.size()));
    return true;
}

bool removePredeclare(QDomElement& predeclarations, qint64 oid)
{
    return removeItemsFromList(predeclarations, [oid](QDomElement& data) {
        return extractValue(data.firstChildElement(QStringLiteral("oid")).attribute(kValue), qint64(0)) == oid;
    });
}

qint64 addPredeclaration(QDomElement& predeclarations, QDomDocument& document, QString const& typeName, qint64 poid,
    qint64& maxId, qint64 const& oid, QList<qint64> const& refs)
{
    qint64 const listed = oid >= 1 ? oid : ++maxId;
    qint64 const size = extractValue(predeclarations.attribute(kSize), qint64(0));
    predeclarations.setAttribute(kSize, QString::number(size + 1));

    QDomElement item = document.createElement(kItem);
    item.setAttribute(kType, kItem);
    item.setAttribute(kIndex, QString::number(size + 1));

    QDomElement data = document.createElement(kData);
    data.setAttribute(kType, QStringLiteral("Predeclare"));
    data.setAttribute(QStringLiteral("objectId"), QString::number(++maxId));
    data.appendChild(makeValue(document, QStringLiteral("typeName"), QStringLiteral("String"), typeName));
    data.appendChild(makeValue(document, QStringLiteral("oid"), QStringLiteral("ObjectRef"), QString::number(listed)));
    data.appendChild(makeValue(document, QStringLiteral("poid"), QStringLiteral("ObjectRef"), QString::number(poid)));

    QDomElement refList = document.createElement(QStringLiteral("refs"));
    refList.setAttribute(kType, QStringLiteral("Array"));
    refList.setAttribute(kSize, QString::number(refs.size()));
    int refIndex = 0;
    for (qint64 const ref : refs) {
        QDomElement refItem = document.createElement(kItem);
        refItem.setAttribute(kType, kItem);
        refItem.setAttribute(kIndex, QString::number(++refIndex));
        QDomElement refData = document.createElement(kData);
        refData.setAttribute(kType, QStringLiteral("ObjectRef"));
        refData.setAttribute(kValue, QString::number(ref));
        refItem.appendChild(refData);
        refList.appendChild(refItem);
    }
    data.appendChild(refList);

    item.appendChild(data);
    predeclarations.appendChild(item);
    return listed;
}

template <>
QDomElement value2element<Types::Transform>(QDomDocument& document, Types::Transform const& transform, qint64 objectId)
{
    QDomElement element = document.createElement(QStringLiteral("transform"));
    element.setAttribute(kType, QStringLiteral("Types::Transform"));
    element.setAttribute(QStringLiteral("objectId"), QString::number(objectId));
    std::pair<char const*, double> const entries[] = {{"m11", transform.m11}, {"m12", transform.m12},
        {"m13", transform.m13}, {"m21", transform.m21}, {"m22", transform.m22}, {"m23", transform.m23},
        {"m31", transform.m31}, {"m32", transform.m32}, {"m33", transform.m33}};
    for (auto const& entry : entries) {
        // A negative zero would read "-0.0000" for no reason.
        double const number = entry.second + 0.0;
        QDomElement child = document.createElement(QString::fromLatin1(entry.first));
        child.setAttribute(kType, QStringLiteral("double"));
        child.setAttribute(kValue, QString::number(number, 'f', 4));
        child.setAttribute(QStringLiteral("binaryData"), serializeValue(number));
        element.appendChild(child);
    }
    return element;
}

} // namespace Archive
