#include "Collection/ButtonItem.h"
#include "Collection/CollectionItemBase.h"
#include "Collection/CollectionStyle.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using EditorCollection::ButtonItem;
using EditorCollection::CollectionItemBase;

namespace {

QPixmap filled(QColor const& colour, QSize const& size = QSize(8, 8))
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

QColor const previewColour(0, 0, 200);
QColor const downloadingColour(0, 200, 0);
QColor const erroredColour(200, 0, 0);
QColor const badgeColour(230, 230, 0);
QColor const normalColour(40, 40, 40);
QColor const hoverColour(0, 160, 160);
QColor const pressedColour(255, 0, 255);
QColor const starNormal(10, 10, 10), starHover(20, 20, 20), starActive(250, 130, 0);
QColor const crossNormal(30, 30, 30), crossHover(60, 60, 60), crossActive(90, 90, 90);

struct TestStyle : CollectionStyle
{
    int width = 60, height = 40, lines = 2, spacing = 4;
    int badgeWidth = 10, badgeHeight = 6;
    QPixmap badge = filled(badgeColour);

    int previewWidth() const override { return width; }
    int previewHeight() const override { return height; }
    int textStrings() const override { return lines; }
    int textSpacing() const override { return spacing; }
    int verticalSpacing() const override { return 5; }
    int horisontalSpacing() const override { return 5; }
    int cMarginLeft() const override { return 0; }
    int cMarginTop() const override { return 0; }
    int cMarginRight() const override { return 0; }
    int cMarginBottom() const override { return 0; }
    QColor textNormalColor() const override { return normalColour; }
    QColor textHoverColor() const override { return hoverColour; }
    QColor textPressedColor() const override { return pressedColour; }
    QPixmap inAccessiblePixmap() const override { return filled(downloadingColour); }
    QPixmap erroredPixmap() const override { return filled(erroredColour); }
    QPixmap favIconActive() const override { return filled(starActive); }
    QPixmap favIconNormal() const override { return filled(starNormal); }
    QPixmap favIconHover() const override { return filled(starHover); }
    int favIconWidth() const override { return 12; }
    int favIconHeight() const override { return 12; }
    int favIconMarginH() const override { return 2; }
    int favIconMarginV() const override { return 2; }
    QPixmap removeIconActive() const override { return filled(crossActive); }
    QPixmap removeIconNormal() const override { return filled(crossNormal); }
    QPixmap removeIconHover() const override { return filled(crossHover); }
    int removeIconWidth() const override { return 10; }
    int removeIconHeight() const override { return 10; }
    int removeIconMarginH() const override { return 46; }
    int removeIconMarginV() const override { return 2; }
    QPixmap newItemPixmap() const override { return badge; }
    int newItemWidth() const override { return badgeWidth; }
    int newItemHeight() const override { return badgeHeight; }
    QPixmap newCategoryPixmap() const override { return QPixmap(); }
    int newCategoryWidth() const override { return 0; }
    int newCategoryHeight() const override { return 0; }
};

// What the tile paints, buttons included, on white.
QImage grabTile(QGraphicsScene& scene, CollectionItemBase const& tile)
{
    QRectF const area = tile.sceneBoundingRect();
    QImage image(area.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), area.size()), area);
    return image;
}

class CollectionTile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tile = new CollectionItemBase(&style);
        tile->setPreview(filled(previewColour, QSize(style.width, style.height)));
        tile->setNameTag("Gaussian blur");
        tile->setDescriptionTag("Softens the picture");
        scene.addItem(tile);
    }

    // A shown view of the scene, for mouse input.
    QGraphicsView& showView()
    {
        view = std::make_unique<QGraphicsView>(&scene);
        view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        view->resize(300, 200);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return *view;
    }

    QPoint viewPoint(QGraphicsItem const* item, QPointF const& local) const
    {
        return view->mapFromScene(item->mapToScene(local));
    }

    void hoverTile()
    {
        QTest::mouseMove(view->viewport(), viewPoint(tile, QPointF(style.width / 2, style.height - 5)));
        QApplication::processEvents();
        grabTile(scene, *tile); // a paint renews the buttons' visibility
    }

    TestStyle style;
    QGraphicsScene scene;
    CollectionItemBase* tile = nullptr;
    std::unique_ptr<QGraphicsView> view;
};

