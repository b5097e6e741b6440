#include "UpgradeTestSupport.h"

#include "Project/ArchiveUtils.h"
#include "Project/DomUtils.h"
#include "Types/Transform.h"

#include <QByteArray>

#include <cmath>
#include <limits>

using namespace UpgradeTest;

TEST(UpgradeArchiveUtils, MaxObjectIdIsTheLargestNumericIdAndAtLeastOne)
{
    struct Case
    {
        char const* document;
        qint64 expected;
    };
    Case const cases[] = {
        {"<Archive/>", 1},
        {"<Archive><a objectId=\"3\"/><b objectId=\"12\"><c objectId=\"7\"/></b></Archive>", 12},
        {"<Archive><a objectId=\"x9\"/><b objectId=\"\"/></Archive>", 1},
        {"<Archive><a objectId=\"9000000000\"/><r type=\"ObjectRef\" value=\"99999999999\"/></Archive>", 9000000000LL},
        {"not xml", 1},
    };
    for (Case const& c : cases)
        EXPECT_EQ(Archive::getMaxObjectId(QByteArray(c.document)), c.expected) << c.document;
}

TEST(UpgradeArchiveUtils, NumbersReadBackAndBadTextGivesTheFallback)
{
    EXPECT_EQ(Archive::extractValue(QStringLiteral("-42"), qint64(5)), -42);
    EXPECT_EQ(Archive::extractValue(QStringLiteral("42abc"), qint64(5)), 5);
    EXPECT_EQ(Archive::extractValue(QString(), qint64(5)), 5);

    for (double const x : {0.0, 1.0, -2.9, 0.1, 1e300, -std::numeric_limits<double>::denorm_min()}) {
        QString const text = Archive::serializeValue(x);
        EXPECT_EQ(text.size(), 12);
        EXPECT_TRUE(text.endsWith(QLatin1Char('=')));
        EXPECT_EQ(Archive::extractValue(text, 7.0), x);
    }
    EXPECT_EQ(Archive::serializeValue(1.0), QStringLiteral("P/AAAAAAAAA="));
    EXPECT_EQ(Archive::extractValue(QString(), 7.0), 7.0);
    EXPECT_EQ(Archive::extractValue(QStringLiteral("P/AA"), 7.0), 7.0);
    // Characters outside the alphabet are skipped.
    EXPECT_EQ(Archive::extractValue(QStringLiteral("P/AA\nAAAA AAA="), 7.0), 1.0);
}

