#include "ArchiveTestRecords.h"

#include "Serialize/IDeserializer.h"
#include "Serialize/IFormatter.h"
#include "Serialize/IParser.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/XmlArchive.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <QColor>

#include <stdexcept>
#include <typeinfo>

using namespace ArchiveTest;

namespace {

// Reads one archive and owns the graph it yields.
struct Loaded
{
    explicit Loaded(QByteArray const& bytes, QMap<QString, QByteArray> const& contents = {})
        : root(read(bytes, contents, storage))
    { }
    ~Loaded() { deleteGraph(root); }
    template <class T> T* as() const { return dynamic_cast<T*>(root); }

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root;
};

QByteArray replaced(QByteArray bytes, QString const& from, QString const& to)
{
    QByteArray const before = bytes;
    bytes.replace(from.toUtf8(), to.toUtf8());
    EXPECT_NE(bytes, before) << from.toStdString();
    return bytes;
}

} // namespace

TEST(ArchiveReader, EveryValueKindRoundTrips)
{
    Types::String const name(QStringLiteral("Grüße"));
    Types::Blob const blob(QByteArray("\x00\x01\xff", 3));
    QPixmap pixmap(4, 3);
    pixmap.fill(QColor(10, 20, 30));
    Types::Image const image(pixmap);

    Node node;
    node.flag = true;
    node.number = -5;
    node.unsignedNumber = 4000000000u;
    node.big = -9000000000LL;
    node.unsignedBig = 18000000000000000000ULL;
    node.real = 0.1;
    node.colour = Colour::Blue;
    node.text = "text";
    node.name = &name;
    node.image = &image;
    node.blob = &blob;
    node.part.value = 42;
    node.part.label = "inner";
    node.parts.resize(2);
    node.parts[1].value = 9;
    node.labels = {{3, "three"}, {-1, "minus"}};
    node.numbers = {5, 1, 3};

    QMap<QString, QByteArray> contents;
    Loaded const loaded(write(&node, contents), contents);
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->id, node.id);
    EXPECT_TRUE(copy->flag);
    EXPECT_EQ(copy->number, -5);
    EXPECT_EQ(copy->unsignedNumber, 4000000000u);
    EXPECT_EQ(copy->big, -9000000000LL);
    EXPECT_EQ(copy->unsignedBig, 18000000000000000000ULL);
    EXPECT_EQ(copy->real, 0.1); // exact, from the binary form
    EXPECT_EQ(copy->colour, Colour::Blue);
    EXPECT_EQ(copy->text, "text");
    ASSERT_NE(copy->name, nullptr);
    EXPECT_EQ(*copy->name, name);
    ASSERT_NE(copy->blob, nullptr);
    EXPECT_EQ(*copy->blob, blob);
    ASSERT_NE(copy->image, nullptr);
    EXPECT_EQ(copy->image->toImage().pixelColor(2, 1), QColor(10, 20, 30));
    EXPECT_EQ(copy->part.value, 42);
    EXPECT_EQ(copy->part.label, "inner");
    ASSERT_EQ(copy->parts.size(), 2u);
    EXPECT_EQ(copy->parts[0].value, 7);
    EXPECT_EQ(copy->parts[1].value, 9);
    EXPECT_EQ(copy->labels, node.labels);
    EXPECT_EQ(copy->numbers, node.numbers);
    EXPECT_EQ(loaded.storage.count(), 3u);
}

TEST(ArchiveReader, NullAndEmptyStringsStayApart)
{
    Types::String const empty(QString(""));
    Node node;
    node.name = &empty;
    Node other;
    node.next = &other;

    Loaded const loaded(write(&node));
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->name, nullptr);
    EXPECT_TRUE(copy->name->isEmpty());
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->name, nullptr);
}