// The overlay over the preview and the tooltip's suffix follow the download bits; a failed download wins over
// downloading, and a tile that never got a status shows as downloading.
TEST_F(CollectionTile, DownloadBitsChooseTheOverlayAndTheTooltipSuffix)
{
    struct Case
    {
        int status; // -1: never set
        QColor preview;
        char const* tooltip;
    } const cases[] = {
        {-1, downloadingColour, "Softens the picture (Downloading)"},
        {0x01, downloadingColour, "Softens the picture (Downloading)"},
        {0x09, erroredColour, "Softens the picture (Download error)"},
        {0x08 | 0x10 | 0x40, erroredColour, "Softens the picture (Download error)"},
        {0x00, previewColour, "Softens the picture"},
        {0x04 | 0x10, previewColour, "Softens the picture"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.status);
        scene.removeItem(tile);
        delete tile;
        SetUp();
        if (c.status >= 0)
            tile->setStatus(c.status);
        else
            tile->retranslate();
        QImage const image = grabTile(scene, *tile);
        EXPECT_EQ(image.pixelColor(style.width / 2, style.height / 2), c.preview);
        EXPECT_EQ(image.pixelColor(style.width / 3, style.height - 3), c.preview);
        EXPECT_EQ(tile->toolTip(), QString::fromUtf8(c.tooltip));
    }
}

// The badge of a new tile fills (w + 1) x (h + 1) pixels ending at the preview's last row and column, so a
// 0 x 0 badge is one pixel; without the new bit or without a picture nothing is drawn.
TEST_F(CollectionTile, NewBadgeEndsAtThePreviewsBottomRightCorner)
{
    struct Case
    {
        int status;
        int w, h;
        bool picture;
        bool drawn;
    } const cases[] = {
        {0x20, 10, 6, true, true},
        {0x20, 0, 0, true, true},
        {0x20 | 0x10, 3, 12, true, true},
        {0x10, 10, 6, true, false},
        {0x30, 10, 6, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.w << "x" << c.h);
        style.badgeWidth = c.w;
        style.badgeHeight = c.h;
        style.badge = c.picture ? filled(badgeColour) : QPixmap();
        tile->setStatus(c.status);
        QImage const image = grabTile(scene, *tile);
        int const pw = style.width, ph = style.height;
        QRect const expected(pw - 1 - c.w, ph - 1 - c.h, c.w + 1, c.h + 1);
        QRect found;
        for (int y = 0; y < ph; ++y)
            for (int x = 0; x < pw; ++x)
                if (image.pixelColor(x, y) == badgeColour)
                    found |= QRect(x, y, 1, 1);
        if (c.drawn)
            EXPECT_EQ(found, expected);
        else
            EXPECT_TRUE(found.isNull()) << found.x() << "," << found.y() << " " << found.width();
    }
}

// The lines above the last are filled by word wrap; the last shows the end of what is left, after an ellipsis.
TEST(CollectionTileName, LastLineShowsTheEndOfTheRestAfterAnEllipsis)
{
    QFont const font = QApplication::font();
    QFontMetrics const metrics(font);
    QString const ellipsis(QChar(0x2026));
    // Two words to a line.
    int const width = metrics.horizontalAdvance(QStringLiteral("Tree Tree ")) + 1;
    QString const longName = QStringLiteral("Tree Tree Tree Tree Tree Tree Tree Leaf");

    struct Case
    {
        QString name;
        int lines;
        QString head;
        QString last; // "*": the elided end of the rest
    } const cases[] = {
        {QStringLiteral("Tree"), 2, QStringLiteral("Tree"), QString()},
        {QStringLiteral("Tree"), 1, QString(), QStringLiteral("Tree")},
        {QStringLiteral("Tree Tree Leaf"), 3, QStringLiteral("Tree Tree Leaf"), QString()},
        {longName, 2, QStringLiteral("Tree Tree "), QStringLiteral("*")},
        {longName, 3, QStringLiteral("Tree Tree Tree Tree "), QStringLiteral("*")},
        {longName, 1, QString(), QStringLiteral("*")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name.toStdString() << " on " << c.lines);
        QString const text = CollectionItemBase::composeName(c.name, font, width, c.lines);
        int const lineBreak = text.indexOf('\n');
        ASSERT_GE(lineBreak, 0);
        EXPECT_EQ(text.left(lineBreak), c.head);
        QString const last = text.mid(lineBreak + 1);
        if (c.last != QStringLiteral("*")) {
            EXPECT_EQ(last, c.last);
            continue;
        }
        ASSERT_TRUE(last.startsWith(ellipsis)) << last.toStdString();
        QString const end = last.mid(1);
        EXPECT_TRUE(c.name.endsWith(end)) << last.toStdString();
        EXPECT_TRUE(end.endsWith(QStringLiteral("e Leaf"))) << last.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(last), width);
    }
}

