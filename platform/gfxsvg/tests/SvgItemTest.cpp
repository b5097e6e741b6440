#include <gfxsvg/SvgItem.h>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>

#include <QDomDocument>
#include <QDomElement>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QStringList>

#include <thread>
#include <vector>

namespace {
QDomElement firstElement(QString const& svg, QString const& name)
{
    QDomDocument document;
    document.setContent(svg);
    return document.elementsByTagName(name).item(0).toElement();
}
} // namespace

TEST(SvgItem, PaintedFillsAndOutlinesTakeTheColoursAndNoneStaysNone)
{
    SvgItem item(QStringLiteral("<svg><text fill=\"#00ff00\" stroke=\"none\">A</text>"
                                "<rect style=\"fill:blue;stroke:#123456;stroke-opacity:1\"/></svg>"));
    item.setFillColor(QColor(255, 0, 0, 128));
    item.setOutlineColor(QColor(0, 0, 255));
    QString const text = item.toSvgText();

    QDomElement const label = firstElement(text, QStringLiteral("text"));
    EXPECT_EQ(label.attribute(QStringLiteral("fill")), QStringLiteral("#ff0000"));
    EXPECT_NEAR(label.attribute(QStringLiteral("fill-opacity")).toDouble(), 128 / 255.0, 1e-3);
    EXPECT_EQ(label.attribute(QStringLiteral("stroke")), QStringLiteral("none"));
    EXPECT_EQ(label.text(), QStringLiteral("A"));
    QDomElement const rect = firstElement(text, QStringLiteral("rect"));
    EXPECT_EQ(rect.attribute(QStringLiteral("style")),
        QStringLiteral("fill:#ff0000;stroke:#0000ff;stroke-opacity:1;fill-opacity:0.502"));
}

TEST(SvgItem, FillGoesToTheDocumentElementWhenNothingSetsOne)
{
    SvgItem item(QStringLiteral("<svg><text>A</text></svg>"));
    item.setFillColor(QColor(Qt::red));
    item.setOutlineColor(QColor(Qt::blue));
    QDomElement const root = firstElement(item.toSvgText(), QStringLiteral("svg"));
    EXPECT_EQ(root.attribute(QStringLiteral("fill")), QStringLiteral("#ff0000"));
    EXPECT_FALSE(root.hasAttribute(QStringLiteral("stroke")));
}

TEST(SvgItem, TextThatIsNotSvgComesBackUnchanged)
{
    for (QString const& text : {QString(), QStringLiteral("plain words"), QStringLiteral("<html/>")}) {
        SvgItem item(text);
        item.setFillColor(QColor(Qt::red));
        EXPECT_EQ(item.toSvgText(), text);
    }
}

