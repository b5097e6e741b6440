#include "ArchiveTestRecords.h"

#include "Serialize/FormatterFake.h"
#include "Serialize/IFormatter.h"
#include "Serialize/ISerializer.h"
#include "Serialize/LocalContentReceiver.h"
#include "Serialize/Predeclare.h"
#include "Serialize/Resolver.h"
#include "Serialize/SerializerFake.h"
#include "Serialize/XmlArchive.h"
#include "Slideshow/Object.h"
#include "Slideshow/Slide.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ArchiveTest;

namespace {

QString id(Serialize::ISerializable const& object)
{
    return QString::number(object.id);
}

// Attribute text of the first element line whose name and attributes start with prefix.
QString attributeOf(QStringList const& lines, QString const& prefix, QString const& attribute)
{
    for (QString const& line : lines) {
        QString const trimmed = line.trimmed();
        if (!trimmed.startsWith(prefix))
            continue;
        for (QString const& part : trimmed.split(QLatin1Char(' '))) {
            if (part.startsWith(attribute + QLatin1Char('=')))
                return part.mid(attribute.size() + 1);
        }
    }
    return QString();
}

int countLines(QStringList const& lines, QString const& prefix)
{
    int count = 0;
    for (QString const& line : lines)
        count += line.trimmed().startsWith(prefix) ? 1 : 0;
    return count;
}

} // namespace

TEST(ArchiveWriter, WorkedExampleWritesExactElementTree)
{
    Slideshow::Object show;
    Slideshow::Slide slide;
    show.slides.push_back(&slide);

    QMap<QString, QByteArray> contents;
    QByteArray const bytes = write(&show, contents);
    ASSERT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    QStringList const lines = outline(bytes);
    ASSERT_GE(lines.size(), 2);
    // The list and its entries are created by the write, one after the other.
    QString const listId
        = attributeOf(lines, QStringLiteral("RootObject type=Predeclarator"), QStringLiteral("objectId"));
    ASSERT_FALSE(listId.isEmpty());
    QString const first = QString::number(listId.toULongLong() + 1);
    QString const second = QString::number(listId.toULongLong() + 2);

    QStringList const expected {
        QStringLiteral("Archive"),
        QStringLiteral("  RootObject type=Predeclarator objectId=%1").arg(listId),
        QStringLiteral("    predeclarations type=Array size=2"),
        QStringLiteral("      Item type=Item index=1"),
        QStringLiteral("        Data type=Predeclare objectId=%1").arg(first),
        QStringLiteral("          typeName type=String value=Slideshow::Object"),
        QStringLiteral("          oid type=ObjectRef value=%1").arg(id(show)),
        QStringLiteral("          poid type=ObjectRef value=0"),
        QStringLiteral("          refs type=Array size=0"),
        QStringLiteral("      Item type=Item index=2"),
        QStringLiteral("        Data type=Predeclare objectId=%1").arg(second),
        QStringLiteral("          typeName type=String value=Slideshow::Slide"),
        QStringLiteral("          oid type=ObjectRef value=%1").arg(id(slide)),
        QStringLiteral("          poid type=ObjectRef value=0"),
        QStringLiteral("          refs type=Array size=0"),
        QStringLiteral("  RootObject type=Slideshow::Object objectId=%1").arg(id(show)),
        QStringLiteral("    slides type=Array size=1"),
        QStringLiteral("      Item type=Item index=1"),
        QStringLiteral("        Data type=ObjectRef value=%1").arg(id(slide)),
        QStringLiteral("    audios type=Array size=0"),
        QStringLiteral("    slideDefaultDuration type=int64_t value=4000"),
        QStringLiteral("    slideMinDuration type=int64_t value=2000"),
        QStringLiteral("    transitionMaxDuration type=int64_t value=2000"),
        QStringLiteral("    transitionPack type=int32_t value=0"),
        QStringLiteral("    adjustSlidesToBeats type=bool value=1"),
        QStringLiteral("  RootObject type=Slideshow::Slide objectId=%1").arg(id(slide)),
        QStringLiteral("    name type=StringPtr isNull=1"),
        QStringLiteral("    file type=ObjectRef value=0"),
        QStringLiteral("    preview type=ImageRef ref=Empty"),
        QStringLiteral("    angle type=int32_t value=0"),
        QStringLiteral("    duration type=int64_t value=0"),
        QStringLiteral("    isBroken type=bool value=0"),
        QStringLiteral("  RootRef type=ObjectRef value=%1").arg(id(show)),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(contents.isEmpty());
}

TEST(ArchiveWriter, NullRootGivesEmptyListAndNullReference)
{
    QStringList const lines = outline(write(nullptr));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  RootObject type=Predeclarator objectId=")));
    EXPECT_EQ(lines[2], QStringLiteral("    predeclarations type=Array size=0"));
    EXPECT_EQ(lines[3], QStringLiteral("  RootRef type=ObjectRef value=0"));
}

TEST(ArchiveWriter, SharedRecordIsWrittenOnceAndReferencedTwice)
{
    Node root, shared;
    root.next = &shared;
    root.children = {&shared};

    QStringList const lines = outline(write(&root));
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=ArchiveTest::Node")), 2);
    EXPECT_EQ(countLines(lines, QStringLiteral("next type=ObjectRef value=") + id(shared)), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("Data type=ObjectRef value=") + id(shared)), 1);
}

