// The slideshow wizard's photo strip (widget, view, scene, tiles and their picture buttons) on the real
// slideshow controller, with pictures made at test time.

#include "Slideshow/ButtonItem.h"
#include "Slideshow/SlideCollectionScene.h"
#include "Slideshow/SlideCollectionView.h"
#include "Slideshow/SlideCollectionWidget.h"
#include "Slideshow/SlideMoveController.h"

#include "SlideshowTestSupport.h"
#include "StickyGrid.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QGraphicsSceneMouseEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

using Slideshow::Slide;
using SlideItem = SlideCollectionScene::SlideItem;
using namespace SlideshowTest;

namespace {

// A picture of one colour, made by ffmpeg.
QString solidStill(QString const& colour)
{
    return TestMedia::generate(QString("strip-%1-64x48.png").arg(colour),
        QStringList {"-f", "lavfi", "-i", QString("color=c=%1:s=64x48:d=1").arg(colour), "-frames:v", "1"});
}

QPixmap frames(QColor const& normal, QColor const& hovered, QColor const& pressed)
{
    QPixmap pixmap(72, 24);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, 24, 24, normal);
    painter.fillRect(24, 0, 24, 24, hovered);
    painter.fillRect(48, 0, 24, 24, pressed);
    return pixmap;
}

class SlideCollectionTest : public ::testing::Test
{
protected:
    SlideCollectionTest()
    {
        slideshow = wizard.create();
        view()->setFrameShape(QFrame::NoFrame);
        widget.resize(400, 300);
        widget.setSupportedFileExtensions({"*.png", "*.jpg"});
        widget.setSlideshow(slideshow);
        widget.show();
        settle();
    }

    ~SlideCollectionTest() override
    {
        widget.setSlideshow(nullptr);
        wizard.remove(slideshow);
        settle();
    }

    SlideCollectionScene* scene() const { return widget.scene(); }
    SlideCollectionView* view() const { return widget.view(); }

    // Every slide has its file opened (or failed) and its tile, and the grid shows the model's order.
    bool waitSlides(std::size_t count)
    {
        bool const done = waitUntil([&] {
            if (slideshow->slides.size() != count)
                return false;
            for (Slide const* slide : slideshow->slides) {
                if (!slide->file || slide->file->isOpening || !scene()->itemOf(slide))
                    return false;
            }
            return gridSlides() == modelSlides();
        });
        settle();
        return done;
    }

    std::vector<Slide const*> add(QStringList const& paths)
    {
        std::size_t const before = slideshow->slides.size();
        widget.addFiles(paths);
        EXPECT_TRUE(waitSlides(before + std::size_t(paths.size())));
        return modelSlides();
    }

    std::vector<Slide const*> modelSlides() const { return {slideshow->slides.begin(), slideshow->slides.end()}; }

    std::vector<Slide const*> gridSlides() const
    {
        std::vector<Slide const*> order;
        for (QGraphicsItem* item : *scene()->grid()) {
            if (auto* tile = dynamic_cast<SlideItem*>(item))
                order.push_back(tile->slide());
        }
        return order;
    }

    QStringList names() const
    {
        QStringList result;
        for (Slide const* slide : slideshow->slides)
            result << Wizard::nameOf(slide);
        return result;
    }

    QPoint viewPointOf(Slide const* slide, QPointF const& offset) const
    {
        return view()->mapFromScene(scene()->itemOf(slide)->scenePos() + offset);
    }

    // Moves carry their buttons, which QTest's moves do not.
    void mouse(QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }

    bool dragEvent(QEvent::Type type, QMimeData* data, QPointF const& scenePos)
    {
        QGraphicsSceneDragDropEvent event(type);
        event.setMimeData(data);
        event.setScenePos(scenePos);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        event.setAccepted(false);
        QApplication::sendEvent(scene(), &event);
        return event.isAccepted();
    }

