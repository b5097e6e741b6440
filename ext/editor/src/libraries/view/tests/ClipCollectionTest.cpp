// The film maker's clip grid: its real scene, view and widget on a timeline owned by a stand-in for the import
// stage, and the navigation button of the wizard.

#include "FilmMaker/ClipCollectionScene.h"
#include "FilmMaker/ClipCollectionView.h"
#include "FilmMaker/ClipCollectionWidget.h"
#include "FilmMaker/ClipPreviewController.h"
#include "FilmMaker/NavigationButton.h"

#include "StickyGrid.h"

#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Film/VideoAddRequest.h"
#include "FilmStrip/Object.h"
#include "Media/File.h"
#include "PubSub/Subscriber.h"
#include "StaticPreview/ImageObject.h"
#include "Statistics/Notifications.h"
#include "Statistics/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <QTemporaryDir>

#include <QApplication>
#include <QCursor>
#include <QFile>
#include <QGraphicsPixmapItem>
#include <QGraphicsRectItem>
#include <QGraphicsSceneDragDropEvent>
#include <QImage>
#include <QPushButton>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using FilmMaker::ClipCollectionScene;
using FilmMaker::ClipCollectionView;
using FilmMaker::ClipCollectionWidget;
using FilmMaker::NavigationButton;
using Timeline::Clip;

