#pragma once

#include "Serialize/IParser.h"
#include "Serialize/XMLHelper.h"

#include <QString>
#include <QStringRef>

#include <unordered_map>
#include <vector>

class QByteArray;

namespace Serialize {
class IContentExtractor;
class ObjectStorage;
} // namespace Serialize

// Reads the archive XML. The document is parsed once into a tree of its complete elements; each
// read looks among the children of the innermost open element for the first one with the asked
// name and kind, and consumes it. So sibling order does not matter, missing elements read as
// defaults, and a truncated or malformed document keeps the complete elements before the fault.
class ParserQDS : public Serialize::IParser
{
public:
    ParserQDS(QByteArray const& bytes, Serialize::IContentExtractor& extractor, Serialize::ObjectStorage& storage);
    ~ParserQDS() override;

    void read(bool& value) override;
    void read(int& value) override;
    void read(unsigned int& value) override;
    void read(long long& value) override;
    void read(unsigned long long& value) override;
    void read(double& value) override;
    void read(std::string& value) override;
    void read(Types::String const*& value) override;
    void read(Types::Image const*& value) override;
    void read(Types::Blob const*& value) override;
    void read(Serialize::Name const& name) override;
    void read(Serialize::BodyStart const& start) override;
    void read(Serialize::BodyEnd const& end) override;
    void read(Serialize::ObjectRef& ref) override;
    void read(Serialize::ArrayStart& start) override;
    void read(Serialize::ArrayEnd const& end) override;
    void read(Serialize::ItemStart const& start) override;
    void read(Serialize::ItemEnd const& end) override;
    void read(Serialize::BodyId const& id) override;

    // An array never yields more items than this many times the Item elements it holds, whatever
    // its "size" says.
    static constexpr int kMaxItemsPerElement = 8;

private:
    static constexpr int kNone = -1;
    static constexpr int kUnknown = -2;

    struct Node
    {
        int name = kNone;
        int type = kNone;
        int firstAttr = 0;
        int attrCount = 0;
        int parent = kNone;
        int first = kNone;
        int last = kNone;
        int prev = kNone;
        int next = kNone;
    };

    struct Attr
    {
        int name;
        int offset;
        int length;
    };

    struct Frame
    {
        int node;
        bool childrenVisible;
    };

    // Names and type texts seen in the document, by number.
    class Interner
    {
    public:
        int intern(QStringRef text);
        int find(QString const& text) const;
        int size() const { return static_cast<int>(m_strings.size()); }

    private:
        std::vector<QString> m_strings;
        std::unordered_multimap<uint, int> m_byHash;
    };

    void build(QByteArray const& bytes);
    int addNode(class QXmlStreamReader& reader, int parent);
    void link(int parent, int child);
    void unlink(int child);

    // With an id (not 0), a child carrying a numeric "objectId" is found only when it is that id.
    int findChild(int name, int type, QString const* index, Serialize::ObjectId id) const;
    void discardMistyped(int name, int type, Serialize::ObjectId id);
    bool attribute(int node, int name, QStringRef& text) const;
    // The child's numeric "objectId", or 0 when it has none.
    Serialize::ObjectId objectIdOf(int node) const;

    // Opens the element asked for (or starts/continues a skip) and returns it, or kNone.
    int open(
        int fallbackName, int type, QString const* index = nullptr, bool forceName = false, Serialize::ObjectId id = 0);
    void close();
    // Number of a type text in this document, or kNone; the kind texts are looked up once.
    int typeId(QString const& typeText);

    template <class T, class Convert> void readValue(T& value, Convert convert);
    int readRef(QString& name, QString const& typeText);

    Serialize::IContentExtractor& m_extractor;
    Serialize::ObjectStorage& m_storage;

    std::vector<Node> m_nodes;
    std::vector<Attr> m_attrs;
    QString m_values;
    Interner m_names;

    std::vector<Frame> m_stack;
    int m_skipDepth = 0;
    int m_pendingName = kNone;
    // Set by read(BodyId), taken by the next body read.
    Serialize::ObjectId m_nextBodyId = 0;
    XMLHelper::KeyCache<int> m_keys;
    std::unordered_map<QString const*, int> m_kindTypes;

    // Numbers of the archive's own names in this document (kNone when absent).
    int m_rootObject = kNone;
    int m_rootRef = kNone;
    int m_item = kNone;
    int m_typeAttr = kNone;
    int m_valueAttr = kNone;
    int m_binaryAttr = kNone;
    int m_refAttr = kNone;
    int m_objectIdAttr = kNone;
    int m_sizeAttr = kNone;
    int m_isNullAttr = kNone;
    int m_indexAttr = kNone;
};