TEST(ArchiveReader, SharingAndCyclesAreKeptWithNewIds)
{
    // Root -> a, b; a.next = shared, b.next = shared; shared.next = root (a cycle).
    Node root, a, b, shared;
    root.children = {&a, &b, nullptr};
    a.next = &shared;
    b.next = &shared;
    shared.next = &root;

    Loaded const loaded(write(&root));
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->children.size(), 3u);
    Node const* ca = copy->children[0];
    Node const* cb = copy->children[1];
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(copy->children[2], nullptr);
    ASSERT_NE(ca->next, nullptr);
    EXPECT_EQ(ca->next, cb->next);
    EXPECT_EQ(ca->next->next, copy);
    for (Node const* n : {copy, ca, cb, ca->next})
        for (Node const* original : {&root, &a, &b, &shared})
            EXPECT_NE(n->id, original->id);
}

TEST(ArchiveReader, ReferenceToAPartHeldByValueResolvesToThatPart)
{
    Node holder, other;
    holder.next = &other;
    other.any = &holder.part;
    holder.part.value = 11;

    Loaded const loaded(write(&holder));
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->any, &copy->part);
    EXPECT_EQ(copy->part.value, 11);
}

TEST(ArchiveReader, BasePartReadsBack)
{
    Derived derived;
    derived.extra = 5;
    derived.number = 6;
    derived.part.value = 8;

    Loaded const loaded(write(&derived));
    Derived const* copy = loaded.as<Derived>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->extra, 5);
    EXPECT_EQ(copy->number, 6);
    EXPECT_EQ(copy->part.value, 8);
}

TEST(ArchiveReader, NullRootReadsAsNull)
{
    Loaded const loaded(write(nullptr));
    EXPECT_EQ(loaded.root, nullptr);
}

TEST(ArchiveReader, TwoTopLevelWritesReadWithOneReaderShareObjects)
{
    Node root, child;
    root.next = &child;
    Node second;
    second.next = &child; // already written by the first graph

    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    {
        Serialize::LocalContentReceiver receiver(contents);
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        (*writer) & static_cast<Serialize::ISerializable const*>(&root);
        (*writer) & static_cast<Serialize::ISerializable const*>(&root);
        (*writer) & static_cast<Serialize::ISerializable const*>(&second);
    }

    Serialize::ObjectStorage storage;
    Serialize::LocalContentExtractor extractor(contents);
    std::unique_ptr<Serialize::IParser> parser(Serialize::MakeParser(bytes, extractor, storage));
    std::unique_ptr<Serialize::IDeserializer> reader(Serialize::IDeserializer::MakeDeserializer(*parser));
    Serialize::ISerializable* first = nullptr;
    Serialize::ISerializable* again = nullptr;
    Serialize::ISerializable* third = nullptr;
    (*reader) & first;
    (*reader) & again;
    (*reader) & third;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(again, first);
    auto const* a = dynamic_cast<Node*>(first);
    auto const* c = dynamic_cast<Node*>(third);
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, a);
    EXPECT_EQ(c->next, a->next);
    delete a->next;
    delete a;
    delete c;
}

TEST(ArchiveReader, RecordsOfOneTypeFillInPredeclarationOrder)
{
    Node root, one, two;
    Slideshow::Slide slide;
    root.number = 1;
    one.number = 2;
    two.number = 3;
    root.children = {&one, &two};
    root.any = &slide;
    slide.angle = 90;

    Loaded const loaded(write(&root));
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->number, 1);
    ASSERT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->children[0]->number, 2);
    EXPECT_EQ(copy->children[1]->number, 3);
    auto const* copiedSlide = dynamic_cast<Slideshow::Slide const*>(copy->any);
    ASSERT_NE(copiedSlide, nullptr);
    EXPECT_EQ(copiedSlide->angle, 90);
}

TEST(ArchiveReader, ReadingTwiceGivesIndependentGraphs)
{
    Node root, child;
    root.next = &child;
    QByteArray const bytes = write(&root);
    Loaded const first(bytes);
    Loaded const second(bytes);
    ASSERT_NE(first.root, nullptr);
    ASSERT_NE(second.root, nullptr);
    EXPECT_NE(first.root, second.root);
    EXPECT_NE(first.as<Node>()->next, second.as<Node>()->next);
    EXPECT_NE(first.root->id, second.root->id);
}

