#include <gfxsvg/SvgItem.h>

#include <gtest/gtest.h>
#include <testsupport/QtWarnings.h>

#include <QDomDocument>
#include <QDomElement>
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
