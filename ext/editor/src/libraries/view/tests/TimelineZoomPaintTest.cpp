#include "TimelineSceneTestSupport.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItemKinds.h"
#include "Timeline/ClipMoveController.h"
#include "Timeline/ItemSupport.h"

#include "Transition/Object.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QScrollBar>

#include <cmath>
#include <functional>
#include <iterator>

namespace {

using namespace TimelineSceneTest;

QColor const kBorder(250, 10, 10);
QColor const kBadge(10, 250, 250);

QImage blank()
{
    QImage image(300, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Draws with `fill` and, where it declines, with `stroke`; gives both pictures and whether it declined.
struct Drawn
{
    QImage filled;
    QImage stroked;
    bool declined = false;
};

Drawn draw(QTransform const& transform, QRect const& clip, std::function<bool(QPainter&)> const& fill,
    std::function<void(QPainter&)> const& stroke, std::function<void(QPainter&)> const& setUp = {})
{
    Drawn drawn {blank(), blank()};
    {
        QPainter painter(&drawn.stroked);
        painter.setClipRect(clip);
        painter.setTransform(transform);
        if (setUp)
            setUp(painter);
        stroke(painter);
    }
    QPainter painter(&drawn.filled);
    painter.setClipRect(clip);
    painter.setTransform(transform);
    if (setUp)
        setUp(painter);
    drawn.declined = !fill(painter);
    return drawn;
}

TEST(TimelineSpans, HorizontalLinesFillTheStrokersPixels)
{
    QRandomGenerator random(26);
    int filled = 0;
    for (int i = 0; i < 3000; ++i) {
        // Zoomed out from 1 to 1/3600 of a unit a pixel, integer and fractional offsets and ends,
        // lines that run off the device on either side.
        double const scale = 1.0 / (1.0 + random.bounded(i % 2 ? 3600.0 : 60.0));
        double const dy = double(random.bounded(0, 6)) + (i % 3 == 0 ? random.bounded(1.0) : 0.0);
        QTransform const transform(scale, 0, 0, 1, random.bounded(100.0) - 50.0, dy);
        double y = double(random.bounded(0, 4)) + (i % 5 == 0 ? random.bounded(1.0) : 0.0);
        double a = (random.bounded(10000.0) - 2000.0) / (scale * 30);
        double b = a + random.bounded(9000.0) / (scale * 30);
        if (i % 4 == 0) {
            a = std::round(a);
            b = std::round(b);
        }
        QLineF const line(i % 7 ? QPointF(a, y) : QPointF(b, y), i % 7 ? QPointF(b, y) : QPointF(a, y));
        QRect const clip = i % 2 ? QRect(0, 0, 300, 80) : QRect(random.bounded(0, 200), 0, 90, 80);
        Drawn const drawn = draw(
            transform, clip, [&](QPainter& p) { return TimelineItems::fillHorizontalLine(&p, line, Qt::red); },
            [&](QPainter& p) {
                p.setPen(QColor(Qt::red));
                p.drawLine(line);
            });
        if (drawn.declined)
            continue;
        ++filled;
        ASSERT_EQ(drawn.filled, drawn.stroked) << "case " << i << ": " << line.x1() << ".." << line.x2() << " at "
                                               << y << ", scale " << scale;
    }
    // Lines shorter than two pixels are stroked; nearly every case is filled.
    EXPECT_GT(filled, 2800);
}

TEST(TimelineSpans, UnclippedOutlinesFillTheStrokersPixels)
{
    QRandomGenerator random(28);
    int filled = 0;
    for (int i = 0; i < 3000; ++i) {
        QTransform const transform = QTransform::fromTranslate(
            random.bounded(100.0) - 50.0, i % 2 ? random.bounded(3.0) : double(random.bounded(0, 3)));
        double const x = random.bounded(400.0) - 100.0 + (i % 3 == 0 ? 0.5 : 0.0);
        double const y = double(random.bounded(0, 10)) + 0.5 + (i % 5 == 0 ? random.bounded(1.0) : 0.0);
        double width = 2 + random.bounded(300.0);
        if (i % 4 == 0)
            width = std::round(width);
        QRectF const rect(x, y, width - 1, double(random.bounded(2, 50)));
        QRect const clip = i % 2 ? QRect(0, 0, 300, 80) : QRect(random.bounded(0, 200), 0, 90, 80);
        Drawn const drawn = draw(
            transform, clip, [&](QPainter& p) { return TimelineItems::fillRectOutline(&p, rect, kBorder); },
            [&](QPainter& p) {
                p.setPen(QPen(kBorder, 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                p.setBrush(Qt::NoBrush);
                p.drawRect(rect);
            });
        QRectF const onDevice = transform.mapRect(rect);
        // Where the stroker clips an edge at the device's border it places corners otherwise.
        if (onDevice.left() < 0 || onDevice.right() >= 299 || onDevice.bottom() >= 79) {
            EXPECT_TRUE(drawn.declined) << "case " << i;
        }
        if (drawn.declined)
            continue;
        ++filled;
        ASSERT_EQ(drawn.filled, drawn.stroked) << "case " << i << ": " << onDevice.x() << "," << onDevice.y() << " "
                                               << onDevice.width() << "x" << onDevice.height();
    }
    EXPECT_GT(filled, 1000);
}

// A caption kept laid out draws what drawText draws: placed, clipped where it overflows, laid out again when the text
// or the font changes, and handed to drawText where it would not be one left-aligned line.
TEST(TimelineCaptions, ALaidOutCaptionDrawsWhatDrawTextDraws)
{
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    bold.setPixelSize(13);
    QFont italic = QGuiApplication::font();
    italic.setItalic(true);
    italic.setPointSizeF(15.5);
    QFont const fonts[] = {QGuiApplication::font(), bold, italic};
    struct Caption
    {
        QString text;
        bool oneLine; // drawn from the layout
    };
    Caption const captions[]
        = {{QStringLiteral("Default name"), true}, {QStringLiteral("holiday-2024-beach_final (2).mp4"), true},
            {QStringLiteral("\u00c9t\u00e9 \u00e0 Z\u00fcrich \u00c5ngstr\u00f6m gjpqy"), true},
            {QStringLiteral("\u05e9\u05dc\u05d5\u05dd and \u0645\u0631\u062d\u0628\u0627"), true},
            {QStringLiteral("W"), true}, {QStringLiteral("A & B"), true}, {QStringLiteral("a\tb"), false},
            {QStringLiteral("two\nlines"), false}, {QStringLiteral("trailing "), false},
            {QStringLiteral("line\u2028separator"), false}};
    Qt::LayoutDirection const directions[] = {Qt::LeftToRight, Qt::LayoutDirectionAuto, Qt::RightToLeft};
    QRandomGenerator random(31);
    TimelineItems::CaptionLayout layout;
    for (int i = 0; i < 600; ++i) {
        Caption const& caption = captions[(i / 3) % std::size(captions)];
        QString const& text = caption.text;
        QFont const& font = fonts[i % 3];
        Qt::LayoutDirection const direction = directions[(i / 2) % 3];
        // Whole and fractional places, rectangles wider and narrower than the text, lower than its line.
        double const x = random.bounded(200.0) - 20.0 + (i % 4 == 0 ? 0.0 : random.bounded(1.0));
        double const y = random.bounded(40.0) + (i % 5 == 0 ? 0.0 : random.bounded(1.0));
        QRectF const rect(x, y, i % 6 == 0 ? 4.0 : random.bounded(300.0), i % 7 == 0 ? 6.0 : 8 + random.bounded(40.0));
        QTransform const transform = QTransform::fromTranslate(i % 2 ? random.bounded(3.0) : 0.0, 0);
        QRect const clip = i % 3 ? QRect(0, 0, 300, 80) : QRect(random.bounded(0, 200), 0, 90, 80);
        Drawn const drawn = draw(
            transform, clip,
            [&](QPainter& p) {
                p.setPen(QColor(20, 20, 200));
                p.setFont(font);
                p.setLayoutDirection(direction);
                // Twice: the second draws from what the first laid out. Half the cases as a caller that restores
                // the painter after.
                for (int pass = 0; pass < 2; ++pass) {
                    if ((i / 6) % 2) {
                        p.save();
                        layout.drawRestored(&p, rect, text);
                        p.restore();
                    } else {
                        layout.draw(&p, rect, text);
                    }
                }
                return true;
            },
            [&](QPainter& p) {
                p.setPen(QColor(20, 20, 200));
                p.setFont(font);
                p.setLayoutDirection(direction);
                for (int pass = 0; pass < 2; ++pass)
                    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
            });
        EXPECT_EQ(layout.drewFromLayout(), caption.oneLine && direction != Qt::RightToLeft) << "case " << i;
        ASSERT_EQ(drawn.filled, drawn.stroked)
            << "case " << i << ": \"" << text.toStdString() << "\" in " << font.toString().toStdString()
            << ", direction " << direction << " at " << rect.x() << "," << rect.y() << " " << rect.width() << "x"
            << rect.height();
    }
}

TEST(TimelineSpans, LeaveToTheStrokerWhatTheyWereNotCheckedFor)
{
    QLineF const line(0, 2, 5000, 2);
    QRectF const rect(10.5, 10.5, 50, 20);
    struct Row
    {
        char const* what;
        QTransform transform;
        std::function<void(QPainter&)> setUp;
    };
    Row const rows[] = {
        {"zoomed in past a unit a pixel", QTransform::fromScale(2, 1), {}},
        {"antialiased", QTransform::fromScale(0.1, 1),
            [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing, true); }},
        {"translucent", QTransform::fromScale(0.1, 1), [](QPainter& p) { p.setOpacity(0.5); }},
        {"rotated", QTransform().rotate(10), {}},
    };
    for (Row const& row : rows) {
        Drawn const drawn = draw(
            row.transform, QRect(0, 0, 300, 80),
            [&](QPainter& p) {
                return TimelineItems::fillHorizontalLine(&p, line, Qt::red)
                    || TimelineItems::fillRectOutline(&p, rect, Qt::red);
            },
            [](QPainter&) {}, row.setUp);
        EXPECT_TRUE(drawn.declined) << row.what;
        EXPECT_EQ(drawn.filled, blank()) << row.what;
    }
}

class ZoomPaintFixture : public SceneFixture
{
protected:
    ZoomPaintFixture()
    {
        TimelineGraphicsView* view = widget.view();
        view->setVideoClipNormalBg(QColor(10, 20, 30));
        view->setVideoClipSelectedBg(QColor(70, 80, 90));
        view->setClipBorderColor(kBorder);
        view->setHDelimiterColor(QColor(200, 200, 0));
        view->setHDelimiterBorderColor(QColor(0, 200, 0));
        view->setLeftSideTransitionAreaColor(QColor(120, 0, 120));
        view->setRightSideTransitionAreaColor(QColor(0, 0, 120));
        view->setVideoClipHeight(60);
        view->setAudioClipHeight(50);
        view->setIconScaleFactor(1.0f);
        QPixmap badge(14, 10);
        badge.fill(kBadge);
        view->setEffectsPixmapNormal(badge);
        view->setEffectsPixmapHover(badge);
        widget.show();
        settle();
    }

    // At the timeline's start, where a zoom step may have scrolled elsewhere.
    void scaleTo(int index)
    {
        widget.setScale(index);
        settle();
        widget.view()->horizontalScrollBar()->setValue(widget.view()->horizontalScrollBar()->minimum());
        settle();
    }

    QImage picture()
    {
        settle();
        return widget.view()->viewport()->grab().toImage();
    }

    TimelineScene::AdjustmentsIndicator* badgeOf(Clip const* clip) const
    {
        for (QGraphicsItem* child : item(clip)->childItems()) {
            if (auto* badge = dynamic_cast<TimelineScene::AdjustmentsIndicator*>(child))
                return badge;
        }
        return nullptr;
    }

    // The track headers are widgets of their own, not what these tests are about.
    int differingRightOfHeaders(QImage const& a, QImage const& b) const
    {
        if (a.size() != b.size())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = widget.scene()->leftHeaderSpace() + 4; x < a.width(); ++x)
                differing += a.pixel(x, y) != b.pixel(x, y);
        }
        return differing;
    }

    QRect onView(QGraphicsItem const* shown) const
    {
        return widget.view()->mapFromScene(shown->sceneBoundingRect()).boundingRect();
    }
};

// A zoom step updates only what follows the scale; the picture must be the one the full layout gives.
TEST_F(ZoomPaintFixture, AZoomStepDrawsWhatTheFullLayoutDraws)
{
    Clip* selected = makeClip();
    // Video badges are cut at the thumbnail's width: a sound's shows without one.
    Clip* fast = makeClip(Clip::AudioClip, 8000);
    Clip* marked = makeClip();
    marked->transition = new Transition::Object;
    Clip* last = makeClip();
    int const wide = widget.defaultScale() + 2;
    int const narrow = widget.defaultScale() - 1;
    put({{selected, timing(MainVideo, 0, 4000)}, {fast, timing(Music, 4000, 4000, 4000)},
        {marked, timing(MainVideo, 8000, 4000, 100000, 0, 0, 500)}, {last, timing(MainVideo, 11000, 4000)}});
    item(selected)->setSelected(true);
    auto const layOutAll = [&] {
        for (Clip const* clip : {selected, fast, marked, last})
            item(clip)->updateContent();
    };
    scaleTo(wide);
    layOutAll();
    QImage const laidOut = picture();
    // The selection's outline, the badge and the transition marker are on it.
    QRect const outline = widget.view()->mapFromScene(item(selected)->mapToScene(item(selected)->paintedRect()))
                              .boundingRect();
    EXPECT_EQ(laidOut.pixelColor(outline.center().x(), outline.top()), kBorder);
    ASSERT_NE(badgeOf(fast), nullptr);
    ASSERT_TRUE(badgeOf(fast)->isVisible());
    EXPECT_EQ(laidOut.pixelColor(onView(badgeOf(fast)).center()), kBadge);
    ASSERT_NE(badgeOf(selected), nullptr);
    EXPECT_FALSE(badgeOf(selected)->isVisible());

    scaleTo(narrow);
    QImage const zoomed = picture();
    EXPECT_GT(differingRightOfHeaders(zoomed, laidOut), 0);
    // The badge keeps its pixel size and its place by the clip's corner at every zoom.
    for (int index : {narrow, wide}) {
        scaleTo(index);
        QRect const badge = onView(badgeOf(fast));
        QRect const clip = widget.view()->mapFromScene(item(fast)->mapToScene(item(fast)->paintedRect())).boundingRect();
        EXPECT_NEAR(badge.width(), 14, 1) << index;
        EXPECT_NEAR(badge.height(), 10, 1) << index;
        EXPECT_NEAR(badge.left() - clip.left(), widget.view()->leftContentIndent(), 2) << index;
    }
    EXPECT_EQ(differingRightOfHeaders(picture(), laidOut), 0);
    // What the whole layout of every item gives at the narrow scale.
    scaleTo(narrow);
    layOutAll();
    EXPECT_EQ(differingRightOfHeaders(picture(), zoomed), 0);
}

// Clips, outlines, badges and tape lines move with a scroll by whole pixels and nothing else changes.
TEST_F(ZoomPaintFixture, AScrollShiftsThePictureAndNothingElse)
{
    std::vector<std::pair<Clip const*, ClipTiming>> clips;
    for (int i = 0; i < 12; ++i) {
        Clip* clip = makeClip(Clip::VideoClip, i % 3 == 1 ? 8000 : 4000);
        clips.push_back({clip, timing(MainVideo, i * 4000, 4000, 4000)});
    }
    put(clips);
    scaleTo(widget.defaultScale() + 1);
    QScrollBar* bar = widget.view()->horizontalScrollBar();
    bar->setValue(bar->minimum() + 40);
    settle();
    int const shift = 173;
    // The stroker places an outline's corners otherwise where the device's border clips it: the
    // selected clip is whole in both pictures.
    TimelineScene::ClipItem* chosen = nullptr;
    int const width = widget.view()->viewport()->width();
    for (auto const& entry : clips) {
        QRect const shown = widget.view()->mapFromScene(item(entry.first)->sceneBoundingRect()).boundingRect();
        if (!chosen && shown.left() > shift + widget.scene()->leftHeaderSpace() + 10 && shown.right() < width - 10)
            chosen = item(entry.first);
    }
    ASSERT_NE(chosen, nullptr);
    widget.scene()->clearSelection();
    chosen->setSelected(true);
    QImage const before = picture();
    bar->setValue(bar->value() + shift);
    ASSERT_EQ(bar->value(), bar->minimum() + 40 + shift);
    QImage const after = picture();
    // Right of the track headers, which stay put.
    int const from = widget.scene()->leftHeaderSpace() + 4;
    int differing = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = from; x + shift < before.width(); ++x)
            differing += after.pixel(x, y) != before.pixel(x + shift, y);
    }
    EXPECT_EQ(differing, 0);
    bar->setValue(bar->value() - shift);
    EXPECT_EQ(differingRightOfHeaders(picture(), before), 0);
}