TEST(ArchiveReader, RootReferenceNeverPredeclaredReadsAsNull)
{
    Node root;
    QByteArray const bytes
        = replaced(write(&root), QStringLiteral("<RootRef type=\"ObjectRef\" value=\"%1\"/>").arg(root.id),
            QStringLiteral("<RootRef type=\"ObjectRef\" value=\"999999999\"/>"));
    Loaded const loaded(bytes);
    EXPECT_EQ(loaded.root, nullptr);
}

TEST(ArchiveReader, PointerFieldWithoutElementReadsNull)
{
    Node root, child;
    root.next = &child;
    QByteArray const bytes
        = replaced(write(&root), QStringLiteral("<next type=\"ObjectRef\" value=\"%1\"/>").arg(child.id), QString());
    Loaded const loaded(bytes);
    ASSERT_NE(loaded.as<Node>(), nullptr);
    EXPECT_EQ(loaded.as<Node>()->next, nullptr);
    // The child is still created (it is predeclared); nothing points to it, so free it here.
    EXPECT_EQ(loaded.storage.count(), 0u);
}

TEST(ArchiveReader, UnregisteredTypeEndsTheReadWithItsName)
{
    Node root, before;
    Unregistered unknown;
    root.next = &before;
    root.any = &unknown;

    Serialize::ObjectStorage storage;
    try {
        read(write(&root), storage);
        FAIL() << "read succeeded";
    } catch (std::domain_error const& error) {
        EXPECT_STREQ(error.what(), "Unregistred object type detected: ArchiveTest::Unregistered");
    }
    // Records created before the failure are freed (the leak checker of the sanitizer build sees it).
}

TEST(ArchiveReader, ReferenceOfTheWrongClassIsABadCast)
{
    Node root;
    Slideshow::Slide slide;
    root.any = &slide;
    QByteArray const bytes = replaced(write(&root), QStringLiteral("<next type=\"ObjectRef\" value=\"0\"/>"),
        QStringLiteral("<next type=\"ObjectRef\" value=\"%1\"/>").arg(slide.id));
    Serialize::ObjectStorage storage;
    EXPECT_THROW(read(bytes, storage), std::bad_cast);
}

TEST(ArchiveReader, RepeatedPredeclarationKeepsTheLastRecord)
{
    Node root, child;
    root.next = &child;
    child.number = 4;
    QByteArray bytes = write(&root);
    // Announce the child twice, as a hand-edited file might.
    QByteArray const item = bytes.mid(bytes.indexOf("<Item type=\"Item\" index=\"3\">"));
    int const end = item.indexOf("</Item>") + int(qstrlen("</Item>"));
    QByteArray duplicate = item.left(end);
    duplicate.replace("index=\"3\"", "index=\"5\"");
    bytes.replace("<predeclarations type=\"Array\" size=\"4\">", "<predeclarations type=\"Array\" size=\"5\">");
    bytes.insert(bytes.indexOf("</predeclarations>"), duplicate);
    int const body = bytes.indexOf(
        QStringLiteral("<RootObject type=\"ArchiveTest::Node\" objectId=\"%1\"").arg(child.id).toUtf8());
    ASSERT_GT(body, 0);

    Loaded const loaded(bytes);
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->number, 4);
}

TEST(ArchiveReader, ShorterArchivedPartListPairsNoFurther)
{
    Node holder, other;
    holder.next = &other;
    other.any = &holder.part;
    QByteArray bytes = write(&holder);
    // Drop the holder's list of by-value parts.
    int const refs = bytes.indexOf("<refs type=\"Array\" size=\"1\">");
    ASSERT_GT(refs, 0);
    int const end = bytes.indexOf("</refs>", refs) + int(qstrlen("</refs>"));
    bytes.replace(refs, end - refs, "<refs type=\"Array\" size=\"0\"/>");

    Loaded const loaded(bytes);
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->any, nullptr); // the part's id was never mapped
}