// Where a line's ink lies and how much of it there is; text drawn by other calls may sit a pixel aside.
struct Ink
{
    QRect box;
    double amount = 0;
};

Ink inkOf(QImage const& image, QRect const& area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            int const darkness = 255 - qGray(image.pixel(x, y));
            if (darkness > 0) {
                ink.box |= QRect(x, y, 1, 1);
                ink.amount += darkness;
            }
        }
    return ink;
}

// The tile's two text lines show the name's first words and, after an ellipsis, the name's end.
TEST_F(CollectionTile, TwoLineNameIsDrawnWithTheElidedTailOnTheSecondLine)
{
    QString const name = QStringLiteral("Alpha Beta Gamma Delta Epsilon Zeta Eta Theta Iota Kappa Omega");
    tile->setNameTag(name.toStdString());
    tile->setStatus(0);
    QImage const image = grabTile(scene, *tile);

    QFont const font = scene.font();
    QFontMetrics const metrics(font);
    int const top = style.height + style.spacing;
    int const width = style.width;
    // The first line: the words that fit; the second: an ellipsis and the longest end of the name that fits.
    QString first;
    for (QString const& word : name.split(' ')) {
        QString const longer = first.isEmpty() ? word : first + ' ' + word;
        if (metrics.horizontalAdvance(longer) > width)
            break;
        first = longer;
    }
    ASSERT_FALSE(first.isEmpty());
    QString const ellipsis(QChar(0x2026));
    int tail = 1;
    while (metrics.horizontalAdvance(ellipsis + name.right(tail + 1)) <= width)
        ++tail;
    QString const expected[] = {first, ellipsis + name.right(tail)};

    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(expected[i].toStdString());
        QRect const line(0, top + i * metrics.lineSpacing(), width, metrics.lineSpacing());
        QImage reference(image.size(), image.format());
        reference.fill(Qt::white);
        {
            QPainter painter(&reference);
            painter.setFont(font);
            painter.setPen(normalColour);
            painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop, expected[i]);
        }
        Ink const drawn = inkOf(image, line);
        Ink const wanted = inkOf(reference, line);
        ASSERT_FALSE(drawn.box.isNull());
        EXPECT_NEAR(drawn.box.left(), wanted.box.left(), 1);
        EXPECT_NEAR(drawn.box.right(), wanted.box.right(), 1);
        EXPECT_NEAR(drawn.amount, wanted.amount, wanted.amount * 0.05);
    }
}

// The tile's height is taken from the scene's font, so the layout is known before any paint.
TEST_F(CollectionTile, HeightFollowsTheScenesFontAndTheLineCount)
{
    struct Case
    {
        int pointSize;
        int lines;
    } const cases[] = {{9, 2}, {20, 2}, {20, 1}, {12, 3}};
    for (Case const& c : cases) {
        QFont font = QApplication::font();
        font.setPointSize(c.pointSize);
        scene.setFont(font);
        style.lines = c.lines;
        int const expected = style.height + style.spacing + c.lines * QFontMetrics(font).lineSpacing();
        EXPECT_EQ(tile->boundingRect(), QRectF(0, 0, style.width, expected)) << c.pointSize << " " << c.lines;
    }
}

// A click selects the tile and emits clicked; the selected tile is framed, and named, in the pressed colour.
TEST_F(CollectionTile, ClickSelectsTheTileWhichIsThenFramedInThePressedColour)
{
    tile->setStatus(0);
    QImage const before = grabTile(scene, *tile);
    EXPECT_EQ(before.pixelColor(0, style.height / 2), previewColour);

    showView();
    QSignalSpy clicked(tile, &CollectionItemBase::clicked);
    QPoint const inside = viewPoint(tile, QPointF(style.width / 2, style.height / 2));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, inside);
    EXPECT_FALSE(tile->isSelected()); // a press alone does not select
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, inside);
    EXPECT_EQ(clicked.count(), 1);
    ASSERT_TRUE(tile->isSelected());

    // Moved away, so the selected look is not mixed with the hover look.
    QTest::mouseMove(view->viewport(), QPoint(280, 190));
    QImage const after = grabTile(scene, *tile);
    for (QPoint const& edge : {QPoint(0, style.height / 2), QPoint(style.width / 2, 0),
             QPoint(style.width - 1, style.height / 2), QPoint(style.width / 2, style.height - 1)})
        EXPECT_EQ(after.pixelColor(edge), pressedColour) << edge.x() << "," << edge.y();
    EXPECT_EQ(after.pixelColor(style.width / 2, style.height / 2), previewColour);
    int pressedInk = 0;
    for (int y = style.height + style.spacing; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            pressedInk += after.pixelColor(x, y) == pressedColour;
    EXPECT_GT(pressedInk, 0);
}