namespace {

// A 10 x 10 square that moves from x = 0 to x = 80 over 4 s, then stays; its fill turns from red to blue.
QString const movingSquare = QStringLiteral(
    "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"tiny\" width=\"100\" height=\"10\">"
    "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\">"
    "<animateTransform attributeName=\"transform\" type=\"translate\" from=\"0 0\" to=\"80 0\" begin=\"0s\" dur=\"4s\""
    " fill=\"freeze\"/></rect></svg>");

QImage drawn(SvgItem& item)
{
    QImage image(100, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.paint(&painter, nullptr, nullptr);
    painter.end();
    return image;
}

// The first column the square covers, -1 when nothing is drawn.
int squareLeft(QImage const& image)
{
    for (int x = 0; x < image.width(); ++x) {
        if (qAlpha(image.pixel(x, 5)) > 128)
            return x;
    }
    return -1;
}

} // namespace

TEST(SvgItem, ShowsTheDocumentAtTheGivenTimeTimesTheSpeedWithinItsDuration)
{
    struct Case
    {
        int duration;
        double speed;
        std::vector<int> times;
        std::vector<int> lefts;
    };
    Case const cases[] = {
        {0, 1.0, {0, 1000, 2000, 500, 4000, 9000}, {0, 20, 40, 10, 80, 80}},
        {0, 2.0, {500, 1000, 250}, {20, 40, 10}},
        // Times past the item's life show its end; speeds that mean nothing count as 1.
        {2000, 1.0, {1000, 3000, -500}, {20, 40, 0}},
        {0, 0.0, {1000}, {20}},
        {0, -3.0, {2000}, {40}},
    };
    auto run = [&cases] {
        for (Case const& c : cases) {
            SvgItem item(movingSquare);
            item.setDuration(c.duration);
            item.setAnimationSpeed(c.speed);
            for (std::size_t i = 0; i < c.times.size(); ++i) {
                SCOPED_TRACE(
                    testing::Message() << "speed " << c.speed << " duration " << c.duration << " time " << c.times[i]);
                item.setCurrentTime(c.times[i]);
                EXPECT_EQ(squareLeft(drawn(item)), c.lefts[i]);
            }
        }
    };
    run();

    // The same on a thread without an event loop, with nothing for Qt to warn about (no timers).
    Klipwerk::Test::QtWarnings collector;
    std::thread worker(run);
    worker.join();
    EXPECT_TRUE(collector.messages().isEmpty()) << collector.messages().join('\n').toStdString();
}

TEST(SvgItem, DrawsTheCurrentColoursAndKeepsItsTextAsWritten)
{
    SvgItem item(movingSquare);
    EXPECT_EQ(item.boundingRect(), QRectF(0, 0, 100, 10));
    EXPECT_EQ(item.documentDuration(), 4000);
    item.setCurrentTime(1000);
    EXPECT_EQ(QColor(drawn(item).pixel(25, 5)), QColor(255, 0, 0));

    item.setFillColor(QColor(0, 0, 255));
    EXPECT_EQ(QColor(drawn(item).pixel(25, 5)), QColor(0, 0, 255));
    // Showing a time never changes the text the item gives back.
    EXPECT_TRUE(item.toSvgText().contains(QStringLiteral("begin=\"0s\""))) << item.toSvgText().toStdString();

    SvgItem still(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
                                 "<rect width=\"20\" height=\"10\" fill=\"#00ff00\"/></svg>"));
    EXPECT_EQ(still.documentDuration(), 0);
    EXPECT_EQ(still.boundingRect(), QRectF(0, 0, 20, 10));

    SvgItem words(QStringLiteral("plain words"));
    EXPECT_TRUE(words.boundingRect().isEmpty());
    EXPECT_EQ(squareLeft(drawn(words)), -1);
}