TEST(ArchiveReader, HugeArraySizeCreatesOnlyTheItemsPresent)
{
    Node root;
    root.children = {&root, &root};
    root.parts.resize(2);
    QByteArray bytes = write(&root);
    bytes = replaced(bytes, QStringLiteral("<children type=\"Array\" size=\"2\">"),
        QStringLiteral("<children type=\"Array\" size=\"2000000000\">"));
    bytes = replaced(bytes, QStringLiteral("<parts type=\"Array\" size=\"2\">"),
        QStringLiteral("<parts type=\"Array\" size=\"2147483647\">"));

    Loaded const loaded(bytes);
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->children.size(), 2u);
    EXPECT_EQ(copy->parts.size(), 2u);
    EXPECT_EQ(copy->children[1], copy);
}

TEST(ArchiveReader, EmptyBytesGiveANullRoot)
{
    Loaded const empty {QByteArray()};
    EXPECT_EQ(empty.root, nullptr);
    Loaded const garbage {QByteArray("not xml at all <<<")};
    EXPECT_EQ(garbage.root, nullptr);
}

TEST(ArchiveReader, TruncatedArchiveKeepsWhatWasComplete)
{
    Node root, child;
    root.next = &child;
    root.number = 3;
    child.number = 4;
    QByteArray const bytes = write(&root);
    // Cut inside the child's body: the root's body is complete, the child's is not.
    int const childBody = bytes.indexOf(
        QStringLiteral("<RootObject type=\"ArchiveTest::Node\" objectId=\"%1\"").arg(child.id).toUtf8());
    ASSERT_GT(childBody, 0);
    QByteArray const truncated = bytes.left(bytes.indexOf("<number", childBody) + 4);

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* result = read(truncated, storage);
    // No root reference survives, so the root is null; the records exist but none is returned.
    EXPECT_EQ(result, nullptr);

    // With the root reference appended, the complete root body and the default child read back.
    QByteArray repaired = truncated.left(childBody);
    repaired += QStringLiteral("<RootRef type=\"ObjectRef\" value=\"%1\"/>").arg(root.id).toUtf8();
    Loaded const loaded(repaired);
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->number, 3);
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->number, 0);
}

TEST(ArchiveReader, UnpairedSurrogateInAStringDoesNotSpoilTheArchive)
{
    Types::String const broken(QStringLiteral("cut ") + QChar(0xD83D));
    Types::String const pair(QStringLiteral("smile ") + QChar(0xD83D) + QChar(0xDE00));
    Node root, child;
    root.name = &broken;
    root.next = &child;
    child.name = &pair;
    child.number = 12;

    Loaded const loaded(write(&root));
    Node const* copy = loaded.as<Node>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->name, nullptr);
    EXPECT_EQ(*copy->name, QStringLiteral("cut ") + QChar(QChar::ReplacementCharacter));
    ASSERT_NE(copy->next, nullptr);
    EXPECT_EQ(copy->next->number, 12);
    ASSERT_NE(copy->next->name, nullptr);
    EXPECT_EQ(*copy->next->name, pair);
}

TEST(ArchiveReader, RepeatedMapKeyKeepsTheLastValue)
{
    Node node;
    node.labels = {{1, "first"}, {2, "second"}};
    QByteArray const bytes = replaced(write(&node), QStringLiteral("<Key type=\"int64_t\" value=\"2\"/>"),
        QStringLiteral("<Key type=\"int64_t\" value=\"1\"/>"));
    Loaded const loaded(bytes);
    ASSERT_NE(loaded.as<Node>(), nullptr);
    EXPECT_EQ(loaded.as<Node>()->labels, (std::map<long long, std::string> {{1, "second"}}));
}

