#include "ArchiveTestRecords.h"

#include "Serialize/IParser.h"
#include "Serialize/LocalContentExtractor.h"
#include "Serialize/XmlArchive.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <limits>

using namespace Serialize;

namespace {

// A parser over a hand-written archive, driven the way a record body drives it.
class ArchiveParser : public ::testing::Test
{
protected:
    void open(QByteArray const& xml)
    {
        m_bytes = xml;
        m_parser.reset(MakeParser(m_bytes, m_extractor, m_storage));
    }
    IParser& parser() { return *m_parser; }

    void body(char const* type)
    {
        m_type = type;
        m_start = BodyStart {m_type, &m_id};
        parser().read(m_start);
    }
    void endBody() { parser().read(BodyEnd {&m_start}); }

    template <class T> T value(char const* key, T initial)
    {
        parser().read(Name {key});
        parser().read(initial);
        return initial;
    }

    std::vector<int> intArray(char const* key)
    {
        std::vector<int> result;
        parser().read(Name {key});
        ArrayStart start {0};
        parser().read(start);
        for (int k = 1; k <= start.size; ++k) {
            ItemStart const item {static_cast<unsigned int>(k)};
            parser().read(item);
            result.push_back(value("Data", -1));
            parser().read(ItemEnd {&item});
        }
        parser().read(ArrayEnd {&start});
        return result;
    }

    QByteArray m_bytes;
    QMap<QString, QByteArray> m_contents;
    LocalContentExtractor m_extractor {m_contents};
    ObjectStorage m_storage;
    std::unique_ptr<IParser> m_parser;
    char const* m_type = "";
    ObjectId const m_id = 0;
    BodyStart m_start {"", nullptr};
};

QByteArray archive(char const* inner)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Archive>") + inner + "</Archive>";
}

} // namespace