    std::size_t changes() const { return wizard.changes.size(); }

    MediaTest::Rig rig;
    Presenter presenter;
    Slideshow::Controller controller;
    Wizard wizard;
    Slideshow::Object const* slideshow = nullptr;
    SlideCollectionWidget widget;
};

TEST_F(SlideCollectionTest, TilesWrapAtTheViewportWidthAndTheInvitationShowsOnlyWhenEmpty)
{
    QPixmap invitation(40, 20);
    invitation.fill(Qt::blue);
    view()->setInvitationPixmap(invitation);
    ASSERT_EQ(view()->viewport()->width(), 400);
    scene()->arrange();
    QGraphicsPixmapItem* const item = scene()->invitationItem();
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->sceneBoundingRect().center(), QPointF(200, 150));

    auto const slides = add({numberedStill(0), numberedStill(1), numberedStill(2)});
    EXPECT_FALSE(item->isVisible());
    EXPECT_EQ(scene()->grid()->width(), 380);
    std::vector<QPointF> const expected {{10, 10}, {180, 10}, {10, 110}};
    for (std::size_t k = 0; k < slides.size(); ++k) {
        EXPECT_EQ(scene()->itemOf(slides[k])->scenePos(), expected[k]) << k;
        EXPECT_EQ(scene()->itemOf(slides[k])->boundingRect(), QRectF(0, 0, 160, 90));
    }
    // Two rows fit: nothing to scroll.
    EXPECT_EQ(scene()->sceneRect(), QRectF(0, 0, 400, 300));
    EXPECT_FALSE(view()->verticalScrollBar()->isVisible());

    // Three rows are 10 taller than the view: the vertical bar comes and stays, and the scene leaves room for it.
    add({numberedStill(3), numberedStill(4)});
    EXPECT_TRUE(view()->verticalScrollBar()->isVisible());
    EXPECT_FALSE(view()->horizontalScrollBar()->isVisible());
    EXPECT_EQ(scene()->sceneRect().width(), view()->viewport()->width() - 10);
    EXPECT_EQ(scene()->sceneRect().height(), 310);

    // Removing every slide brings the invitation back.
    widget.selectAll();
    widget.removeSelected();
    ASSERT_TRUE(waitSlides(0));
    EXPECT_TRUE(item->isVisible());
}

TEST_F(SlideCollectionTest, DroppedFilesGoWhereThePlaceholderStandsInDroppedOrder)
{
    QTemporaryDir temp;
    QString const text = temp.filePath("notes.txt");
    QString const folder = temp.filePath("holiday");
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(QFile::copy(numberedStill(6), folder + "/a.png"));
        ASSERT_TRUE(QFile::copy(text, folder + "/b.txt"));
    }
    add({numberedStill(0), numberedStill(1), numberedStill(2)});
    QStringList const start = names();
    auto const name = [](QString const& path) { return QFileInfo(path).fileName(); };

    struct Case
    {
        char const* name;
        QStringList dropped;
        int at; // the tile whose place the cursor takes; the last one, then moved right of it, for -1
        bool accepted;
        QStringList expected;
    };
    Case const cases[] = {
        {"before the second tile", {numberedStill(4), text, numberedStill(5)}, 1, true,
            {start[0], name(numberedStill(4)), name(numberedStill(5)), start[1], start[2]}},
        {"only unsupported files", {text}, 1, false, {}},
        {"a folder after the last tile", {folder}, -1, true, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList const before = names();
        std::size_t const changesBefore = changes();
        QMimeData data;
        QList<QUrl> urls;
        for (QString const& path : c.dropped)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        auto const slides = modelSlides();
        QPointF at = scene()->itemOf(slides[c.at == -1 ? slides.size() - 1 : std::size_t(c.at)])->scenePos();
        EXPECT_EQ(dragEvent(QEvent::GraphicsSceneDragEnter, &data, at + QPointF(1, 1)), c.accepted);
        EXPECT_EQ(scene()->grid()->contains(scene()->dropPlaceholder()), c.accepted);
        if (c.at == -1)
            at = scene()->itemOf(slides.back())->scenePos() + QPointF(5, 5);
        EXPECT_EQ(dragEvent(QEvent::GraphicsSceneDragMove, &data, at), c.accepted);
        EXPECT_EQ(dragEvent(QEvent::GraphicsSceneDrop, &data, at), c.accepted);
        EXPECT_FALSE(scene()->grid()->contains(scene()->dropPlaceholder()));
        EXPECT_FALSE(scene()->dropPlaceholder()->isVisible());
        if (!c.accepted) {
            settle();
            EXPECT_EQ(names(), before);
            EXPECT_EQ(changes(), changesBefore);
            continue;
        }
        QStringList const expected = c.at == -1 ? before + QStringList {"a.png"} : c.expected;
        ASSERT_TRUE(waitSlides(std::size_t(expected.size())));
        EXPECT_EQ(names(), expected);
        EXPECT_EQ(gridSlides(), modelSlides());
    }
}