namespace {

// A hand-made archive: predeclared records (type and id) in reading order, then the bodies as given.
QByteArray archiveOf(std::vector<std::pair<char const*, int>> const& records, QStringList const& bodies, int root)
{
    QString text = QStringLiteral(R"(<Archive><RootObject type="Predeclarator" objectId="1">)"
                                  R"(<predeclarations type="Array" size="%1">)")
                       .arg(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        text += QStringLiteral(R"(<Item type="Item" index="%1"><Data type="Predeclare" objectId="%2">)"
                               R"(<typeName type="String" value="%3"/><oid type="ObjectRef" value="%4"/>)"
                               R"(<poid type="ObjectRef" value="0"/><refs type="Array" size="0"/></Data></Item>)")
                    .arg(i + 1)
                    .arg(100 + i)
                    .arg(QString::fromLatin1(records[i].first))
                    .arg(records[i].second);
    }
    text += QStringLiteral("</predeclarations></RootObject>") + bodies.join(QString());
    text += QStringLiteral(R"(<RootRef type="ObjectRef" value="%1"/></Archive>)").arg(root);
    return text.toUtf8();
}

QString slideBody(int id, char const* name, int duration)
{
    return QStringLiteral(R"(<RootObject type="Slideshow::Slide" objectId="%1">)"
                          R"(<name type="StringPtr" isNull="0" value="%2"/>)"
                          R"(<duration type="int64_t" value="%3"/></RootObject>)")
        .arg(id)
        .arg(QString::fromLatin1(name))
        .arg(duration);
}

} // namespace

// A hand-edited or foreign file may order the bodies differently from the predeclarations, or leave
// one out: each body still goes to the record of its id, and a missing one leaves only its record
// at the defaults.
TEST(ArchiveReader, TopLevelBodiesGoToTheRecordOfTheirId)
{
    QString const show = QStringLiteral(R"(<RootObject type="Slideshow::Object" objectId="7">)"
                                        R"(<slides type="Array" size="2">)"
                                        R"(<Item type="Item" index="1"><Data type="ObjectRef" value="8"/></Item>)"
                                        R"(<Item type="Item" index="2"><Data type="ObjectRef" value="9"/></Item>)"
                                        R"(</slides></RootObject>)");
    Slideshow::Slide const defaults;
    struct Case
    {
        char const* name;
        QByteArray document;
        char const* firstName; // nullptr: the first slide reads as defaults
        long long firstDuration;
    };
    Case const cases[] = {
        {"bodies in swapped order",
            archiveOf({{"Slideshow::Object", 7}, {"Slideshow::Slide", 8}, {"Slideshow::Slide", 9}},
                {show, slideBody(9, "nine", 900), slideBody(8, "eight", 800)}, 7),
            "eight", 800},
        {"first slide's body missing, read before the show's",
            archiveOf({{"Slideshow::Slide", 8}, {"Slideshow::Object", 7}, {"Slideshow::Slide", 9}},
                {show, slideBody(9, "nine", 900)}, 7),
            nullptr, defaults.duration},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded const loaded(c.document);
        auto const* copy = loaded.as<Slideshow::Object>();
        ASSERT_NE(copy, nullptr);
        ASSERT_EQ(copy->slides.size(), 2u);
        ASSERT_NE(copy->slides[0], nullptr);
        ASSERT_NE(copy->slides[1], nullptr);
        if (c.firstName) {
            ASSERT_NE(copy->slides[0]->name, nullptr);
            EXPECT_EQ(QString(*copy->slides[0]->name), QString::fromLatin1(c.firstName));
        } else {
            EXPECT_EQ(copy->slides[0]->name, nullptr);
        }
        EXPECT_EQ(copy->slides[0]->duration, c.firstDuration);
        ASSERT_NE(copy->slides[1]->name, nullptr);
        EXPECT_EQ(QString(*copy->slides[1]->name), QStringLiteral("nine"));
        EXPECT_EQ(copy->slides[1]->duration, 900);
    }
}