// A link bar keeps its width in device pixels at every zoom: it is drawn there, and found there by the mouse.
TEST_F(ZoomPaintFixture, ALinkBarKeepsItsPixelWidthAtEveryZoom)
{
    QColor const bar(250, 130, 10);
    widget.view()->setAudioLinkColor(bar);
    Clip* video = makeClip(Clip::VideoClip, 8000);
    Clip* music = makeClip(Clip::AudioClip, 8000);
    // The bar crosses the empty row of the video's own sound.
    put({{video, timing(MainVideo, 0, 8000, 8000)}, {music, timing(Music, 1000, 4000, 4000)}},
        {{music, linkTo(video, 1000)}});
    auto* link = dynamic_cast<TimelineScene::LinkItem*>(
        widget.scene()->linksSynchronizer()->linkOf(item(music)).indicator);
    ASSERT_NE(link, nullptr);
    TimelineStyle const& look = TimelineItems::styleOf(link);
    for (int index : {widget.defaultScale() + 2, widget.defaultScale() - 1, 0, widget.defaultScale()}) {
        scaleTo(index);
        QRectF const shown = widget.view()->viewportTransform().mapRect(link->sceneBoundingRect());
        QPointF const origin = widget.view()->viewportTransform().map(link->scenePos());
        EXPECT_NEAR(shown.width(), 2, 0.01) << index;
        EXPECT_NEAR(shown.left() - origin.x(), look.paintedRectHorIndent() + 1, 0.01) << index;
        QPoint const middle(int(std::floor(shown.left())) + 1, int(shown.center().y()));
        EXPECT_EQ(picture().pixelColor(middle), bar) << index;
        EXPECT_TRUE(widget.view()->items(middle).contains(link)) << index;
        EXPECT_FALSE(widget.view()->items(middle + QPoint(4, 0)).contains(link)) << index;
    }
}