TEST_F(SlideCollectionTest, DraggingTwoSelectedTilesToTheFrontIsOneChange)
{
    auto const slides = add({numberedStill(0), numberedStill(1), numberedStill(2)});
    scene()->itemOf(slides[1])->setSelected(true);
    scene()->itemOf(slides[2])->setSelected(true);
    std::size_t const before = changes();

    QPoint const from = viewPointOf(slides[2], {80, 45});
    QPoint const to = viewPointOf(slides[0], {5, 5});
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();

    EXPECT_EQ(changes(), before + 1);
    std::vector<Slide const*> const expected {slides[1], slides[2], slides[0]};
    EXPECT_EQ(modelSlides(), expected);
    EXPECT_EQ(gridSlides(), expected);
    // The lift of the dragged tiles is undone.
    for (Slide const* slide : slides)
        EXPECT_EQ(scene()->itemOf(slide)->zValue(), 0);
}

TEST_F(SlideCollectionTest, DraggedTilesAreLiftedFirstHighestOverAOneTilePlaceholder)
{
    view()->setStyleSheet("SlideCollectionView { qproperty-placeholderColor: #102030; }");
    auto const slides = add({numberedStill(0), numberedStill(1), numberedStill(2)});
    scene()->itemOf(slides[1])->setSelected(true);
    scene()->itemOf(slides[2])->setSelected(true);
    QPoint const from = viewPointOf(slides[2], {80, 45});
    QPoint const to = viewPointOf(slides[0], {5, 5});
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);

    StickyMoveController const* controller = scene()->moveController();
    ASSERT_TRUE(controller->dragInProgress());
    auto const* placeholder = dynamic_cast<QGraphicsRectItem*>(controller->placeholder());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->rect(), QRectF(QPointF(0, 0), scene()->itemOf(slides[2])->boundingRect().size()));
    EXPECT_EQ(placeholder->brush().color(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(placeholder->pen().style(), Qt::NoPen);
    QList<QGraphicsItem*> const dragged = controller->draggedItems();
    ASSERT_EQ(dragged.size(), 2);
    EXPECT_EQ(dragged.at(0)->zValue(), 52);
    EXPECT_EQ(dragged.at(1)->zValue(), 51);
    EXPECT_EQ(scene()->itemOf(slides[0])->zValue(), 0);

    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();
    for (Slide const* slide : slides)
        EXPECT_EQ(scene()->itemOf(slide)->zValue(), 0);
}

TEST_F(SlideCollectionTest, RotationsTurnAQuarterEachAndRemovingSeveralIsOneChange)
{
    auto const slides = add({numberedStill(0), numberedStill(1), numberedStill(2), numberedStill(3)});
    QSignalSpy selection(&widget, &SlideCollectionWidget::selectionChanged);
    EXPECT_FALSE(widget.hasSelection());
    scene()->itemOf(slides[1])->setSelected(true);
    EXPECT_TRUE(widget.hasSelection());
    EXPECT_GE(selection.count(), 1);

    // The slot and the Ctrl+R shortcut (application wide, the focus elsewhere) turn the selected slide only.
    std::vector<int> angles;
    for (int turn = 0; turn < 4; ++turn) {
        if (turn % 2)
            QTest::keyClick(view()->viewport(), Qt::Key_R, Qt::ControlModifier);
        else
            widget.rotateSelected();
        settle();
        angles.push_back(slides[1]->angle);
    }
    EXPECT_EQ(angles, (std::vector<int> {90, 180, 270, 0}));
    EXPECT_EQ(slides[0]->angle, 0);

    for (std::size_t k : {0, 1, 3})
        scene()->itemOf(slides[k])->setSelected(true);
    std::size_t const before = changes();
    widget.removeSelected();
    ASSERT_TRUE(waitSlides(1));
    EXPECT_EQ(changes(), before + 1);
    EXPECT_EQ(modelSlides(), std::vector<Slide const*> {slides[2]});
    EXPECT_EQ(gridSlides(), std::vector<Slide const*> {slides[2]});
    EXPECT_EQ(scene()->itemOf(slides[2])->scenePos(), QPointF(10, 10));
}

// The tiles of one change go out together; those that stay still take a drag.
TEST_F(SlideCollectionTest, TheTilesLeftAfterRemovingSeveralStillTakeADrag)
{
    auto const slides = add({numberedStill(0), numberedStill(1), numberedStill(2), numberedStill(3)});
    for (std::size_t k : {0, 2})
        scene()->itemOf(slides[k])->setSelected(true);
    widget.removeSelected();
    ASSERT_TRUE(waitSlides(2));
    ASSERT_EQ(scene()->items().count(scene()->itemOf(slides[1])), 1);

    QPoint const from = viewPointOf(slides[3], {80, 45});
    QPoint const to = viewPointOf(slides[1], {5, 5});
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    EXPECT_TRUE(scene()->moveController()->dragInProgress());
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();
    EXPECT_EQ(modelSlides(), (std::vector<Slide const*> {slides[3], slides[1]}));
    EXPECT_EQ(gridSlides(), modelSlides());
}

TEST_F(SlideCollectionTest, TheShownStripHasEachStillsColourAtItsTileCentre)
{
    QStringList const colours {"red", "lime", "blue"};
    QStringList paths;
    for (QString const& colour : colours)
        paths << solidStill(colour);
    auto const slides = add(paths);
    ASSERT_TRUE(waitUntil([&] {
        for (Slide const* slide : slides) {
            if (scene()->itemOf(slide)->preview().isNull())
                return false;
        }
        return true;
    }));
    settle();
    QImage const shown = view()->viewport()->grab().toImage();
    std::vector<QColor> const expected {Qt::red, Qt::green, Qt::blue};
    for (std::size_t k = 0; k < slides.size(); ++k) {
        QPoint const centre = viewPointOf(slides[k], {80, 45});
        QColor const got = shown.pixelColor(centre);
        SCOPED_TRACE(colours[int(k)].toStdString());
        EXPECT_NEAR(got.red(), expected[k].red(), 30);
        EXPECT_NEAR(got.green(), expected[k].green(), 30);
        EXPECT_NEAR(got.blue(), expected[k].blue(), 30);
    }
}

TEST_F(SlideCollectionTest, HoverShowsBothButtonsCentredAndABrokenSlideOnlyRemove)
{
    view()->setRotatePixmap(frames(Qt::red, Qt::green, Qt::blue));
    view()->setRemovePixmap(frames(Qt::red, Qt::green, Qt::blue));
    auto const slides = add({numberedStill(0), corruptFile()});
    ASSERT_TRUE(waitUntil([&] { return slides[1]->isBroken; }));
    settle();

    struct Case
    {
        Slide const* slide;
        bool rotate;
        QPointF removeAt;
    };
    // Centre (80, 35); buttons 24 wide, 24 apart.
    Case const cases[] {{slides[0], true, {92, 23}}, {slides[1], false, {68, 23}}};
    for (Case const& c : cases) {
        SlideItem* tile = scene()->itemOf(c.slide);
        tile->setSelected(true);
        EXPECT_FALSE(tile->removeButton()->isVisible());
        EXPECT_FALSE(tile->rotateButton()->isVisible());
        mouse(QEvent::MouseMove, viewPointOf(c.slide, {10, 80}), Qt::NoButton);
        ASSERT_TRUE(tile->isHovered());
        EXPECT_TRUE(tile->removeButton()->isVisible());
        EXPECT_EQ(tile->rotateButton()->isVisible(), c.rotate);
        EXPECT_EQ(tile->removeButton()->pos(), c.removeAt);
        if (c.rotate) {
            EXPECT_EQ(tile->rotateButton()->pos(), QPointF(44, 23));
        }
        mouse(QEvent::MouseMove, QPoint(395, 295), Qt::NoButton);
        EXPECT_FALSE(tile->isHovered());
        EXPECT_FALSE(tile->removeButton()->isVisible());
        tile->setSelected(false);
    }

    // A click on the broken slide's remove button takes it out of the slideshow.
    SlideItem* broken = scene()->itemOf(slides[1]);
    mouse(QEvent::MouseMove, viewPointOf(slides[1], {10, 80}), Qt::NoButton);
    QPoint const button = view()->mapFromScene(broken->removeButton()->sceneBoundingRect().center());
    mouse(QEvent::MouseMove, button, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, button, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, button, Qt::NoButton);
    ASSERT_TRUE(waitSlides(1));
    EXPECT_EQ(modelSlides(), std::vector<Slide const*> {slides[0]});
}

TEST_F(SlideCollectionTest, AClickOnTheRotateButtonTurnsTheSlideAQuarter)
{
    view()->setRotatePixmap(frames(Qt::red, Qt::green, Qt::blue));
    view()->setRemovePixmap(frames(Qt::red, Qt::green, Qt::blue));
    auto const slides = add({numberedStill(0)});
    settle();
    SlideItem* tile = scene()->itemOf(slides[0]);
    mouse(QEvent::MouseMove, viewPointOf(slides[0], {10, 80}), Qt::NoButton);
    ASSERT_TRUE(tile->isHovered());
    QPoint const button = view()->mapFromScene(tile->rotateButton()->sceneBoundingRect().center());
    mouse(QEvent::MouseMove, button, Qt::NoButton);
    mouse(QEvent::MouseButtonPress, button, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, button, Qt::NoButton);
    EXPECT_TRUE(waitUntil([&] { return slides[0]->angle == 90; }));
}

TEST_F(SlideCollectionTest, RubberBandScrollsNearTheBottomEdgeAndARightClickStartsNone)
{
    QStringList paths;
    for (int i = 0; i < 8; ++i)
        paths << numberedStill(i);
    add(paths); // four rows of 100 in a view 300 high
    ASSERT_TRUE(view()->verticalScrollBar()->isVisible());
    QScrollBar* bar = view()->verticalScrollBar();
    bar->setValue(0);
    QPoint const start(375, 150); // right of the tiles

    mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
    EXPECT_FALSE(scene()->selectionRect()->isVisible());
    mouse(QEvent::MouseButtonRelease, start, Qt::NoButton, Qt::RightButton);

    mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    ASSERT_TRUE(scene()->selectionRect()->isVisible());
    int const bottom = view()->viewport()->height() - 3;
    mouse(QEvent::MouseMove, QPoint(start.x(), bottom), Qt::LeftButton);
    EXPECT_EQ(bar->value(), 10);
    mouse(QEvent::MouseMove, QPoint(start.x(), bottom), Qt::LeftButton);
    EXPECT_EQ(bar->value(), 20);
    mouse(QEvent::MouseMove, QPoint(start.x(), 150), Qt::LeftButton);
    EXPECT_EQ(bar->value(), 20);
    // The band reaches into the tiles' column: the tiles it crosses are selected.
    mouse(QEvent::MouseMove, QPoint(300, 150), Qt::LeftButton);
    EXPECT_TRUE(widget.hasSelection());
    mouse(QEvent::MouseButtonRelease, QPoint(300, 150), Qt::NoButton);
    EXPECT_FALSE(scene()->selectionRect()->isVisible());
}

// Owns a slideshow of hand-made slides, so a tile can be shown in states the controller passes through quickly.
class StandInOwner : public Slideshow::Details::ObjectViewBase
{
public:
    StandInOwner()
        : PubSub::Agent("SlideCollectionTest::StandInOwner")
    {
        doAdd(&m_object, true);
    }
    ~StandInOwner() override { forget(&m_object); }

    Slideshow::Object const* slideshow() const { return &m_object; }
    void setSlides(std::vector<Slide const*> const& slides)
    {
        auto chain = change(&m_object);
        chain->slides.assign(slides.begin(), slides.end());
    }

private:
    Slideshow::Object m_object;
};

TEST(SlideItemPaintTest, StubMarksNameBandAndOutlineFollowTheSlideAndTheMouse)
{
    QPixmap loading(8, 8);
    loading.fill(Qt::cyan);
    QPixmap broken(8, 8);
    broken.fill(Qt::magenta);
    QPixmap red(32, 18);
    red.fill(Qt::red);
    Types::String const shortName("a.png");
    Types::String const longName(QString(60, QChar('x')) + ".png");
    Types::Image const picture(red);
    Slide pending;
    Slide failed;
    failed.isBroken = true;
    Slide shown;
    shown.name = &shortName;
    shown.preview = &picture;
    Slide named;
    named.name = &longName;
    named.preview = &picture;

    StandInOwner owner;
    SlideCollectionWidget widget;
    SlideCollectionView* view = widget.view();
    view->setFrameShape(QFrame::NoFrame);
    view->setLoadingStatusPixmap(loading);
    view->setBrokenStatusPixmap(broken);
    view->setSlideSelectedColor(Qt::blue);
    widget.resize(400, 300);
    widget.setSlideshow(owner.slideshow());
    widget.show();
    owner.setSlides({&pending, &failed, &shown, &named});
    settle();
    SlideCollectionScene* scene = widget.scene();

    auto const painted = [&](Slide const* slide) {
        QImage image(160, 90, QImage::Format_ARGB32);
        image.fill(Qt::black);
        QPainter painter(&image);
        scene->itemOf(slide)->paint(&painter, nullptr, view->viewport());
        return image;
    };
    auto const hover = [&](Slide const* slide) {
        QPoint const at = view->mapFromScene(scene->itemOf(slide)->scenePos() + QPointF(80, 45));
        QMouseEvent move(
            QEvent::MouseMove, at, view->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &move);
        return scene->itemOf(slide)->isHovered();
    };

    // Without a preview: the gray stub with the mark of the slide's state in the corner.
    struct Mark
    {
        Slide const* slide;
        QColor mark;
    };
    for (Mark const& m : {Mark {&pending, Qt::cyan}, Mark {&failed, Qt::magenta}}) {
        QImage const image = painted(m.slide);
        EXPECT_EQ(image.pixelColor(80, 45), QColor(Qt::gray));
        EXPECT_EQ(image.pixelColor(2, 2), m.mark);
    }

    // Selected, not hovered: the picture with the outline, no name band, no buttons.
    SlideItem* tile = scene->itemOf(&shown);
    tile->setSelected(true);
    QImage image = painted(&shown);
    EXPECT_EQ(image.pixelColor(80, 45), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(80, 85), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(0, 45), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_FALSE(tile->removeButton()->isVisible());
    EXPECT_EQ(tile->toolTip(), "a.png");

    // Hovered: the yellow band; a name that fits needs no tooltip, a cut one shows in full.
    ASSERT_TRUE(hover(&shown));
    image = painted(&shown);
    EXPECT_EQ(image.pixelColor(2, 85), QColor(Qt::yellow));
    EXPECT_EQ(tile->toolTip(), "");
    ASSERT_TRUE(hover(&named));
    painted(&named);
    EXPECT_EQ(scene->itemOf(&named)->toolTip(), QString(longName));

    owner.setSlides({});
    settle();
    widget.setSlideshow(nullptr);
}

TEST(SlideButtonItemTest, OneFrameWideAndAClickNeedsTheReleaseOnTheButton)
{
    QGraphicsScene scene;
    auto* button = new ButtonItem();
    scene.addItem(button);
    EXPECT_EQ(button->boundingRect(), QRectF());
    button->setPixmap(frames(Qt::red, Qt::green, Qt::blue));
    EXPECT_EQ(button->boundingRect(), QRectF(0, 0, 24, 24));
    QSignalSpy clicked(button, &ButtonItem::clicked);

    auto const send = [&](QEvent::Type type, QPointF const& at) {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setButton(Qt::LeftButton);
        event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
        event.setButtonDownScenePos(Qt::LeftButton, at);
        QApplication::sendEvent(&scene, &event);
    };
    auto const shown = [&] {
        QImage image(24, 24, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        button->paint(&painter, nullptr, nullptr);
        return image.pixelColor(12, 12);
    };
    EXPECT_EQ(shown(), QColor(Qt::red));

    send(QEvent::GraphicsSceneMousePress, {12, 12});
    EXPECT_TRUE(button->isPressed());
    EXPECT_EQ(shown(), QColor(Qt::blue));
    send(QEvent::GraphicsSceneMouseRelease, {60, 60});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicked.count(), 0);

    send(QEvent::GraphicsSceneMousePress, {12, 12});
    send(QEvent::GraphicsSceneMouseRelease, {20, 20});
    EXPECT_EQ(clicked.count(), 1);
}

TEST(SlideCollectionViewTest, BuiltInLookWithoutAStyleSheet)
{
    SlideCollectionView view;
    EXPECT_EQ(view.slidePreviewStub().size(), QSize(160, 90));
    EXPECT_EQ(view.slidePreviewStub().toImage().pixelColor(80, 45), QColor(Qt::gray));
    EXPECT_EQ(view.slideFooterColor(), QColor(255, 255, 0, 255));
    EXPECT_EQ(view.slideSelectedColor(), QColor(255, 255, 0, 255));
    EXPECT_EQ(view.rectangleSelectionAreaColor(), QColor(255, 255, 255, 100));
    EXPECT_FALSE(view.placeholderColor().isValid());
    EXPECT_TRUE(view.invitationPixmap().isNull());
    EXPECT_TRUE(view.rotatePixmap().isNull());
    std::vector<int> const sizes {view.slideSpacing(), view.slidePreviewWidth(), view.slidePreviewHeight(),
        view.slideFooterHeight(), view.buttonSpacing(), view.autoscrollMargin(), view.autoscrollDropMargin(),
        view.autoscrollSpeed()};
    EXPECT_EQ(sizes, (std::vector<int> {10, 160, 90, 20, 24, 5, 5, 5}));
    // The style sheet reaches them by name.
    view.setStyleSheet("SlideCollectionView { qproperty-slideSpacing: 4; qproperty-placeholderColor: #102030; }");
    view.ensurePolished();
    EXPECT_EQ(view.slideSpacing(), 4);
    EXPECT_EQ(view.placeholderColor(), QColor(0x10, 0x20, 0x30));
}

} // namespace