TEST_F(ArchiveParser, FieldsInAnyOrderAndMissingOnesKeepDefaults)
{
    open(archive(R"(<RootObject type="T" objectId="1">
                        <c type="int32_t" value="3"/>
                        <b type="int32_t" value="2"/>
                        <a type="int32_t" value="1"/>
                    </RootObject>)"));
    body("T");
    EXPECT_EQ(value("a", 0), 1);
    EXPECT_EQ(value("missing", 42), 42);
    EXPECT_EQ(value("b", 0), 2);
    EXPECT_EQ(value("c", 0), 3);
    endBody();
}

TEST_F(ArchiveParser, AbsentNestedBodyLeavesItsFieldsAndReadsTheRest)
{
    open(archive(R"(<RootObject type="T" objectId="1">
                        <after type="int32_t" value="9"/>
                    </RootObject>)"));
    body("T");
    ObjectId const nestedId = 0;
    BodyStart const nested {"Inner", &nestedId};
    parser().read(Name {"inner"});
    parser().read(nested);
    EXPECT_EQ(value("x", 5), 5);
    // A structure inside the skipped body is skipped as a whole.
    parser().read(Name {"list"});
    ArrayStart list {0};
    parser().read(list);
    EXPECT_EQ(list.size, 0);
    parser().read(ArrayEnd {&list});
    parser().read(BodyEnd {&nested});
    EXPECT_EQ(value("after", 0), 9);
    endBody();
}

TEST_F(ArchiveParser, ElementOfTheRightNameButAnotherTypeIsDiscarded)
{
    open(archive(R"(<RootObject type="T" objectId="1">
                        <a type="String" value="x"/>
                        <b type="String" value="y"/>
                        <b type="int32_t" value="7"/>
                    </RootObject>)"));
    body("T");
    EXPECT_EQ(value("a", -1), -1);
    // The mistyped element was dropped: not even a read of its own kind finds it now.
    EXPECT_EQ(value("a", std::string("default")), "default");
    // A matching element wins over an earlier mistyped one of the same name.
    EXPECT_EQ(value("b", -1), 7);
    EXPECT_EQ(value("b", std::string("default")), "y");
    endBody();
}

TEST_F(ArchiveParser, SameNameAndTypeAreConsumedInDocumentOrder)
{
    open(archive(R"(<RootObject type="T" objectId="1"><a type="int32_t" value="1"/></RootObject>
                    <RootObject type="U" objectId="3"><a type="int32_t" value="3"/></RootObject>
                    <RootObject type="T" objectId="2"><a type="int32_t" value="2"/></RootObject>)"));
    for (int expected : {1, 2}) {
        body("T");
        EXPECT_EQ(value("a", 0), expected);
        endBody();
    }
    body("U");
    EXPECT_EQ(value("a", 0), 3);
    endBody();
}

struct ArrayCase
{
    char const* name;
    char const* xml;
    std::vector<int> expected;
};

class ArchiveParserArray : public ArchiveParser, public ::testing::WithParamInterface<ArrayCase>
{
};

TEST_P(ArchiveParserArray, ItemsFollowSizeAndPresence)
{
    open(archive((std::string(R"(<RootObject type="T" objectId="1">)") + GetParam().xml + "</RootObject>").c_str()));
    body("T");
    EXPECT_EQ(intArray("list"), GetParam().expected);
    endBody();
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveParserArray,
    ::testing::Values(
        ArrayCase {"gap",
            R"(<list type="Array" size="3"><Item type="Item" index="1"><Data type="int32_t" value="10"/></Item>
                             <Item type="Item" index="3"><Data type="int32_t" value="30"/></Item></list>)",
            {10, -1, 30}},
        ArrayCase {"reversed",
            R"(<list type="Array" size="2"><Item type="Item" index="2"><Data type="int32_t" value="20"/></Item>
                                  <Item type="Item" index="1"><Data type="int32_t" value="10"/></Item></list>)",
            {10, 20}},
        ArrayCase {"noSize",
            R"(<list type="Array"><Item type="Item" index="1"><Data type="int32_t" value="1"/></Item></list>)", {}},
        ArrayCase {"badSize",
            R"(<list type="Array" size="x"><Item type="Item" index="1"><Data type="int32_t" value="1"/></Item></list>)",
            {}},
        ArrayCase {"absent", "", {}},
        ArrayCase {"leadingZeroIndex",
            R"(<list type="Array" size="1"><Item type="Item" index="01"><Data type="int32_t" value="1"/></Item></list>)",
            {-1}},
        ArrayCase {"hugeSizeTwoItems",
            R"(<list type="Array" size="2000000000"><Item type="Item" index="1"><Data type="int32_t" value="1"/></Item>
                                          <Item type="Item" index="2"><Data type="int32_t" value="2"/></Item></list>)",
            {1, 2}},
        ArrayCase {"negativeSize",
            R"(<list type="Array" size="-4"><Item type="Item" index="1"><Data type="int32_t" value="1"/></Item></list>)",
            {}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(ArchiveParser, ArraySizeIsBoundedByTheItemElements)
{
    // Two items, one of them claiming a far index: at most a fixed multiple of the items present.
    open(archive(R"(<RootObject type="T" objectId="1"><list type="Array" size="2147483647">
                        <Item type="Item" index="1"><Data type="int32_t" value="1"/></Item>
                        <Item type="Item" index="1000000000"><Data type="int32_t" value="2"/></Item>
                    </list></RootObject>)"));
    body("T");
    parser().read(Name {"list"});
    ArrayStart start {0};
    parser().read(start);
    EXPECT_EQ(start.size, 2 * 8);
}

struct StringCase
{
    char const* name;
    char const* element;
    bool isNull;
    char const* text;
};

class ArchiveParserString : public ArchiveParser, public ::testing::WithParamInterface<StringCase>
{
};

TEST_P(ArchiveParserString, StringReferenceNullness)
{
    open(
        archive((std::string(R"(<RootObject type="T" objectId="1">)") + GetParam().element + "</RootObject>").c_str()));
    body("T");
    Types::String const* result = nullptr;
    parser().read(Name {"s"});
    parser().read(result);
    if (GetParam().isNull) {
        EXPECT_EQ(result, nullptr);
        EXPECT_EQ(m_storage.count(), 0u);
    } else {
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(*result, QString::fromUtf8(GetParam().text));
        EXPECT_EQ(m_storage.count(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ArchiveParserString,
    ::testing::Values(StringCase {"null", R"(<s type="StringPtr" isNull="1"/>)", true, ""},
        StringCase {"nullWithValue", R"(<s type="StringPtr" isNull="1" value="x"/>)", true, ""},
        StringCase {"notNullNoValue", R"(<s type="StringPtr" isNull="0"/>)", true, ""},
        StringCase {"noIsNull", R"(<s type="StringPtr" value="x"/>)", true, ""},
        StringCase {"empty", R"(<s type="StringPtr" isNull="0" value=""/>)", false, ""},
        StringCase {"text", R"(<s type="StringPtr" isNull="0" value="a &amp; b"/>)", false, "a & b"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(ArchiveParser, DoubleReadsOnlyTheBinaryForm)
{
    open(archive(R"(<RootObject type="T" objectId="1">
                        <onlyValue type="double" value="2.5"/>
                        <exact type="double" value="0" binaryData="P7mZmZmZmZo="/>
                        <short type="double" value="3" binaryData="P7k="/>
                    </RootObject>)"));
    body("T");
    EXPECT_EQ(value("onlyValue", 7.0), 7.0);
    EXPECT_EQ(value("exact", 7.0), 0.1);
    EXPECT_EQ(value("short", 7.0), 0.0);
    endBody();
}

TEST_F(ArchiveParser, UnparsableValuesLeaveTheVariable)
{
    open(archive(R"(<RootObject type="T" objectId="1">
                        <i type="int32_t" value="12x"/>
                        <u type="uint32_t" value="-1"/>
                        <b type="bool" value="2"/>
                        <n type="int64_t"/>
                        <r type="ObjectRef" value="abc"/>
                    </RootObject>)"));
    body("T");
    EXPECT_EQ(value("i", 5), 5);
    EXPECT_EQ(value("u", 5u), 5u);
    EXPECT_EQ(value("b", false), true);
    EXPECT_EQ(value("n", 5LL), 5LL);
    ObjectRef ref {77};
    parser().read(Name {"r"});
    parser().read(ref);
    EXPECT_EQ(ref.id, 77u);
    endBody();
}

TEST_F(ArchiveParser, BodyWithoutNumericIdIsConsumedButEmpty)
{
    open(archive(R"(<RootObject type="T"><a type="int32_t" value="1"/></RootObject>
                    <RootObject type="T" objectId="x"><a type="int32_t" value="2"/></RootObject>
                    <RootObject type="T" objectId="3"><a type="int32_t" value="3"/></RootObject>)"));
    for (int expected : {0, 0, 3}) {
        body("T");
        EXPECT_EQ(value("a", 0), expected);
        endBody();
    }
}

TEST_F(ArchiveParser, ImageReferencesGoThroughTheExtractor)
{
    QPixmap pixmap(2, 2);
    pixmap.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        pixmap.save(&buffer, "PNG");
    }
    m_contents.insert(QStringLiteral("{pic}"), png);
    m_contents.insert(QStringLiteral("{junk}"), QByteArray("not a png"));
    open(archive(R"(<RootObject type="T" objectId="1">
                        <empty type="ImageRef" ref="Empty"/>
                        <lower type="ImageRef" ref="empty"/>
                        <junk type="ImageRef" ref="{junk}"/>
                        <pic type="ImageRef" ref="{pic}"/>
                    </RootObject>)"));
    body("T");
    for (char const* key : {"empty", "lower", "junk", "missing"}) {
        Types::Image const* image = reinterpret_cast<Types::Image const*>(this);
        parser().read(Name {key});
        parser().read(image);
        EXPECT_EQ(image, nullptr) << key;
    }
    Types::Image const* image = nullptr;
    parser().read(Name {"pic"});
    parser().read(image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->size(), QSize(2, 2));
    EXPECT_EQ(m_storage.count(), 1u);
    endBody();
}

TEST_F(ArchiveParser, CharacterDataAndCommentsAreIgnored)
{
    open(archive(R"(text <!-- note --> <RootObject type="T" objectId="1">
                        some words <a type="int32_t" value="1"/> <![CDATA[ x ]]>
                    </RootObject>)"));
    body("T");
    EXPECT_EQ(value("a", 0), 1);
    endBody();
}

TEST_F(ArchiveParser, MalformedDocumentKeepsCompleteElementsBeforeTheFault)
{
    open(archive(R"(<RootObject type="T" objectId="1"><a type="int32_t" value="1"/></RootObject>
                    <RootObject type="T" objectId="2"><a type="int32_t" value="2"/></Broken>
                    <RootObject type="T" objectId="3"><a type="int32_t" value="3"/></RootObject>)"));
    body("T");
    EXPECT_EQ(value("a", 0), 1);
    endBody();
    body("T");
    EXPECT_EQ(value("a", 0), 0);
    endBody();
    body("T");
    EXPECT_EQ(value("a", 0), 0);
    endBody();
}

TEST_F(ArchiveParser, KeySetInsideASkippedBodyDoesNotNameTheNextElement)
{
    open(archive(R"(<RootRef type="ObjectRef" value="5"/>)"));
    body("Missing");
    parser().read(Name {"field"});
    endBody();
    ObjectRef root {0};
    parser().read(root);
    EXPECT_EQ(root.id, 5u);
}

TEST_F(ArchiveParser, EmptyInputMakesEveryReadMissing)
{
    open(QByteArray());
    body("T");
    EXPECT_EQ(value("a", 4), 4);
    endBody();
    ObjectRef root {0};
    parser().read(root);
    EXPECT_EQ(root.id, 0u);
    // More ends than opens must not break anything.
    parser().read(BodyEnd {&m_start});
    parser().read(BodyEnd {&m_start});
}
