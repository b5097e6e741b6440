#include "TimerItem/TimerItem.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

QString const defaultComment
    = QStringLiteral("<!-- start-time:0; format:hh:mm:ss:zzz; background-color:4278190080; reverse:0; -->");

TimerItem::Settings settingsOf(int startTime, QString const& format, QColor const& colour, bool reverse)
{
    TimerItem::Settings settings;
    settings.startTime = startTime;
    settings.format = format;
    settings.backgroundColor = colour;
    settings.reverse = reverse;
    return settings;
}

bool near(QColor const& a, QColor const& b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::string describe(QColor const& colour)
{
    return QStringLiteral("(%1, %2, %3, %4)")
        .arg(colour.red())
        .arg(colour.green())
        .arg(colour.blue())
        .arg(colour.alpha())
        .toStdString();
}

TEST(TimerItem, ANewItemWritesTheDefaultSettingsAfterItsHtml)
{
    QTextDocument document;
    document.setHtml("<p>00:00:01:000</p>");
    TimerItem item(QSizeF(300, 100), &document);
    TimerItem::Settings const settings = item.settings();
    EXPECT_EQ(settings.startTime, 0);
    EXPECT_EQ(settings.format.toStdString(), "hh:mm:ss:zzz");
    EXPECT_FALSE(settings.reverse);
    EXPECT_EQ(settings.backgroundColor, QColor(0, 0, 0, 255));
    EXPECT_EQ(item.toHtmlEx().toStdString(), (document.toHtml() + defaultComment).toStdString());
}

TEST(TimerItem, WritesEachSettingOnceAndKeepsTheFormatFromBreakingTheComment)
{
    struct Case
    {
        char const* what;
        TimerItem::Settings settings;
        QString comment;
    };
    Case const cases[] = {
        {"counting down from -5 s over half-transparent red", settingsOf(-5000, "mm:ss", QColor(255, 0, 0, 128), true),
            "<!-- start-time:-5000; format:mm:ss; background-color:2164195328; reverse:1; -->"},
        {"place markers in the format stay literal", settingsOf(7, "%1 %2 %3 %4", Qt::black, false),
            "<!-- start-time:7; format:%1 %2 %3 %4; background-color:4278190080; reverse:0; -->"},
        {"semicolons are dropped", settingsOf(0, "hh;mm;ss", Qt::black, false),
            "<!-- start-time:0; format:hhmmss; background-color:4278190080; reverse:0; -->"},
        {"a comment end is dropped", settingsOf(0, "ss-->zzz", Qt::black, false),
            "<!-- start-time:0; format:sszzz; background-color:4278190080; reverse:0; -->"},
        {"so is one left by dropping a semicolon", settingsOf(0, "a--;>b", Qt::black, false),
            "<!-- start-time:0; format:ab; background-color:4278190080; reverse:0; -->"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        TimerItem item(QSizeF(300, 100));
        item.setSettings(c.settings);
        QString const html = item.toHtmlEx();
        EXPECT_EQ(html.mid(html.indexOf("<!-- start-time:")).toStdString(), c.comment.toStdString());
        EXPECT_EQ(item.settings().format.toStdString(), c.settings.format.toStdString())
            << "the item keeps the format it was given";

        // Read back as a title, the comment shows nothing.
        QTextDocument title;
        title.setHtml(html);
        EXPECT_EQ(title.toPlainText().toStdString(), "");
    }
}

TEST(TimerItem, BackgroundKeepsItsOwnAlphaWhileTheTextFollowsTheSceneOpacity)
{
    QFont const font(QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(QFontInfo(font).family(), QStringLiteral("DejaVu Sans")) << "fonts-dejavu-core is not installed";
    // One full block: solid ink whose middle is far from any edge.
    QFont sized = font;
    sized.setPixelSize(40);
    QFontMetricsF const metrics(sized);
    QRectF const block = metrics.boundingRect(QChar(0x2588));
    double const margin = 4; // the document's own margin
    QPoint const ink = QPointF(margin + block.center().x(), margin + metrics.ascent() + block.center().y()).toPoint();

    struct Case
    {
        char const* what;
        double opacity;
        QColor background;
        CacheType cache;
        QColor backgroundPixel, inkPixel;
    };
    Case const cases[] = {
        {"opaque", 1.0, Qt::black, NoCache, Qt::black, Qt::white},
        {"half opaque scene", 0.5, Qt::black, NoCache, Qt::black, QColor(128, 128, 128)},
        {"half opaque scene, cached text", 0.5, Qt::black, DeviceCache, Qt::black, QColor(128, 128, 128)},
        {"half-transparent background in a half opaque scene", 0.5, QColor(255, 0, 0, 128), NoCache,
            QColor(255, 0, 0, 128), QColor(255, 170, 170, 191)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QTextDocument document;
        document.setHtml(QStringLiteral("<span style=\"font-family:'DejaVu Sans'; font-size:40px; color:#ffffff\">"
                                        "%1</span>")
                             .arg(QChar(0x2588)));
        QGraphicsScene scene;
        auto* item = new TimerItem(QSizeF(200, 80), &document);
        item->setSettings(settingsOf(0, "ss", c.background, false));
        item->setOpacity(c.opacity);
        item->setCacheType(c.cache);
        scene.addItem(item);
        QRectF const bounds = item->boundingRect();
        ASSERT_TRUE(bounds.contains(ink));

        // The second drawing is the one a cache would serve.
        QImage image(bounds.size().toSize() + QSize(20, 20), QImage::Format_ARGB32);
        for (int drawing = 0; drawing < 2; ++drawing) {
            image.fill(Qt::transparent);
            QPainter painter(&image);
            scene.render(&painter, QRectF(image.rect()), QRectF(QPointF(-10, -10), QSizeF(image.size())));
        }

        // The background fills the whole item, corner to corner.
        for (QPointF const& inside : {bounds.topLeft() + QPointF(1, 1), bounds.bottomRight() - QPointF(2, 2)}) {
            QColor const corner = image.pixelColor(inside.toPoint() + QPoint(10, 10));
            EXPECT_TRUE(near(corner, c.backgroundPixel)) << describe(corner);
        }
        QColor const glyph = image.pixelColor(ink + QPoint(10, 10));
        EXPECT_TRUE(near(glyph, c.inkPixel)) << describe(glyph);
        QColor const outside = image.pixelColor(5, 5);
        EXPECT_EQ(outside.alpha(), 0) << "nothing outside the item";
    }
}

} // namespace