TEST(ArchiveWriter, MutualPointersAreBothTopLevelWithRootFirst)
{
    Node a, b;
    a.next = &b;
    b.next = &a;

    QStringList const lines = outline(write(&a));
    QStringList bodies;
    for (QString const& line : lines) {
        if (line.startsWith(QStringLiteral("  RootObject type=ArchiveTest::Node")))
            bodies << line.section(QStringLiteral("objectId="), 1);
    }
    EXPECT_EQ(bodies, (QStringList {id(a), id(b)}));
    EXPECT_EQ(attributeOf(lines, QStringLiteral("oid type=ObjectRef"), QStringLiteral("value")), id(a));
    EXPECT_EQ(countLines(lines, QStringLiteral("next type=ObjectRef value=") + id(a)), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("next type=ObjectRef value=") + id(b)), 1);
}

TEST(ArchiveWriter, PartHeldByValueIsNestedAndPredeclaredUnderItsHolder)
{
    Node holder, other;
    holder.next = &other;
    other.any = &holder.part;

    Serialize::Resolver visited;
    std::deque<Serialize::Predeclare> list;
    Serialize::SerializerFake<Serialize::ISerializer> pass(visited, list);
    pass.predeclare(&holder);
    // "next" comes before "part" in the body, so the pointer to the part is met first; the part
    // is still marked as held by value once its holder's body reaches it.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].oid, holder.id);
    EXPECT_EQ(list[0].refs, std::deque<Serialize::ObjectId> {holder.part.id});
    EXPECT_EQ(list[1].oid, other.id);
    EXPECT_EQ(list[1].poid, 0u);
    EXPECT_EQ(list[2].oid, holder.part.id);
    EXPECT_EQ(list[2].poid, holder.id);
    EXPECT_EQ(list[3].oid, other.part.id);
    EXPECT_EQ(list[3].poid, other.id);

    QStringList const lines = outline(write(&holder));
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=ArchiveTest::Part")), 0);
    EXPECT_EQ(countLines(lines, QStringLiteral("part type=ArchiveTest::Part objectId=") + id(holder.part)), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("any type=ObjectRef value=") + id(holder.part)), 1);
}

