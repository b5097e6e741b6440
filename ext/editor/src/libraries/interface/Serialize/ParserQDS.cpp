#include "Serialize/ParserQDS.h"

#include "Serialize/IContentExtractor.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/XmlArchive.h"
#include "Serialize/XmlStringHolder.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QBuffer>
#include <QByteArray>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <utility>

namespace {
XmlStringHolder const& names()
{
    return XmlStringHolder::instance();
}
} // namespace

// --- interner ---

int ParserQDS::Interner::intern(QStringRef text)
{
    uint const hash = qHash(text);
    auto const range = m_byHash.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        if (m_strings[it->second] == text)
            return it->second;
    }
    int const id = static_cast<int>(m_strings.size());
    m_strings.push_back(text.toString());
    m_byHash.emplace(hash, id);
    return id;
}

int ParserQDS::Interner::find(QString const& text) const
{
    auto const range = m_byHash.equal_range(qHash(text));
    for (auto it = range.first; it != range.second; ++it) {
        if (m_strings[it->second] == text)
            return it->second;
    }
    return kNone;
}

// --- construction ---

ParserQDS::ParserQDS(
    QByteArray const& bytes, Serialize::IContentExtractor& extractor, Serialize::ObjectStorage& storage)
    : m_extractor(extractor)
    , m_storage(storage)
{
    build(bytes);

    XmlStringHolder const& n = names();
    m_rootObject = m_names.find(n.rootObject);
    m_rootRef = m_names.find(n.rootRef);
    m_item = m_names.find(n.item);
    m_typeAttr = m_names.find(n.type);
    m_valueAttr = m_names.find(n.value);
    m_binaryAttr = m_names.find(n.binaryData);
    m_refAttr = m_names.find(n.ref);
    m_objectIdAttr = m_names.find(n.objectId);
    m_sizeAttr = m_names.find(n.size);
    m_isNullAttr = m_names.find(n.isNull);
    m_indexAttr = m_names.find(n.index);

    // The document element is open from the start, its top-level elements visible.
    m_stack.push_back(Frame {0, true});
}

ParserQDS::~ParserQDS()
{
    close();
}

void ParserQDS::build(QByteArray const& bytes)
{
    // Node 0 stands for the document element, even when there is none.
    m_nodes.emplace_back();
    m_nodes.reserve(static_cast<std::size_t>(bytes.size() / 48) + 1);
    m_attrs.reserve(static_cast<std::size_t>(bytes.size() / 48) + 1);

    // Through a device the reader decodes the input piece by piece instead of all at once.
    QBuffer input;
    input.setData(bytes);
    input.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&input);
    // Type texts are interned so that kinds compare as numbers.
    m_typeAttr = m_names.intern(QStringRef(&names().type));

    while (!reader.atEnd() && reader.readNext() != QXmlStreamReader::StartElement) { }
    if (reader.tokenType() != QXmlStreamReader::StartElement)
        return;

    // The document element itself becomes node 0.
    m_nodes[0] = m_nodes[addNode(reader, kNone)];
    m_nodes.pop_back();

    // Elements are linked to their parent only once complete, so whatever a fault cuts off is
    // unreachable and reads as missing.
    std::vector<int> open {0};
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            open.push_back(addNode(reader, open.back()));
            break;
        case QXmlStreamReader::EndElement: {
            int const done = open.back();
            open.pop_back();
            if (open.empty())
                return;
            link(open.back(), done);
            break;
        }
        default:
            break;
        }
    }
}