namespace {

void settle()
{
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Owns the timeline the way the import stage does: applies every change request it gets and keeps what was asked.
class Owner : public Timeline::View
{
public:
    Owner()
        : PubSub::Agent("ClipCollectionTest::Owner")
    {
        Message::View<Timeline::Object>::doAdd(m_timeline, true);
    }
    ~Owner() override { Message::View<Timeline::Object>::forget(m_timeline); }

    Timeline::Object const* timeline() const { return m_timeline; }

    void edit(std::function<void(Timeline::Object&)> const& change)
    {
        auto chain = Message::View<Timeline::Object>::change(m_timeline);
        change(*chain);
    }

    std::vector<Timeline::Object> requests; // the proposed states, in arrival order

protected:
    using Message::View<Timeline::Object>::changeRequested;
    void changeRequested(Timeline::Object* stored, Timeline::Object* proposed) override
    {
        requests.push_back(*proposed);
        Message::View<Timeline::Object>::changeRequested(stored, proposed);
    }

private:
    Timeline::Object m_object;
    Timeline::Object* m_timeline = &m_object;
};

struct AddRequest
{
    void const* routing;
    std::string objectType;
    QString path;
    int index;
};

class Requests : public PubSub::Subscriber<Film::VideoAddRequest, Statistics::FileAddedInFilmMakerNotification>
{
public:
    Requests()
        : PubSub::Agent("ClipCollectionTest::Requests")
    {
        subscribeAll(typeid(Timeline::Object).name());
        subscribe(Statistics::globalObject());
    }
    void notify(Film::VideoAddRequest const& request) override
    {
        adds.push_back({request.routingObject(), request.objectType(), request.path ? QString(*request.path) : QString(),
            request.index});
    }
    void notify(Statistics::FileAddedInFilmMakerNotification const& notification) override
    {
        statistics.push_back({notification.fileType, notification.addingMethod});
    }

    std::vector<AddRequest> adds;
    std::vector<std::pair<int, int>> statistics;
};

// Links clips to strips as the import stage does.
class StripLinks : public Connection::View<Timeline::Clip, FilmStrip::Object>
{
public:
    StripLinks()
        : PubSub::Agent("ClipCollectionTest::StripLinks")
    { }
};

QPixmap filled(QColor const& colour, int width = 16, int height = 9)
{
    QPixmap pixmap(width, height);
    pixmap.fill(colour);
    return pixmap;
}

class ClipCollectionTest : public ::testing::Test
{
protected:
    ClipCollectionTest()
    {
        widget.resize(400, 300);
        widget.setSupportedFileExtensions({"*.mp4", "*.png"});
        widget.setTimeline(owner.timeline());
        widget.show();
        settle();
    }

    ~ClipCollectionTest() override { widget.setTimeline(nullptr); }

    ClipCollectionScene* scene() const { return widget.scene(); }
    ClipCollectionView* view() const { return widget.view(); }

    // Main-track clips at timestamps 0, 1000, 2000, ...; their files are open.
    std::vector<Clip const*> addClips(int count, TrackTypes::TrackType track = TrackTypes::MainVideo)
    {
        std::vector<Clip const*> added;
        owner.edit([&](Timeline::Object& timeline) {
            long long start = 0;
            for (auto const& entry : timeline.trackTiming(track))
                start = std::max(start, entry.first + 1000);
            for (int i = 0; i < count; ++i) {
                auto file = std::make_unique<Media::File>();
                file->isOpened = true;
                auto clip = std::make_unique<Clip>();
                clip->type = Clip::VideoClip;
                clip->file = file.get();
                clip->sourceDuration = 1000;
                Timeline::ClipTiming timing;
                timing.track = track;
                timing.timestamp = start + 1000 * i;
                timing.duration = 1000;
                timing.sourceDuration = 1000;
                timeline.clips[clip.get()] = timing;
                added.push_back(clip.get());
                files.push_back(std::move(file));
                clips.push_back(std::move(clip));
            }
        });
        settle();
        return added;
    }

    // The clips of the grid's tiles, in grid order.
    std::vector<Clip const*> gridOrder() const
    {
        std::vector<Clip const*> order;
        for (QGraphicsItem* item : *scene()->grid()) {
            if (auto* tile = dynamic_cast<ClipCollectionScene::ClipItem*>(item))
                order.push_back(tile->clip());
        }
        return order;
    }

    QPoint viewPointOf(Clip const* clip) const
    {
        return view()->mapFromScene(scene()->itemOf(clip)->sceneBoundingRect().center());
    }

    // Moves carry their buttons, which QTest's moves do not.
    void mouse(QEvent::Type type, QPoint const& at, Qt::MouseButtons buttons, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, at, view()->viewport()->mapToGlobal(at),
            type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &event);
    }

    void dragEvent(QEvent::Type type, QMimeData* data, QPointF const& scenePos)
    {
        QGraphicsSceneDragDropEvent event(type);
        event.setMimeData(data);
        event.setScenePos(scenePos);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        QApplication::sendEvent(scene(), &event);
    }

    QString touch(QString const& name)
    {
        QString const path = temp.path() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    Connection::Synchronizer synchronizer;
    std::vector<std::unique_ptr<Types::String>> names;
    std::vector<std::unique_ptr<Media::File>> files;
    std::vector<std::unique_ptr<Clip>> clips;
    Owner owner;
    Requests requests;
    QTemporaryDir temp;
    ClipCollectionWidget widget;
};

TEST_F(ClipCollectionTest, AddedFilesAskForConsecutivePlacesOrForTheEnd)
{
    QStringList const paths {"/m/a.mp4", "/m/b.png", "/m/c.mp4"};
    struct Case
    {
        char const* name;
        std::function<void()> add;
        std::vector<int> indices;
    };
    Case const cases[] = {
        {"scene at 2", [&] { scene()->addFiles(paths, 2); }, {2, 3, 4}},
        {"scene at the end", [&] { scene()->addFiles(paths, -1); }, {-1, -1, -1}},
        {"widget", [&] { widget.addFiles(paths); }, {-1, -1, -1}},
    };
    for (Case const& c : cases) {
        requests.adds.clear();
        c.add();
        ASSERT_EQ(requests.adds.size(), 3u) << c.name;
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(requests.adds[k].routing, static_cast<PubSub::Object const*>(owner.timeline())) << c.name;
            EXPECT_EQ(requests.adds[k].objectType, "N8Timeline6ObjectE") << c.name;
            EXPECT_EQ(requests.adds[k].path, paths[k]) << c.name;
            EXPECT_EQ(requests.adds[k].index, c.indices[k]) << c.name;
        }
    }
}

TEST_F(ClipCollectionTest, DroppedFilesGoWhereThePlaceholderStands)
{
    QString const movie = touch("a.mp4");
    QString const picture = touch("b.png");
    QString const text = touch("c.txt");
    struct Case
    {
        char const* name;
        int tiles; // on the grid before the drop
        QStringList dropped;
        bool placeholder;
        QStringList added;
        int index;
    };
    Case const cases[] = {
        {"empty grid", 0, {movie, text, picture}, true, {movie, picture}, 0},
        {"unsupported only", 0, {text}, false, {}, 0},
        {"behind two tiles", 2, {picture}, true, {picture}, 2},
    };
    for (Case const& c : cases) {
        std::vector<Clip const*> tiles;
        if (c.tiles)
            tiles = addClips(c.tiles);
        requests.adds.clear();
        requests.statistics.clear();
        QMimeData data;
        QList<QUrl> urls;
        for (QString const& path : c.dropped)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // Past the last tile, or at the origin of an empty grid.
        QPointF const at = tiles.empty() ? QPointF(1, 1)
                                         : scene()->itemOf(tiles.back())->sceneBoundingRect().topRight()
                + QPointF(15, 0);
        dragEvent(QEvent::GraphicsSceneDragEnter, &data, at);
        EXPECT_EQ(scene()->grid()->contains(scene()->dropPlaceholder()), c.placeholder) << c.name;
        EXPECT_EQ(scene()->dropPlaceholder()->isVisible(), c.placeholder) << c.name;
        dragEvent(QEvent::GraphicsSceneDragMove, &data, at);
        dragEvent(QEvent::GraphicsSceneDrop, &data, at);
        EXPECT_FALSE(scene()->grid()->contains(scene()->dropPlaceholder())) << c.name;
        EXPECT_FALSE(scene()->dropPlaceholder()->isVisible()) << c.name;
        ASSERT_EQ(requests.adds.size(), std::size_t(c.added.size())) << c.name;
        for (int k = 0; k < c.added.size(); ++k) {
            EXPECT_EQ(requests.adds[k].path, c.added[k]) << c.name;
            EXPECT_EQ(requests.adds[k].index, c.index + k) << c.name;
        }
        // One usage report per accepted drop: clips, by drag and drop.
        auto const expected = c.placeholder ? std::vector<std::pair<int, int>> {{1, 0}}
                                            : std::vector<std::pair<int, int>> {};
        EXPECT_EQ(requests.statistics, expected) << c.name;
    }
}

TEST_F(ClipCollectionTest, DraggingATileAsksForTheNewOrderOnceAndOnlyNewClipsResort)
{
    auto const clips = addClips(3);
    ASSERT_EQ(gridOrder(), clips);
    owner.requests.clear();

    // The third tile onto the first one's place.
    QPoint const from = viewPointOf(clips[2]);
    QPoint const to = view()->mapFromScene(scene()->itemOf(clips[0])->sceneBoundingRect().topLeft() + QPointF(5, 5));
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 10; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();

    ASSERT_EQ(owner.requests.size(), 1u);
    Timeline::Object const& asked = owner.requests.front();
    EXPECT_EQ(asked.clips.at(clips[2]).timestamp, 0);
    EXPECT_EQ(asked.clips.at(clips[0]).timestamp, 1);
    EXPECT_EQ(asked.clips.at(clips[1]).timestamp, 2);
    std::vector<Clip const*> const dragged {clips[2], clips[0], clips[1]};
    EXPECT_EQ(gridOrder(), dragged);

    // A change that keeps the same clips leaves the grid alone, whatever it does to the timestamps ...
    owner.edit([&](Timeline::Object& timeline) {
        timeline.clips.at(clips[0]).timestamp = 0;
        timeline.clips.at(clips[1]).timestamp = 5000;
        timeline.clips.at(clips[2]).timestamp = 9000;
    });
    settle();
    EXPECT_EQ(gridOrder(), dragged);
    // ... a new main-track clip sorts every tile by timestamp; a music clip gets no tile.
    auto const music = addClips(1, TrackTypes::Music);
    EXPECT_EQ(scene()->itemOf(music[0]), nullptr);
    EXPECT_EQ(gridOrder(), dragged);
    auto const fourth = addClips(1);
    std::vector<Clip const*> const sorted {clips[0], clips[1], clips[2], fourth[0]};
    EXPECT_EQ(gridOrder(), sorted);
}

TEST_F(ClipCollectionTest, DraggedTileIsLiftedOverAOneTilePlaceholderInThePlaceholderColour)
{
    view()->setStyleSheet("FilmMaker--ClipCollectionView { qproperty-placeholderColor: #102030; }");
    auto const clips = addClips(3);
    QPoint const from = viewPointOf(clips[2]);
    QPoint const to = viewPointOf(clips[0]);
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    for (int step = 1; step <= 5; ++step)
        mouse(QEvent::MouseMove, from + (to - from) * step / 10, Qt::LeftButton);

    ASSERT_TRUE(scene()->moveController()->dragInProgress());
    auto const* placeholder = dynamic_cast<QGraphicsRectItem*>(scene()->moveController()->placeholder());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->rect(), QRectF(QPointF(0, 0), scene()->itemOf(clips[2])->boundingRect().size()));
    EXPECT_EQ(placeholder->brush().color(), QColor(0x10, 0x20, 0x30));
    EXPECT_EQ(placeholder->brush().style(), Qt::SolidPattern);
    EXPECT_EQ(placeholder->pen().style(), Qt::NoPen);
    EXPECT_EQ(placeholder->zValue(), 0);
    EXPECT_EQ(scene()->itemOf(clips[2])->zValue(), 51);
    EXPECT_EQ(scene()->itemOf(clips[0])->zValue(), 0);

    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
    settle();
    EXPECT_FALSE(scene()->moveController()->dragInProgress());
    for (Clip const* clip : clips)
        EXPECT_EQ(scene()->itemOf(clip)->zValue(), 0);
}