TEST(SvgItem, PaintsReadBackFromStylesOrAttributesAndSurviveItsText)
{
    struct Case
    {
        char const* name;
        QString svg;
        QColor fill;
        int fillOpacity;
        QColor outline;
        int outlineOpacity;
        int outlineWidth;
    };
    Case const cases[] = {
        {"attributes",
            QStringLiteral("<svg><rect fill=\"none\" stroke=\"none\"/><rect fill=\"#102030\" fill-opacity=\"0.5\""
                           " stroke=\"#405060\" stroke-width=\"3\"/></svg>"),
            QColor(0x10, 0x20, 0x30), 128, QColor(0x40, 0x50, 0x60), 255, 3},
        {"style over attribute",
            QStringLiteral("<svg><path fill=\"#ffffff\" style=\"fill:#00ff00;stroke:#0000ff;stroke-opacity:25%;"
                           "stroke-width:2px\"/></svg>"),
            QColor(0, 255, 0), 255, QColor(0, 0, 255), 64, 2},
        // SVG's defaults: black fill, no outline.
        {"nothing painted", QStringLiteral("<svg><rect/></svg>"), QColor(Qt::black), 255, QColor(Qt::black), 255, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SvgItem item(c.svg);
        EXPECT_EQ(item.fillColor(), c.fill);
        EXPECT_EQ(item.fillOpacity(), c.fillOpacity);
        EXPECT_EQ(item.outlineColor(), c.outline);
        EXPECT_EQ(item.outlineOpacity(), c.outlineOpacity);
        EXPECT_EQ(item.outlineWidth(), c.outlineWidth);
    }

    // What is set is written into the text: an item made from it reads the same.
    SvgItem item(cases[1].svg);
    item.setFillColor(QColor(200, 100, 50));
    item.setFillOpacity(128);
    item.setOutlineColor(QColor(1, 2, 3));
    item.setOutlineOpacity(300);
    item.setOutlineWidth(4);
    SvgItem reread(item.toSvgText());
    EXPECT_EQ(reread.fillColor(), QColor(200, 100, 50));
    EXPECT_EQ(reread.fillOpacity(), 128);
    EXPECT_EQ(reread.outlineColor(), QColor(1, 2, 3));
    EXPECT_EQ(reread.outlineOpacity(), 255);
    EXPECT_EQ(reread.outlineWidth(), 4);
}

TEST(SvgItem, OutlineWidthZeroDrawsNoOutlineAndAWidthBringsItBack)
{
    // A 20 x 20 square, red inside, with a blue outline around it.
    SvgItem item(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                                "<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#ff0000\" stroke=\"#0000ff\""
                                " stroke-width=\"4\"/><circle cx=\"5\" cy=\"5\" r=\"2\" stroke=\"none\"/></svg>"));
    auto edgeColour = [&item] {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        item.paint(&painter, nullptr, nullptr);
        painter.end();
        return QColor::fromRgba(image.pixel(10, 20));
    };
    EXPECT_EQ(edgeColour(), QColor(0, 0, 255));
    item.setOutlineWidth(0);
    EXPECT_EQ(item.outlineWidth(), 0);
    EXPECT_EQ(edgeColour(), QColor(255, 0, 0));
    item.setOutlineWidth(2);
    EXPECT_EQ(edgeColour(), QColor(0, 0, 255));
    // An element without an outline does not gain one.
    QDomElement const circle = firstElement(item.toSvgText(), QStringLiteral("circle"));
    EXPECT_EQ(circle.attribute(QStringLiteral("stroke")), QStringLiteral("none"));
    EXPECT_FALSE(circle.hasAttribute(QStringLiteral("stroke-width")));
}

TEST(SvgItem, FullViewTimeIsTheDocumentsOwnOrTheEndOfItsAnimations)
{
    struct Case
    {
        char const* name;
        QString svg;
        int duration;
        int fullView;
    };
    QString const animated = QString(movingSquare);
    QString withMark = animated;
    withMark.replace(QStringLiteral("<svg "), QStringLiteral("<svg data-full-view=\"1.5s\" "));
    QString withBadMark = animated;
    withBadMark.replace(QStringLiteral("<svg "), QStringLiteral("<svg data-full-view=\"soon\" "));
    Case const cases[] = {
        {"animated", animated, 4000, 4000},
        {"marked", withMark, 4000, 1500},
        {"mark that is no time", withBadMark, 4000, 4000},
        {"still", QStringLiteral("<svg width=\"2\" height=\"2\"><rect width=\"2\" height=\"2\"/></svg>"), 0, 0},
        {"not svg", QStringLiteral("words"), 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        SvgItem item(c.svg);
        // Showing a time first does not change what the document says.
        item.setCurrentTime(3000);
        (void)item.boundingRect();
        EXPECT_EQ(item.documentDuration(), c.duration);
        EXPECT_EQ(item.documentFullViewTime(), c.fullView);
    }
}

namespace {

// 200 x 100 item units over a 100 x 50 view box; the points sit in a group that is moved and doubled.
QString const adjustable
    = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" viewBox=\"0 0 100 50\">"
                     "<rect width=\"100\" height=\"50\" fill=\"#eeeeee\"/>"
                     "<g transform=\"translate(10 5) scale(2)\">"
                     "<circle id=\"adjust-1\" cx=\"5\" cy=\"5\" r=\"1\"/>"
                     "<rect id=\"adjust-2\" x=\"0\" y=\"10\" width=\"4\" height=\"2\" transform=\"rotate(90 2 11)\"/>"
                     "<circle id=\"adjust-3\" cx=\"1\" cy=\"1\" r=\"1\"/>"
                     "</g>"
                     "<circle id=\"adjust-5\" cx=\"1\" cy=\"1\" r=\"1\"/></svg>");

} // namespace