TEST(ArchiveWriter, BasePartCarriesTheObjectsOwnId)
{
    Derived derived;
    derived.extra = 3;

    QStringList const lines = outline(write(&derived));
    EXPECT_EQ(countLines(lines, QStringLiteral("BaseOfObject type=ArchiveTest::Node objectId=") + id(derived)), 1);
    EXPECT_EQ(countLines(lines, QStringLiteral("extra type=int32_t value=3")), 1);

    Serialize::Resolver visited;
    std::deque<Serialize::Predeclare> list;
    Serialize::SerializerFake<Serialize::ISerializer> pass(visited, list);
    pass.predeclare(&derived);
    ASSERT_EQ(list.size(), 2u); // the record and its by-value part, not the base
    EXPECT_EQ(list[0].poid, 0u);
    EXPECT_EQ(list[0].refs, std::deque<Serialize::ObjectId> {derived.part.id});
}

TEST(ArchiveWriter, SecondTopLevelWriteOnOneWriterOnlyReferencesTheRoot)
{
    Slideshow::Object show;
    Slideshow::Slide slide;
    show.slides.push_back(&slide);

    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    {
        Serialize::LocalContentReceiver receiver(contents);
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        (*writer) & static_cast<Serialize::ISerializable const*>(&show);
        (*writer) & static_cast<Serialize::ISerializable const*>(&show);
    }
    QStringList const lines = outline(bytes);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[lines.size() - 2], QStringLiteral("    predeclarations type=Array size=0"));
    EXPECT_EQ(lines.back(), QStringLiteral("  RootRef type=ObjectRef value=") + id(show));
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=Slideshow::Object")), 1);
}

struct DoubleCase
{
    double value;
    char const* text;
    char const* binary;
};

class ArchiveWriterDouble : public ::testing::TestWithParam<DoubleCase>
{
};

TEST_P(ArchiveWriterDouble, CarriesPrintedValueAndExactBytes)
{
    Node node;
    node.real = GetParam().value;
    QStringList const lines = outline(write(&node));
    EXPECT_EQ(attributeOf(lines, QStringLiteral("real type=double"), QStringLiteral("value")),
        QString::fromLatin1(GetParam().text));
    EXPECT_EQ(attributeOf(lines, QStringLiteral("real type=double"), QStringLiteral("binaryData")),
        QString::fromLatin1(GetParam().binary));
}

INSTANTIATE_TEST_SUITE_P(Values, ArchiveWriterDouble,
    ::testing::Values(DoubleCase {0.1, "0.1", "P7mZmZmZmZo="}, DoubleCase {1.0, "1", "P/AAAAAAAAA="},
        DoubleCase {0.5, "0.5", "P+AAAAAAAAA="}, DoubleCase {1234567.0, "1.23457e+06", "QTLWhwAAAAA="},
        DoubleCase {-2.5e-7, "-2.5e-07", "vpDG96C17Y0="}));

TEST(ArchiveWriter, ScalarsTextAndStringReferences)
{
    Types::String const empty(QString(""));
    Node node;
    node.number = -12;
    node.unsignedNumber = 4000000000u;
    node.big = -9000000000LL;
    node.unsignedBig = 18000000000000000000ULL;
    node.colour = Colour::Blue;
    node.text = std::string("cut\0here", 8);
    node.name = &empty;
    node.flag = true;

    QStringList const lines = outline(write(&node));
    struct Expect
    {
        char const* prefix;
        char const* attribute;
        char const* value;
    } const cases[] = {
        {"flag type=bool", "value", "1"},
        {"number type=int32_t", "value", "-12"},
        {"unsignedNumber type=uint32_t", "value", "4000000000"},
        {"big type=int64_t", "value", "-9000000000"},
        {"unsignedBig type=uint64_t", "value", "18000000000000000000"},
        {"colour type=int32_t", "value", "-3"},
        {"text type=String", "value", "cut"},
        {"name type=StringPtr", "isNull", "0"},
        {"image type=ImageRef", "ref", "Empty"},
        {"blob type=BlobRef", "ref", "Empty"},
        {"children type=Array", "size", "0"},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(attributeOf(lines, QString::fromLatin1(c.prefix), QString::fromLatin1(c.attribute)),
            QString::fromLatin1(c.value))
            << c.prefix;
    }
    // An empty string keeps an (empty) value attribute; a null one has none.
    EXPECT_EQ(countLines(lines, QStringLiteral("name type=StringPtr isNull=0 value=")), 1);
}