TEST_F(ClipCollectionTest, RubberBandScrollsAtTheTopEdgeOncePerMove)
{
    addClips(12); // three per row: four rows of 110 in a 300 high view
    ASSERT_TRUE(view()->verticalScrollBar()->isVisible());
    // The scroll bar takes no room from the rows: the scene is 10 narrower than the viewport.
    EXPECT_EQ(scene()->sceneRect().width(), view()->viewport()->width() - 10);
    EXPECT_EQ(view()->horizontalScrollBar()->maximum(), 0);

    for (int speed : {5, 15}) {
        view()->setAutoscrollSpeed(speed);
        QScrollBar* bar = view()->verticalScrollBar();
        bar->setValue(bar->maximum());
        // A press right of the grid, where no tile is, starts a rubber band.
        QPoint const start(view()->viewport()->width() - 20, 150);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        ASSERT_TRUE(scene()->selectionRect()->isVisible());
        QPoint const top(start.x(), 2);
        int const before = bar->value();
        mouse(QEvent::MouseMove, top, Qt::LeftButton);
        EXPECT_EQ(before - bar->value(), speed);
        mouse(QEvent::MouseMove, top, Qt::LeftButton);
        EXPECT_EQ(before - bar->value(), 2 * speed);
        // Holding still does not scroll.
        int const held = bar->value();
        QTest::qWait(50);
        settle();
        EXPECT_EQ(bar->value(), held) << speed;
        // Away from the margins nothing scrolls.
        mouse(QEvent::MouseMove, QPoint(start.x(), 150), Qt::LeftButton);
        EXPECT_EQ(bar->value(), held) << speed;
        mouse(QEvent::MouseButtonRelease, QPoint(start.x(), 150), Qt::NoButton);
        EXPECT_FALSE(scene()->selectionRect()->isVisible());
    }
}

