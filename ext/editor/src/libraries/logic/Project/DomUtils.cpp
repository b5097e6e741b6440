#include "Project/DomUtils.h"

#include "Project/ArchiveUtils.h"

#include <glog/logging.h>

#include <limits>

namespace Project::Dom {

bool findArchive(QDomDocument& document, QDomElement& archive, bool logMissing)
{
    QDomNodeList const found = document.elementsByTagName(QStringLiteral("Archive"));
    if (found.count() != 1) {
        if (logMissing)
            LOG(ERROR) << "<Archive> element not found";
        return false;
    }
    archive = found.item(0).toElement();
    return true;
}

namespace {
// Walks the elements below parent in document order until visit returns false.
template <class Visit> void walk(QDomElement const& parent, Visit visit)
{
    if (parent.isNull())
        return;
    QDomElement element = parent.firstChildElement();
    while (!element.isNull()) {
        if (!visit(element))
            return;
        QDomElement next = element.firstChildElement();
        // Without children, go on with the next sibling of the nearest element that has one.
        while (next.isNull()) {
            next = element.nextSiblingElement();
            if (!next.isNull())
                break;
            QDomNode const up = element.parentNode();
            if (up == parent || up.isNull())
                return;
            element = up.toElement();
        }
        element = next;
    }
}
} // namespace

QDomElement firstInside(QDomElement const& parent, QString const& name)
{
    QDomElement found;
    walk(parent, [&](QDomElement const& element) {
        if (element.tagName() != name)
            return true;
        found = element;
        return false;
    });
    return found;
}

QList<QDomElement> allInside(QDomElement const& parent, QString const& name)
{
    // Qt's own search runs on its private nodes, much faster than a walk through handles.
    QList<QDomElement> found;
    if (parent.isNull())
        return found;
    QDomNodeList const list = parent.elementsByTagName(name);
    int const count = list.count();
    found.reserve(count);
    for (int i = 0; i < count; ++i)
        found.append(list.item(i).toElement());
    return found;
}

QList<QDomElement> childElements(QDomElement const& parent, QString const& name)
{
    QList<QDomElement> found;
    for (QDomElement child = parent.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name))
        found.append(child);
    return found;
}

QList<QDomElement> childElements(QDomElement const& parent)
{
    QList<QDomElement> found;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        found.append(child);
    return found;
}

qint64 intValue(QDomElement const& element, QString const& attribute)
{
    return Archive::extractValue(element.attribute(attribute), qint64(0));
}

double realValue(QDomElement const& element)
{
    return Archive::extractValue(element.attribute(QStringLiteral("binaryData")), 0.0);
}

QDomElement makeObject(QDomDocument& document, QString const& name, QString const& type, QString const& objectId)
{
    QDomElement element = document.createElement(name);
    element.setAttribute(QStringLiteral("type"), type);
    element.setAttribute(QStringLiteral("objectId"), objectId);
    return element;
}

QDomElement makeValue(QDomDocument& document, QString const& name, QString const& type, QString const& value)
{
    QDomElement element = document.createElement(name);
    element.setAttribute(QStringLiteral("type"), type);
    element.setAttribute(QStringLiteral("value"), value);
    return element;
}

QDomElement makeReal(QDomDocument& document, QString const& name, double value, char format, int precision)
{
    QDomElement element
        = makeValue(document, name, QStringLiteral("double"), QString::number(value, format, precision));
    element.setAttribute(QStringLiteral("binaryData"), Archive::serializeValue(value));
    return element;
}

QDomElement makeItem(QDomDocument& document, qint64 index, QDomElement const& data)
{
    QDomElement item = document.createElement(QStringLiteral("Item"));
    item.setAttribute(QStringLiteral("type"), QStringLiteral("Item"));
    item.setAttribute(QStringLiteral("index"), QString::number(index));
    item.appendChild(data);
    return item;
}

void appendObjectRef(QDomDocument& document, QDomElement& array, qint64 id)
{
    qint64 const size = intValue(array, QStringLiteral("size"));
    array.setAttribute(QStringLiteral("size"), QString::number(size + 1));
    array.appendChild(makeItem(document, size + 1,
        makeValue(document, QStringLiteral("Data"), QStringLiteral("ObjectRef"), QString::number(id))));
}

QDomElement makeEffectBase(QDomDocument& document, QString const& baseType, QString const& objectId, QString const& id,
    QString const& tag, QString const& uniqueId)
{
    QDomElement kind = makeObject(document, QStringLiteral("BaseOfObject"), baseType, objectId);
    QDomElement base = makeObject(document, QStringLiteral("BaseOfObject"), QStringLiteral("Effect::Object"), objectId);
    base.appendChild(makeValue(document, QStringLiteral("id"), QStringLiteral("uint32_t"), id));
    base.appendChild(makeValue(document, QStringLiteral("tag"), QStringLiteral("String"), tag));
    base.appendChild(makeValue(document, QStringLiteral("uniqueId"), QStringLiteral("uint32_t"), uniqueId));
    base.appendChild(makeValue(document, QStringLiteral("description"), QStringLiteral("String"), QString()));
    kind.appendChild(base);
    return kind;
}

bool takeMaxObjectId(QDomDocument const& document, qint64& maxId)
{
    // Serialising a large tree and querying its text costs far more than this walk, once per step.
    qint64 found = 1;
    QString const idAttribute = QStringLiteral("objectId");
    // A missing attribute reads as empty text, which counts as 0 like any other non-number.
    auto consider = [&](QDomElement const& element) {
        found = qMax(found, Archive::extractValue(element.attribute(idAttribute), qint64(0)));
        return true;
    };
    QDomElement const root = document.documentElement();
    consider(root);
    walk(root, consider);
    // No step adds anywhere near this many objects; a larger id would make new ids overflow.
    qint64 const limit = std::numeric_limits<qint64>::max() - (qint64(1) << 40);
    if (found > limit) {
        LOG(ERROR) << "Object id " << found << " is too large to add objects to the archive";
        return false;
    }
    maxId = found;
    return true;
}

} // namespace Project::Dom