int ParserQDS::addNode(QXmlStreamReader& reader, int parent)
{
    Node node;
    node.name = m_names.intern(reader.name());
    node.parent = parent;
    node.firstAttr = static_cast<int>(m_attrs.size());
    QXmlStreamAttributes const attributes = reader.attributes();
    for (QXmlStreamAttribute const& attribute : attributes) {
        int const name = m_names.intern(attribute.name());
        if (name == m_typeAttr && node.type == kNone) {
            node.type = m_names.intern(attribute.value());
            continue;
        }
        QStringRef const value = attribute.value();
        m_attrs.push_back(Attr {name, m_values.size(), value.size()});
        m_values.append(value);
    }
    node.attrCount = static_cast<int>(m_attrs.size()) - node.firstAttr;
    m_nodes.push_back(node);
    return static_cast<int>(m_nodes.size()) - 1;
}

void ParserQDS::link(int parent, int child)
{
    Node& p = m_nodes[parent];
    Node& c = m_nodes[child];
    c.prev = p.last;
    c.next = kNone;
    if (p.last != kNone)
        m_nodes[p.last].next = child;
    else
        p.first = child;
    p.last = child;
}

void ParserQDS::unlink(int child)
{
    Node& c = m_nodes[child];
    if (c.parent == kNone)
        return;
    Node& p = m_nodes[c.parent];
    if (c.prev != kNone)
        m_nodes[c.prev].next = c.next;
    else
        p.first = c.next;
    if (c.next != kNone)
        m_nodes[c.next].prev = c.prev;
    else
        p.last = c.prev;
    c.prev = c.next = kNone;
    c.parent = kNone;
}

// --- element search ---

int ParserQDS::typeId(QString const& typeText)
{
    auto const it = m_kindTypes.find(&typeText);
    if (it != m_kindTypes.end())
        return it->second;
    int const id = m_names.find(typeText);
    m_kindTypes.emplace(&typeText, id);
    return id;
}

bool ParserQDS::attribute(int node, int name, QStringRef& text) const
{
    if (name == kNone)
        return false;
    Node const& n = m_nodes[node];
    for (int i = n.firstAttr; i < n.firstAttr + n.attrCount; ++i) {
        Attr const& a = m_attrs[i];
        if (a.name == name) {
            text = QStringRef(&m_values, a.offset, a.length);
            return true;
        }
    }
    return false;
}

Serialize::ObjectId ParserQDS::objectIdOf(int node) const
{
    QStringRef text;
    bool ok = false;
    Serialize::ObjectId const id = attribute(node, m_objectIdAttr, text) ? text.toULongLong(&ok) : 0;
    return ok ? id : 0;
}

int ParserQDS::findChild(int name, int type, QString const* index, Serialize::ObjectId id) const
{
    if (m_stack.empty() || name < 0 || type < 0)
        return kNone;
    Frame const& top = m_stack.back();
    if (!top.childrenVisible)
        return kNone;
    // A body of another record is never taken; one without an id is, unless the record's own follows.
    int withoutId = kNone;
    for (int c = m_nodes[top.node].first; c != kNone; c = m_nodes[c].next) {
        Node const& n = m_nodes[c];
        if (n.name != name || n.type != type)
            continue;
        if (index) {
            QStringRef text;
            if (!attribute(c, m_indexAttr, text) || text != *index)
                continue;
        }
        if (id == 0)
            return c;
        Serialize::ObjectId const own = objectIdOf(c);
        if (own == id)
            return c;
        if (own == 0 && withoutId == kNone)
            withoutId = c;
    }
    return withoutId;
}

void ParserQDS::discardMistyped(int name, int type, Serialize::ObjectId id)
{
    if (m_stack.empty() || name < 0 || !m_stack.back().childrenVisible)
        return;
    // An element of the right name but another kind would never match; drop it. An item that
    // only carries another index stays, so that the items after a gap are still found, and so
    // does the body of another record.
    for (int c = m_nodes[m_stack.back().node].first; c != kNone; c = m_nodes[c].next) {
        if (m_nodes[c].name != name || (type >= 0 && m_nodes[c].type == type))
            continue;
        if (id != 0) {
            Serialize::ObjectId const own = objectIdOf(c);
            if (own != 0 && own != id)
                continue;
        }
        unlink(c);
        return;
    }
}