TEST_F(ClipCollectionTest, EmptyGridShowsTheInvitationAndBackspaceRemovesWithTheFocusElsewhere)
{
    QImage invitation(40, 20, QImage::Format_RGB32);
    invitation.fill(Qt::red);
    QString const path = temp.path() + "/invitation.png";
    ASSERT_TRUE(invitation.save(path));
    view()->setInvitationPixmapPath(path);
    scene()->arrange();
    QSize const viewport = view()->viewport()->size();
    QPointF const centred(viewport.width() / 2.0 - 20, viewport.height() / 2.0 - 10);
    ASSERT_TRUE(scene()->invitationItem()->isVisible());
    EXPECT_EQ(scene()->invitationItem()->pos(), centred);

    // No clip: a press on the empty scene draws no rubber band; select-all selects nothing.
    mouse(QEvent::MouseButtonPress, QPoint(200, 150), Qt::LeftButton);
    EXPECT_FALSE(scene()->selectionRect()->isVisible());
    mouse(QEvent::MouseButtonRelease, QPoint(200, 150), Qt::NoButton);
    widget.selectAll();
    EXPECT_FALSE(widget.hasSelection());

    auto const clips = addClips(3);
    EXPECT_FALSE(scene()->invitationItem()->isVisible());

    // The remove button of the hovered tile, in its top right corner.
    view()->setRemoveWidth(16);
    view()->setRemoveHeight(16);
    QPoint const over = viewPointOf(clips[2]);
    mouse(QEvent::MouseMove, over, Qt::NoButton);
    FilmMaker::ButtonItem* button = scene()->itemOf(clips[2])->removeButton();
    ASSERT_TRUE(button->isVisible());
    EXPECT_EQ(button->pos(), QPointF(100 - 16, 0));
    QPoint const onButton = view()->mapFromScene(button->sceneBoundingRect().center());
    mouse(QEvent::MouseButtonPress, onButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, onButton, Qt::NoButton);
    settle();
    EXPECT_EQ(owner.timeline()->clips.count(clips[2]), 0u);
    EXPECT_EQ(scene()->itemOf(clips[2]), nullptr);

    // A button: a line edit would take Backspace for itself.
    QPushButton elsewhere("elsewhere");
    elsewhere.show();
    elsewhere.activateWindow();
    elsewhere.setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    struct Step
    {
        char const* name;
        Clip const* selected;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    Step const steps[] = {
        {"Backspace", clips[0], Qt::Key_Backspace, Qt::NoModifier},
        {"Ctrl+Backspace", clips[1], Qt::Key_Backspace, Qt::ControlModifier},
    };
    for (Step const& step : steps) {
        owner.requests.clear();
        scene()->itemOf(step.selected)->setSelected(true);
        EXPECT_TRUE(widget.hasSelection()) << step.name;
        QTest::keyClick(&elsewhere, step.key, step.modifiers);
        settle();
        ASSERT_EQ(owner.requests.size(), 1u) << step.name;
        EXPECT_EQ(owner.timeline()->clips.count(step.selected), 0u) << step.name;
        EXPECT_EQ(scene()->itemOf(step.selected), nullptr) << step.name;
    }
    // The last tile gone, the invitation is back in the middle.
    EXPECT_TRUE(scene()->invitationItem()->isVisible());
    EXPECT_EQ(scene()->invitationItem()->pos(), centred);
    // Nothing selected: the shortcut asks for nothing.
    owner.requests.clear();
    QTest::keyClick(&elsewhere, Qt::Key_Backspace);
    EXPECT_TRUE(owner.requests.empty());
}

TEST_F(ClipCollectionTest, HoveredTilePlaysItsStripUntilPressed)
{
    auto const clips = addClips(1);
    ClipCollectionScene::ClipItem* tile = scene()->itemOf(clips[0]);
    ClipCollectionScene::PreviewController* preview = scene()->previewController();

    std::map<long long, std::unique_ptr<Types::Image>> images;
    FilmStrip::Object strip;
    for (auto const& [time, colour] : std::vector<std::pair<long long, QColor>> {
             {0, Qt::red}, {2000, Qt::green}, {4000, Qt::blue}}) {
        images[time] = std::make_unique<Types::Image>(filled(colour));
        strip.frames[time] = images[time].get();
    }
    StripLinks links;
    links.addConnection(clips[0], &strip);
    settle();

    QPoint const over = viewPointOf(clips[0]);
    QCursor::setPos(view()->viewport()->mapToGlobal(over));
    mouse(QEvent::MouseMove, over, Qt::NoButton);
    settle();
    ASSERT_EQ(preview->hoveredItem(), tile);

    auto const shown = [&] { return tile->cutaway().toImage().pixelColor(0, 0); };
    for (QColor const& colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::red)}) {
        preview->tick();
        EXPECT_EQ(shown(), colour);
    }
    // The scheduler keeps ticking by itself.
    QColor const last = shown();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shown() != last; }, 3000));

    // A press (the start of a drag) brings the static preview back.
    mouse(QEvent::MouseButtonPress, over, Qt::LeftButton);
    EXPECT_TRUE(tile->cutaway().isNull());
    EXPECT_EQ(preview->hoveredItem(), nullptr);
    preview->tick();
    EXPECT_TRUE(tile->cutaway().isNull());
    mouse(QEvent::MouseButtonRelease, over, Qt::NoButton);

    // Left and entered again it plays from the first frame; removed, it leaves nothing behind in the controller.
    mouse(QEvent::MouseMove, QPoint(view()->viewport()->width() - 5, view()->viewport()->height() - 5), Qt::NoButton);
    EXPECT_EQ(preview->hoveredItem(), nullptr);
    mouse(QEvent::MouseMove, over, Qt::NoButton);
    ASSERT_EQ(preview->hoveredItem(), tile);
    preview->tick();
    EXPECT_EQ(shown(), QColor(Qt::red));
    owner.edit([&](Timeline::Object& timeline) { timeline.clips.erase(clips[0]); });
    settle();
    EXPECT_EQ(scene()->itemOf(clips[0]), nullptr);
    EXPECT_EQ(preview->hoveredItem(), nullptr);
    EXPECT_EQ(preview->nextFrameTime(), 0);
    preview->tick();
}