TEST(ArchiveWriter, ContainersNumberItemsFromOne)
{
    Node node;
    node.labels = {{5, "five"}, {-1, "minus one"}};
    node.numbers = {3, 1};

    QStringList const lines = outline(write(&node));
    int const labels = lines.indexOf(QRegExp(QStringLiteral("\\s*labels type=Array size=2")));
    ASSERT_GE(labels, 0);
    EXPECT_EQ(lines[labels + 1].trimmed(), QStringLiteral("Item type=Item index=1"));
    EXPECT_EQ(lines[labels + 2].trimmed(), QStringLiteral("Key type=int64_t value=-1"));
    EXPECT_EQ(lines[labels + 3].trimmed(), QStringLiteral("Value type=String value=minus one"));
    EXPECT_EQ(lines[labels + 4].trimmed(), QStringLiteral("Item type=Item index=2"));

    int const numbers = lines.indexOf(QRegExp(QStringLiteral("\\s*numbers type=Array size=2")));
    ASSERT_GE(numbers, 0);
    EXPECT_EQ(lines[numbers + 2].trimmed(), QStringLiteral("Data type=int32_t value=1"));
    EXPECT_EQ(lines[numbers + 4].trimmed(), QStringLiteral("Data type=int32_t value=3"));
}

TEST(ArchiveWriter, MisuseThrowsLogicErrors)
{
    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    Serialize::LocalContentReceiver receiver(contents);
    std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
    int const value = 0;
    try {
        formatter->write(static_cast<void const*>(&value));
        FAIL() << "untyped pointer accepted";
    } catch (std::logic_error const& error) {
        EXPECT_STREQ(error.what(), "this method can not be called");
    }

    Serialize::Resolver visited;
    std::deque<Serialize::Predeclare> list;
    Serialize::SerializerFake<Serialize::ISerializer> pass(visited, list);
    Node node;
    try {
        (pass) & static_cast<Serialize::ISerializable const&>(node);
        FAIL() << "by-value root accepted by the pass";
    } catch (std::logic_error const& error) {
        EXPECT_STREQ(error.what(), "Root object must be stored by pointer");
    }
}

TEST(ArchiveWriter, TopLevelWriteByValueStartsThePassByPointer)
{
    Node node;
    QByteArray bytes;
    QMap<QString, QByteArray> contents;
    {
        Serialize::LocalContentReceiver receiver(contents);
        std::unique_ptr<Serialize::IFormatter> formatter(Serialize::MakeFormatter(bytes, receiver));
        std::unique_ptr<Serialize::ISerializer> writer(Serialize::ISerializer::MakeSerializer(*formatter));
        (*writer) & static_cast<Serialize::ISerializable const&>(node);
    }
    QStringList const lines = outline(bytes);
    EXPECT_EQ(countLines(lines, QStringLiteral("RootObject type=ArchiveTest::Node objectId=") + id(node)), 1);
    EXPECT_EQ(lines.back(), QStringLiteral("  RootRef type=ObjectRef value=") + id(node));
}

TEST(ArchiveIds, CopiesAndMovesTakeNewIdsAssignmentKeepsIt)
{
    Part first;
    Part second;
    EXPECT_EQ(second.id, first.id + 1);
    EXPECT_NE(first.id, 0u);

    Node a;
    Node b;
    Node const copy(a);
    Node const moved(std::move(b));
    EXPECT_NE(copy.id, a.id);
    EXPECT_NE(moved.id, b.id);

    Serialize::ObjectId const before = a.id;
    a = copy;
    EXPECT_EQ(a.id, before);
    a = Node();
    EXPECT_EQ(a.id, before);
}