TEST(SvgItem, AdjustablePointsAreTheCentresOfNumberedElementsInItemUnits)
{
    SvgItem item(adjustable);
    // Numbering stops at the first gap.
    ASSERT_EQ(item.adjustablePointCount(), 3);
    struct Case
    {
        int index;
        QPointF position;
    };
    // (10 + 2 x, 5 + 2 y) in view box units, twice that in item units.
    Case const cases[] = {{0, QPointF(40, 30)}, {1, QPointF(28, 54)}, {2, QPointF(24, 14)}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.index);
        QPointF const at = item.adjustablePoint(c.index);
        EXPECT_NEAR(at.x(), c.position.x(), 0.01);
        EXPECT_NEAR(at.y(), c.position.y(), 0.01);
        EXPECT_EQ(item.adjustablePointBounds(c.index), QRectF(0, 0, 200, 100));
    }
    EXPECT_EQ(item.adjustablePointBounds(3), QRectF());
    EXPECT_EQ(item.adjustablePoint(-1), QPointF());
}

TEST(SvgItem, MovingAPointMovesItsElementAndIsWrittenIntoTheText)
{
    SvgItem item(adjustable);
    // Twice, so that the second move is made on top of the first.
    item.setAdjustablePoint(1, QPointF(100, 20));
    item.setAdjustablePoint(1, QPointF(150, 80));
    item.setAdjustablePoint(0, QPointF(60, 60));

    SvgItem reread(item.toSvgText());
    for (SvgItem* shown : {&item, &reread}) {
        EXPECT_NEAR(shown->adjustablePoint(1).x(), 150, 0.01);
        EXPECT_NEAR(shown->adjustablePoint(1).y(), 80, 0.01);
        EXPECT_NEAR(shown->adjustablePoint(0).x(), 60, 0.01);
        EXPECT_NEAR(shown->adjustablePoint(0).y(), 60, 0.01);
        EXPECT_NEAR(shown->adjustablePoint(2).x(), 24, 0.01);
        EXPECT_NEAR(shown->adjustablePoint(2).y(), 14, 0.01);
    }
    // The element keeps its own turn after one combined move.
    QDomDocument document;
    document.setContent(item.toSvgText());
    QDomElement const rect = document.elementsByTagName(QStringLiteral("rect")).item(1).toElement();
    EXPECT_EQ(rect.attribute(QStringLiteral("transform")).count(QStringLiteral("translate")), 1);
    EXPECT_TRUE(rect.attribute(QStringLiteral("transform")).endsWith(QStringLiteral("rotate(90 2 11)")));
}

TEST(SvgItem, ADragOfTheMovableItemReportsOneMoveAndAClickNone)
{
    QGraphicsScene scene(0, 0, 400, 400);
    auto* item = new SvgItem(adjustable);
    scene.addItem(item);
    int moves = 0;
    QObject::connect(item, &SvgItem::itemMoved, [&moves] { ++moves; });

    struct Case
    {
        char const* name;
        bool movable;
        Qt::MouseButton button;
        QPointF to;
        int moves;
    };
    Case const cases[] = {
        {"drag", true, Qt::LeftButton, QPointF(80, 60), 1},
        {"click", true, Qt::LeftButton, QPointF(50, 50), 0},
        {"right drag", true, Qt::RightButton, QPointF(80, 60), 0},
        {"fixed item", false, Qt::LeftButton, QPointF(80, 60), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        moves = 0;
        item->setFlag(QGraphicsItem::ItemIsMovable, c.movable);
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setButton(c.button);
        release.setButtonDownScenePos(c.button, QPointF(50, 50));
        release.setScenePos(c.to);
        scene.sendEvent(item, &release);
        EXPECT_EQ(moves, c.moves);
    }
}