TEST_F(ClipCollectionTest, ViewKeepsItsBuiltInLookWithoutAStyleSheet)
{
    struct Case
    {
        char const* property;
        QVariant value;
    };
    Case const cases[] = {
        {"invitationPixmapPath", QString()},
        {"clipBackgroundIconWidth", 0},
        {"clipFooterColor", QColor(255, 255, 0, 255)},
        {"clipItemWidth", 100},
        {"clipItemHeight", 100},
        {"clipSpacing", 10},
        {"clipBorderWidth", 0},
        {"borderSpacing", 0},
        {"clipPreviewWidth", 160},
        {"clipPreviewHeight", 90},
        {"clipFooterHeight", 20},
        {"rectangleSelectionAreaColor", QColor(255, 255, 255, 100)},
        {"removeWidth", 0},
        {"buttonSpacing", 24},
        {"autoscrollMargin", 5},
        {"autoscrollDropMargin", 5},
        {"autoscrollSpeed", 5},
    };
    ClipCollectionView fresh;
    for (Case const& c : cases)
        EXPECT_EQ(fresh.property(c.property), c.value) << c.property;
    for (char const* colour : {"clipBackgroundColor", "clipBorderColorNormal", "clipBorderColorHover",
             "clipBorderColorSelect", "placeholderColor"})
        EXPECT_FALSE(fresh.property(colour).value<QColor>().isValid()) << colour;
    EXPECT_TRUE(fresh.invitationPixmap().isNull());

    // A style sheet reaches the tiles through the next arrangement.
    auto const clips = addClips(4);
    view()->setStyleSheet("FilmMaker--ClipCollectionView { qproperty-clipItemWidth: 180; }");
    view()->ensurePolished();
    scene()->arrange();
    EXPECT_EQ(scene()->itemOf(clips[0])->boundingRect().width(), 180);
    EXPECT_EQ(scene()->itemOf(clips[1])->pos().x(), 190); // two per row now
    EXPECT_EQ(scene()->itemOf(clips[2])->pos().x(), 0);
}