// Each button shows only when allowed, and then while latched active or while the mouse is over the tile.
TEST_F(CollectionTile, ButtonsShowWhenAllowedAndActiveOrHovered)
{
    showView();
    QTest::mouseMove(view->viewport(), QPoint(280, 190));
    struct Case
    {
        int status;
        bool favorite;
        bool hovered;
        bool star;
        bool cross;
    } const cases[] = {
        {0x00, true, true, false, false},
        {0x10, true, false, true, false},
        {0x10, false, false, false, false},
        {0x10, false, true, true, false},
        {0x40, false, false, false, false},
        {0x50, false, true, true, true},
        {0x01, false, true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " favourite " << c.favorite << " hovered " << c.hovered);
        tile->setStatus(c.status);
        tile->setFavoriteStatus(c.favorite);
        if (c.hovered)
            hoverTile();
        else
            QTest::mouseMove(view->viewport(), QPoint(280, 190));
        QImage const image = grabTile(scene, *tile);
        EXPECT_EQ(tile->favoriteButton()->isVisible(), c.star);
        EXPECT_EQ(tile->removeButton()->isVisible(), c.cross);
        if (c.star) {
            QPointF const centre = tile->favoriteButton()->pos() + QPointF(6, 6);
            // A favourite shows the active picture, hovered or not; otherwise the star itself is not hovered.
            EXPECT_EQ(image.pixelColor(centre.toPoint()), c.favorite ? starActive : starNormal);
        }
    }
}

// The remove cross takes the press, so the tile neither selects nor clicks, and a release anywhere still counts.
TEST_F(CollectionTile, RemoveButtonReleasedOutsideItStillRequestsRemoval)
{
    tile->setStatus(0x40);
    showView();
    hoverTile();
    ASSERT_TRUE(tile->removeButton()->isVisible());
    QSignalSpy removed(tile, &CollectionItemBase::removeRequested);
    QSignalSpy clicked(tile, &CollectionItemBase::clicked);

    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, viewPoint(tile->removeButton(), QPointF(5, 5)));
    EXPECT_TRUE(tile->removeButton()->isPressed());
    EXPECT_EQ(grabTile(scene, *tile).pixelColor(tile->removeButton()->pos().toPoint() + QPoint(5, 5)), crossActive);
    QTest::mouseMove(view->viewport(), QPoint(250, 180));
    grabTile(scene, *tile); // a repaint with the mouse away from the tile
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(250, 180));

    EXPECT_EQ(removed.count(), 1);
    EXPECT_FALSE(tile->removeButton()->isPressed());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(tile->isSelected());
    EXPECT_EQ(tile->removeButton()->toolTip(), QStringLiteral("Remove item"));
}

// The scene flips the favourite state on favoriteToggled; the star's tooltip is written after that, so it
// always offers the opposite of the state now shown.
TEST_F(CollectionTile, FavouriteTooltipShowsTheStateAfterTheToggle)
{
    tile->setStatus(0x10);
    QObject::connect(tile, &CollectionItemBase::favoriteToggled, tile,
        [this] { tile->setFavoriteStatus(!tile->favoriteButton()->isActive()); });
    EXPECT_EQ(tile->favoriteButton()->toolTip(), QStringLiteral("Add to favorites"));
    showView();
    QSignalSpy toggled(tile, &CollectionItemBase::favoriteToggled);
    QSignalSpy clicked(tile, &CollectionItemBase::clicked);

    struct Step
    {
        bool favorite;
        char const* tooltip;
    } const steps[] = {{true, "Remove from favorites"}, {false, "Add to favorites"}, {true, "Remove from favorites"}};
    for (Step const& step : steps) {
        hoverTile();
        ASSERT_TRUE(tile->favoriteButton()->isVisible());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, viewPoint(tile->favoriteButton(), QPointF(6, 6)));
        EXPECT_EQ(tile->favoriteButton()->isActive(), step.favorite);
        EXPECT_EQ(tile->favoriteButton()->toolTip(), QString::fromUtf8(step.tooltip));
    }
    EXPECT_EQ(toggled.count(), 3);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_FALSE(tile->isSelected());
}

} // namespace