// A badge that shows after the clip was laid out follows later zoom steps, and is drawn whole even
// where it reaches past a narrow clip.
TEST_F(ZoomPaintFixture, ABadgeThatShowsLaterFollowsTheZoomWhole)
{
    Clip* sound = makeClip(Clip::AudioClip, 4000);
    put({{sound, timing(Music, 0, 4000, 4000)}});
    int const wide = widget.defaultScale() + 1;
    int const narrow = widget.defaultScale() - 1;
    scaleTo(wide);
    ASSERT_NE(badgeOf(sound), nullptr);
    EXPECT_FALSE(badgeOf(sound)->isVisible());
    // Twice the speed: the badge shows.
    Clip* fast = makeClip(Clip::AudioClip, 8000);
    put({{fast, timing(Music, 8000, 4000, 4000)}});
    scaleTo(narrow);
    // Narrower than the badge at some zoom step.
    Clip* narrowClip = makeClip(Clip::AudioClip, 200);
    put({{narrowClip, timing(Music, 16000, 100, 100)}});
    for (int index : {wide, narrow, 0}) {
        scaleTo(index);
        ASSERT_TRUE(badgeOf(fast)->isVisible());
        QRect const badge = onView(badgeOf(fast));
        QRect const clip = widget.view()->mapFromScene(item(fast)->mapToScene(item(fast)->paintedRect())).boundingRect();
        EXPECT_NEAR(badge.left() - clip.left(), widget.view()->leftContentIndent(), 2) << index;
        EXPECT_NEAR(badge.width(), 14, 1) << index;
    }
    bool reached = false;
    for (int index = 0; index < widget.scalesCount() && !reached; ++index) {
        scaleTo(index);
        ASSERT_TRUE(badgeOf(narrowClip)->isVisible());
        QRect const badge = onView(badgeOf(narrowClip));
        QRect const clip = widget.view()->mapFromScene(item(narrowClip)->sceneBoundingRect()).boundingRect();
        if (badge.right() < clip.right() + 3 || badge.width() < 12)
            continue;
        reached = true;
        QImage const shown = picture();
        EXPECT_EQ(shown.pixelColor(clip.right() + 2, badge.center().y()), kBadge) << index;
    }
    EXPECT_TRUE(reached);
}

} // namespace