TEST_F(ClipCollectionTest, TilesShowTheirStateWithoutAPreview)
{
    ClipCollectionView* look = view();
    look->setClipItemWidth(160);
    look->setClipItemHeight(110);
    look->setClipBackgroundColor(Qt::darkGray);
    look->setClipBackgroundIconWidth(20);
    look->setClipBackgroundIconHeight(10);
    look->setClipVideoBackground(filled(Qt::blue, 4, 4));
    look->setClipImageBackground(filled(Qt::green, 4, 4));
    look->setBrokenStatusPixmap(filled(Qt::red, 8, 8));
    look->setLoadingStatusPixmap(filled(Qt::yellow, 8, 8));
    look->setClipFooterColor(Qt::white);
    look->setClipIconWidth(10);
    look->setClipIconHeight(10);
    look->setClipFooterMargins(2);
    look->setClipIconVideo(filled(Qt::cyan, 4, 4));
    look->setClipIconImage(filled(Qt::magenta, 4, 4));

    struct Case
    {
        char const* name;
        bool opened;
        bool broken;
        bool unlimited;
        bool preview;
        char const* path;
        QColor corner; // the status mark, or the preview
        QColor middle; // the type picture, or the preview
        QColor icon;
        bool duration;
    };
    Case const cases[] = {
        {"video opening", false, false, false, false, "/m/a.mp4", Qt::yellow, Qt::blue, Qt::cyan, false},
        {"picture opening, told by its name", false, false, false, false, "/m/a.png", Qt::yellow, Qt::green,
            Qt::magenta, false},
        {"broken", true, true, false, false, "/m/a.png", Qt::red, Qt::green, Qt::magenta, false},
        {"picture opened", true, false, true, false, "/m/a.mp4", Qt::yellow, Qt::green, Qt::magenta, false},
        {"video with its preview", true, false, false, true, "/m/a.png", QColor(Qt::darkYellow),
            QColor(Qt::darkYellow), Qt::cyan, true},
    };
    for (Case const& c : cases) {
        auto path = std::make_unique<Types::String>(QString(c.path));
        auto file = std::make_unique<Media::File>();
        file->path = path.get();
        file->isOpened = c.opened;
        auto clip = std::make_unique<Clip>();
        clip->type = Clip::VideoClip;
        clip->file = file.get();
        clip->broken = c.broken;
        clip->unlimitedDuration = c.unlimited;
        clip->sourceDuration = 61000;
        StaticPreview::ImageObject preview(new Types::Image(filled(Qt::darkYellow)));
        if (c.preview)
            clip->preview = &preview;
        Clip const* added = clip.get();
        owner.edit([&](Timeline::Object& timeline) {
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::MainVideo;
            timing.duration = 61000;
            timeline.clips[added] = timing;
        });
        settle();
        ClipCollectionScene::ClipItem* tile = scene()->itemOf(added);
        ASSERT_NE(tile, nullptr) << c.name;
        QImage picture(160, 110, QImage::Format_RGB32);
        picture.fill(Qt::black);
        {
            QPainter painter(&picture);
            tile->paint(&painter, nullptr, nullptr);
        }
        EXPECT_EQ(picture.pixelColor(2, 2), c.corner) << c.name;
        EXPECT_EQ(picture.pixelColor(80, 45), c.middle) << c.name;
        // The footer runs from y 90; its icon sits 2 in from the left, centred in its height.
        EXPECT_EQ(picture.pixelColor(7, 100), c.icon) << c.name;
        bool text = false;
        for (int x = 80; x < 158; ++x) {
            for (int y = 92; y < 108; ++y)
                text = text || picture.pixelColor(x, y) != QColor(Qt::white);
        }
        EXPECT_EQ(text, c.duration) << c.name;
        owner.edit([&](Timeline::Object& timeline) { timeline.clips.erase(added); });
        settle();
        clip->preview = nullptr;
        clips.push_back(std::move(clip));
        files.push_back(std::move(file));
        names.push_back(std::move(path));
    }
}

