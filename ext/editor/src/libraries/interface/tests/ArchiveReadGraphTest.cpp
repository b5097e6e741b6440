// What a caller checks and frees of a graph the archive reader gave it.
#include "ArchiveTestRecords.h"

#include "Serialize/Archive.h"
#include "Serialize/ReadGraph.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts its live instances; holds records by pointer in a field, a sequence and map keys.
class Counted : public virtual Serialize::ISerializable, public virtual PubSub::Object
{
public:
    class Creator : public Serialize::BaseCreator
    {
    public:
        Serialize::ISerializable* CreateObject() const override { return new Counted; }
    };

    Counted() { ++alive; }
    Counted(Counted const&) = delete;
    ~Counted() override { --alive; }

    std::string GetNameInArchive() const override { return "ReadGraphTest::Counted"; }
    void Serialize(Serialize::ISerializer& serializer) const override { Serialize::SerializeRecord(*this, serializer); }
    void Deserialize(Serialize::IDeserializer& deserializer) override
    {
        Serialize::DeserializeRecord(*this, deserializer);
    }
    void Logging(Serialize::ILogger& logger) const override { Serialize::LogRecord(*this, logger); }

    template <class Archive> void InteractionWithArchive(Archive& archive)
    {
        Serialize::field(archive, "next", next);
        Serialize::field(archive, "part", part);
        Serialize::field(archive, "children", children);
        Serialize::field(archive, "weights", weights);
    }

    Counted const* next = nullptr;
    ArchiveTest::Part part;
    std::deque<Counted const*> children;
    std::map<Counted const*, int> weights;

    static int alive;
};

int Counted::alive = 0;
Serialize::Registrator const s_counted("ReadGraphTest::Counted", new Counted::Creator);

} // namespace

TEST(ArchiveReadGraph, NullRecordsCountOnlyAsItemsOfContainers)
{
    struct Case
    {
        char const* graph;
        std::function<void(Counted& a, Counted& b, Counted& c)> build;
        bool holdsNull;
    };
    Case const cases[] = {
        {"children, keys and a null field",
            [](Counted& a, Counted& b, Counted& c) {
                a.children = {&b, &c};
                a.weights = {{&b, 1}};
            },
            false},
        {"a cycle",
            [](Counted& a, Counted& b, Counted&) {
                a.next = &b;
                b.next = &a;
                b.children = {&a};
            },
            false},
        {"a null child",
            [](Counted& a, Counted& b, Counted&) {
                a.children = {&b, nullptr};
            },
            true},
        {"a null key",
            [](Counted& a, Counted&, Counted&) {
                a.weights = {{nullptr, 1}};
            },
            true},
        {"a null child further down",
            [](Counted& a, Counted& b, Counted& c) {
                a.next = &b;
                b.weights = {{&c, 2}};
                c.children = {nullptr};
            },
            true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.graph);
        Counted a, b, third;
        c.build(a, b, third);
        EXPECT_EQ(Serialize::HoldsNullItems(&a), c.holdsNull);
    }
    EXPECT_FALSE(Serialize::HoldsNullItems(nullptr));
}

TEST(ArchiveReadGraph, AReferenceToAnUndeclaredObjectReadsAsANullItem)
{
    Counted a, b;
    a.children = {&b};
    QByteArray bytes = ArchiveTest::write(&a);
    QByteArray const reference = QStringLiteral("<Data type=\"ObjectRef\" value=\"%1\"/>").arg(b.id).toUtf8();
    ASSERT_TRUE(bytes.contains(reference));
    bytes.replace(reference, "<Data type=\"ObjectRef\" value=\"999999999\"/>");

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = ArchiveTest::read(bytes, storage);
    ASSERT_NE(dynamic_cast<Counted*>(root), nullptr);
    EXPECT_EQ(dynamic_cast<Counted*>(root)->children.size(), 1u);
    EXPECT_TRUE(Serialize::HoldsNullItems(root));
    Serialize::DestroyReadGraph(root);
}

TEST(ArchiveReadGraph, DestroyingAReadGraphDeletesEachOfItsRecordsOnce)
{
    int const before = Counted::alive;
    {
        Counted a, b, c;
        a.next = &b;
        b.next = &a;
        a.children = {&b, &c, &b};
        c.weights = {{&a, 1}, {&c, 2}};
        QByteArray const bytes = ArchiveTest::write(&a);

        Serialize::ObjectStorage storage;
        Serialize::ISerializable* root = ArchiveTest::read(bytes, storage);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(Counted::alive, before + 6);
        Serialize::DestroyReadGraph(root);
        EXPECT_EQ(Counted::alive, before + 3);
        Serialize::DestroyReadGraph(nullptr);
    }
    EXPECT_EQ(Counted::alive, before);
}