int ParserQDS::open(int fallbackName, int type, QString const* index, bool forceName, Serialize::ObjectId id)
{
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        return kNone;
    }
    int name = forceName || m_pendingName == kNone ? fallbackName : m_pendingName;
    m_pendingName = kNone;

    int const node = findChild(name, type, index, id);
    if (node == kNone) {
        discardMistyped(name, type, id);
        m_skipDepth = 1;
        return kNone;
    }
    unlink(node);
    m_stack.push_back(Frame {node, false});
    return node;
}

void ParserQDS::close()
{
    if (m_skipDepth > 0) {
        // A key set inside a skipped element must not name the next element after the skip.
        if (--m_skipDepth == 0)
            m_pendingName = kNone;
        return;
    }
    if (!m_stack.empty())
        m_stack.pop_back();
}

// --- values ---

template <class T, class Convert> void ParserQDS::readValue(T& value, Convert convert)
{
    int const node = open(kNone, typeId(XMLHelper::Type2TypeName<T>()));
    if (node != kNone)
        convert(node, value);
    close();
}

namespace {
template <class T, class Parse> void parseInto(QStringRef const& text, T& value, Parse parse)
{
    bool ok = false;
    auto const parsed = parse(text, &ok);
    if (ok)
        value = static_cast<T>(parsed);
}
} // namespace

void ParserQDS::read(bool& value)
{
    readValue(value, [this](int node, bool& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, v, [](QStringRef const& t, bool* ok) { return t.toLongLong(ok) != 0; });
    });
}

void ParserQDS::read(int& value)
{
    readValue(value, [this](int node, int& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, v, [](QStringRef const& t, bool* ok) { return t.toInt(ok); });
    });
}

void ParserQDS::read(unsigned int& value)
{
    readValue(value, [this](int node, unsigned int& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, v, [](QStringRef const& t, bool* ok) { return t.toUInt(ok); });
    });
}

void ParserQDS::read(long long& value)
{
    readValue(value, [this](int node, long long& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, v, [](QStringRef const& t, bool* ok) { return t.toLongLong(ok); });
    });
}

void ParserQDS::read(unsigned long long& value)
{
    readValue(value, [this](int node, unsigned long long& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, v, [](QStringRef const& t, bool* ok) { return t.toULongLong(ok); });
    });
}

void ParserQDS::read(double& value)
{
    // Only the exact bytes count; the printed value is for people.
    readValue(value, [this](int node, double& v) {
        QStringRef text;
        if (attribute(node, m_binaryAttr, text))
            v = XMLHelper::BinaryToDouble(text);
    });
}

void ParserQDS::read(std::string& value)
{
    readValue(value, [this](int node, std::string& v) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            v = text.toUtf8().toStdString();
    });
}

void ParserQDS::read(Types::String const*& value)
{
    readValue(value, [this](int node, Types::String const*& v) {
        v = nullptr;
        QStringRef isNull;
        QStringRef text;
        bool ok = false;
        if (!attribute(node, m_isNullAttr, isNull) || isNull.toInt(&ok) != 0 || !ok)
            return;
        if (!attribute(node, m_valueAttr, text))
            return;
        auto* string = new Types::String(text.toString());
        m_storage.Obtain(string);
        v = string;
    });
}

int ParserQDS::readRef(QString& name, QString const& typeText)
{
    int const node = open(kNone, typeId(typeText));
    if (node != kNone) {
        QStringRef text;
        if (attribute(node, m_refAttr, text))
            name = text.toString();
    }
    close();
    return node;
}

void ParserQDS::read(Types::Image const*& value)
{
    QString name;
    readRef(name, XMLHelper::Type2TypeName<Types::Image const*>());
    Types::Image* image = m_extractor.GetImage(name);
    m_storage.Obtain(image);
    value = image;
}