TEST(UpgradeArchiveUtils, RemovingItemsRenumbersWhatIsLeft)
{
    QDomDocument document = parse(QStringLiteral(R"(<list type="Array" size="3">
        <Item type="Item" index="1"><Data value="a"/></Item>
        <Item type="Item" index="2"><Data value="b"/></Item>
        <Item type="Item" index="3"><Data value="c"/></Item></list>)"));
    QDomElement list = document.documentElement();
    EXPECT_TRUE(Archive::removeItemsFromList(
        list, [](QDomElement& data) { return data.attribute(QStringLiteral("value")) == QLatin1String("b"); }));
    EXPECT_TRUE(sameTree(document, QStringLiteral(R"(<list type="Array" size="2">
        <Item type="Item" index="1"><Data value="a"/></Item>
        <Item type="Item" index="2"><Data value="c"/></Item></list>)")));

    // Nothing matches: "size" stays, but the items are numbered from 1 all the same.
    QDomDocument gaps = parse(QStringLiteral(R"(<list type="Array" size="9">
        <Item type="Item" index="4"><Data value="a"/></Item><Item type="Item" index="7"/></list>)"));
    QDomElement gapList = gaps.documentElement();
    EXPECT_FALSE(Archive::removeItemsFromList(gapList, [](QDomElement&) { return false; }));
    EXPECT_TRUE(sameTree(gaps, QStringLiteral(R"(<list type="Array" size="9">
        <Item type="Item" index="1"><Data value="a"/></Item><Item type="Item" index="2"/></list>)")));
}

TEST(UpgradeArchiveUtils, PredeclarationsAreAddedWithTheirOwnIdAndRemovedByListedId)
{
    QDomDocument document = parse(QStringLiteral(R"(<predeclarations type="Array" size="5"/>)"));
    QDomElement list = document.documentElement();
    qint64 maxId = 40;
    EXPECT_EQ(Archive::addPredeclaration(list, document, QStringLiteral("Types::Transform"), 3, maxId, -1, {}), 41);
    EXPECT_EQ(maxId, 42);
    EXPECT_EQ(Archive::addPredeclaration(list, document, QStringLiteral("Effect::Crop"), 0, maxId, 17, {41, 9}), 17);
    EXPECT_EQ(maxId, 43);
    EXPECT_TRUE(sameTree(document, QStringLiteral(R"(<predeclarations type="Array" size="7">
        <Item type="Item" index="6"><Data type="Predeclare" objectId="42">
            <typeName type="String" value="Types::Transform"/><oid type="ObjectRef" value="41"/>
            <poid type="ObjectRef" value="3"/><refs type="Array" size="0"/></Data></Item>
        <Item type="Item" index="7"><Data type="Predeclare" objectId="43">
            <typeName type="String" value="Effect::Crop"/><oid type="ObjectRef" value="17"/>
            <poid type="ObjectRef" value="0"/><refs type="Array" size="2">
                <Item type="Item" index="1"><Data type="ObjectRef" value="41"/></Item>
                <Item type="Item" index="2"><Data type="ObjectRef" value="9"/></Item></refs></Data></Item>
        </predeclarations>)")));

    EXPECT_TRUE(Archive::removePredeclare(list, 41));
    EXPECT_FALSE(Archive::removePredeclare(list, 41));
    EXPECT_EQ(list.attribute(QStringLiteral("size")), QStringLiteral("6"));
    EXPECT_EQ(list.firstChildElement(QStringLiteral("Item")).attribute(QStringLiteral("index")), QStringLiteral("1"));
}

TEST(UpgradeArchiveUtils, TransformElementHoldsNineEntriesWithFourDecimals)
{
    QDomDocument document;
    Types::Transform transform;
    transform.m11 = 2;
    transform.m31 = -0.125;
    QDomElement const element = Archive::value2element<Types::Transform>(document, transform, 51);
    document.appendChild(element);
    QString expected = QStringLiteral(R"(<transform type="Types::Transform" objectId="51">)");
    char const* const names[] = {"m11", "m12", "m13", "m21", "m22", "m23", "m31", "m32", "m33"};
    double const values[] = {2, 0, 0, 0, 1, 0, -0.125, 0, 1};
    for (int i = 0; i < 9; ++i)
        expected += QStringLiteral(R"(<%1 type="double" value="%2" binaryData="%3"/>)")
                        .arg(QString::fromLatin1(names[i]), QString::number(values[i], 'f', 4),
                            Archive::serializeValue(values[i]));
    expected += QStringLiteral("</transform>");
    EXPECT_TRUE(sameTree(document, expected));
    EXPECT_EQ(
        element.firstChildElement(QStringLiteral("m11")).attribute(QStringLiteral("value")), QStringLiteral("2.0000"));
    EXPECT_EQ(
        element.firstChildElement(QStringLiteral("m31")).attribute(QStringLiteral("value")), QStringLiteral("-0.1250"));
}

TEST(UpgradeArchiveUtils, TheTreeWalkFindsTheSameLargestIdAsTheQueryOverTheText)
{
    for (char const* text : {"<Archive/>", "<Archive objectId=\"40\"><a objectId=\"3\"/></Archive>",
             "<Archive><a objectId=\"3\"><b><c objectId=\"12\"/></b></a><d objectId=\"x\"/><e "
             "objectId=\"7\"/></Archive>",
             "<Archive><a objectId=\" 5\"/><b objectId=\"-9\"/></Archive>"}) {
        QDomDocument const document = parse(QString::fromLatin1(text));
        qint64 walked = 0;
        ASSERT_TRUE(Project::Dom::takeMaxObjectId(document, walked));
        EXPECT_EQ(walked, Archive::getMaxObjectId(document.toByteArray(1))) << text;
    }
}