TEST(NavigationButtonTest, PictureAndUnderlineFollowTheState)
{
    QTemporaryDir temp;
    std::map<QString, QColor> const colours {
        {"normal", Qt::gray}, {"hovered", Qt::yellow}, {"checked", Qt::green}, {"disabled", Qt::darkRed}};
    std::map<QString, QString> paths;
    for (auto const& [state, colour] : colours) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(colour);
        paths[state] = temp.path() + "/" + state + ".png";
        ASSERT_TRUE(image.save(paths[state]));
    }
    struct Case
    {
        char const* name;
        bool enabled;
        bool checked;
        bool hovered;
        QString icon;
        QColor line; // invalid: no underline
    };
    Case const cases[] = {
        {"idle", true, false, false, "normal", QColor()},
        {"hovered", true, false, true, "hovered", Qt::cyan},
        {"checked", true, true, false, "checked", Qt::magenta},
        {"checked and hovered", true, true, true, "checked", Qt::magenta},
        {"disabled", false, false, false, "disabled", QColor()},
        {"disabled, checked and hovered", false, true, true, "disabled", QColor()},
    };
    for (Case const& c : cases) {
        NavigationButton button;
        button.setAutoRaise(true);
        button.resize(60, 40);
        button.setIconWidth(20);
        button.setIconHeight(10);
        button.setIconTopMargin(4);
        button.setIconNormal(paths["normal"]);
        button.setIconHovered(paths["hovered"]);
        button.setIconChecked(paths["checked"]);
        button.setIconDisabled(paths["disabled"]);
        button.setLineWidth(4);
        button.setLineColorHovered(Qt::cyan);
        button.setLineColorChecked(Qt::magenta);
        button.setCheckable(true);
        button.setChecked(c.checked);
        button.setEnabled(c.enabled);
        if (c.hovered) {
            QEvent enter(QEvent::Enter);
            QApplication::sendEvent(&button, &enter);
        }
        EXPECT_EQ(button.isHovered(), c.hovered) << c.name;
        QImage const picture = button.grab().toImage();
        // The picture sits centred at the top: (60 - 20) / 2 = 20, from 4 down.
        EXPECT_EQ(picture.pixelColor(30, 9), colours.at(c.icon)) << c.name;
        EXPECT_EQ(button.loadedIconPath(), paths.at(c.icon)) << c.name;
        // The underline runs along the bottom, centred on y = 40 - 4 / 2.
        QColor const bottom = picture.pixelColor(5, 38);
        if (c.line.isValid()) {
            EXPECT_EQ(bottom, c.line) << c.name;
        } else {
            EXPECT_NE(bottom, QColor(Qt::cyan)) << c.name;
            EXPECT_NE(bottom, QColor(Qt::magenta)) << c.name;
        }
    }
}

} // namespace