void ParserQDS::read(Types::Blob const*& value)
{
    QString name;
    readRef(name, XMLHelper::Type2TypeName<Types::Blob const*>());
    Types::Blob* blob = m_extractor.GetBlob(name);
    m_storage.Obtain(blob);
    value = blob;
}

void ParserQDS::read(Serialize::ObjectRef& ref)
{
    int const node = open(m_rootRef, typeId(XMLHelper::Type2TypeName<Serialize::ObjectRef>()));
    if (node != kNone) {
        QStringRef text;
        if (attribute(node, m_valueAttr, text))
            parseInto(text, ref.id, [](QStringRef const& t, bool* ok) { return t.toULongLong(ok); });
    }
    close();
}

// --- structure ---

void ParserQDS::read(Serialize::Name const& name)
{
    m_pendingName = m_keys.get(name.key, [this](char const* key) {
        if (!key || !*key)
            return kNone;
        int const id = m_names.find(QString::fromUtf8(key));
        return id == kNone ? kUnknown : id;
    });
}

void ParserQDS::read(Serialize::BodyId const& id)
{
    m_nextBodyId = id.id;
}

void ParserQDS::read(Serialize::BodyStart const& start)
{
    // Only a top-level body belongs to the announced record; the bodies inside it are found by their key.
    Serialize::ObjectId const id = std::exchange(m_nextBodyId, 0);
    bool const topLevel = m_skipDepth == 0 && m_stack.size() == 1;
    int const node
        = open(m_rootObject, m_names.find(QString::fromUtf8(start.typeName)), nullptr, false, topLevel ? id : 0);
    if (node == kNone)
        return;
    // Without a numeric id the body opens empty: every field reads as missing.
    QStringRef text;
    bool ok = false;
    if (attribute(node, m_objectIdAttr, text))
        text.toULongLong(&ok);
    m_stack.back().childrenVisible = ok;
}

void ParserQDS::read(Serialize::BodyEnd const&)
{
    close();
}

void ParserQDS::read(Serialize::ArrayStart& start)
{
    int const node = open(kNone, typeId(XMLHelper::Type2TypeName<Serialize::ArrayStart>()));
    if (node == kNone)
        return;
    QStringRef text;
    bool ok = false;
    int size = 0;
    if (attribute(node, m_sizeAttr, text))
        size = text.toInt(&ok);
    if (!ok)
        return;

    // "size" comes from outside: never let it ask for more items than the element can hold.
    long long items = 0;
    unsigned long long highestIndex = 0;
    for (int c = m_nodes[node].first; c != kNone; c = m_nodes[c].next) {
        if (m_nodes[c].name != m_item)
            continue;
        ++items;
        QStringRef index;
        bool indexOk = false;
        unsigned long long const value = attribute(c, m_indexAttr, index) ? index.toULongLong(&indexOk) : 0;
        if (indexOk)
            highestIndex = std::max(highestIndex, value);
    }
    long long const limit = std::min<long long>({static_cast<long long>(std::max(size, 0)),
        static_cast<long long>(std::min<unsigned long long>(highestIndex, std::numeric_limits<int>::max())),
        items * kMaxItemsPerElement});
    start.size = static_cast<int>(limit);
    m_stack.back().childrenVisible = true;
}

void ParserQDS::read(Serialize::ArrayEnd const&)
{
    close();
}

void ParserQDS::read(Serialize::ItemStart const& start)
{
    QString const index = QString::number(start.index);
    int const node = open(m_item, typeId(XMLHelper::Type2TypeName<Serialize::ItemStart>()), &index, true);
    if (node != kNone)
        m_stack.back().childrenVisible = true;
}

void ParserQDS::read(Serialize::ItemEnd const&)
{
    close();
}

namespace Serialize {

IParser* MakeParser(QByteArray const& bytes, IContentExtractor& extractor, ObjectStorage& storage)
{
    return new ParserQDS(bytes, extractor, storage);
}

} // namespace Serialize
