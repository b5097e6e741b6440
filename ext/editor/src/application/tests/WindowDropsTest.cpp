#include "WindowRig.h"

#include "../../libraries/util/tests/DragData.h"

#include "gui/MainWindow/TimelineProvider.h"
#include "ui_MainWindow.h"

#include "AppEvents/Messages.h"
#include "Command/Messages.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "DragAndDropHandler.h"
#include "MimeUtils.h"
#include "Overlay/Preset.h"
#include "Package/DeployRequest.h"
#include "Player/PlayerView.h"
#include "PubSub/Subscriber.h"
#include "Selection/Set.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/View.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <testsupport/TestMedia.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>

#include <gtest/gtest.h>

#include <typeinfo>

using namespace ShellTest;

namespace {

// What the drops asked of the rest of the program.
class DropLog : public PubSub::Subscriber<Command::OpenProject, Package::DeployRequest,
                    Statistics::CollectionItemAddedNotification>
{
public:
    DropLog()
        : PubSub::Agent("WindowDropsTest::DropLog")
    {
        subscribe(Command::globalCommandObject());
        subscribeAll(typeid(Package::Object).name());
        subscribe(Statistics::globalObject());
    }
    ~DropLog() override
    {
        unsubscribe(Command::globalCommandObject());
        unsubscribeAll(typeid(Package::Object).name());
        unsubscribe(Statistics::globalObject());
    }
    void notify(Command::OpenProject const& message) override { opened << *message.path; }
    void notify(Package::DeployRequest const& message) override
    {
        QStringList files;
        for (Types::String const& file : message.files)
            files << file;
        deployed << files;
    }
    void notify(Statistics::CollectionItemAddedNotification const& message) override
    {
        added.push_back({message.type, message.name, message.method});
    }
    void clear()
    {
        opened.clear();
        deployed.clear();
        added.clear();
    }

    QStringList opened;
    QList<QStringList> deployed;
    struct Added
    {
        Statistics::CollectionItemType type;
        std::string name;
        Statistics::AddingMethod method;
    };
    std::vector<Added> added;
};

// Selects the clips that appear in a timeline, as the timeline view does.
class NewClipSelector : public Timeline::View
{
public:
    explicit NewClipSelector(Timeline::Object const* timeline)
        : PubSub::Agent("WindowDropsTest::NewClipSelector")
    {
        Timeline::Details::ObjectViewBase::observe(timeline);
    }

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged(
        Timeline::Object const* timeline, Timeline::Object const* before, Timeline::Object const* after) override
    {
        Timeline::View::timelineChanged(timeline, before, after);
        std::set<Timeline::Clip const*> added;
        for (auto const& entry : after->clips) {
            if (!before->clips.count(entry.first))
                added.insert(entry.first);
        }
        if (added.empty() || !timeline->selection)
            return;
        auto chain = Selection::View<Timeline::Clip>::change(timeline->selection);
        chain->items = added;
    }
};

class Marker : public Composition::MarkerView
{
public:
    Marker()
        : PubSub::Agent("WindowDropsTest::Marker")
    { }
    void move(Composition::Marker const* marker, long long position)
    {
        observe(marker);
        auto chain = change(marker);
        chain->position = position;
        chain->user = true;
    }
};

struct Drop
{
    bool entered = false;
    bool dropped = false;
};

// A drag as the window system delivers it: enter, move, drop.
Drop dragOnto(QWidget* target, QMimeData const* data)
{
    QPoint const at = target->rect().center();
    Drop result;
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    result.entered = enter.isAccepted();
    if (!result.entered)
        return result;
    QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    result.dropped = drop.isAccepted();
    return result;
}

std::unique_ptr<QMimeData> filesDrag(QStringList const& paths)
{
    auto data = std::make_unique<QMimeData>();
    MimeUtils::packFiles(data.get(), paths);
    return data;
}

class WindowDrops : public WindowFixture
{
protected:
    WindowDrops()
    {
        makeWindow();
        QObject::connect(window->dragAndDropHandler(), &DragAndDropHandler::editRequested,
            [this](Timeline::Clip const* clip) { edits.push_back(clip); });
    }

    // The widget inside the player that takes drops.
    QWidget* playerDropArea() const
    {
        for (QWidget* child : window->form()->playerView->findChildren<QWidget*>()) {
            if (child->acceptDrops())
                return child;
        }
        return nullptr;
    }
    Timeline::Object const* timeline() const { return window->timelineProvider()->timeline(); }

    DropLog log;
    std::vector<Timeline::Clip const*> edits;
};

TEST_F(WindowDrops, FilesFromOutsideOpenTheFirstProjectOrDeployEveryPackage)
{
    QString const first = touch("first.klwp");
    QString const second = touch("second.klwp");
    QString const package = touch("content.vpack");
    QString const shouting = touch("SHOUTING.VPACK");
    QDir(path()).mkpath("folder/inner");
    QString const inFolder = touch("folder/inner/walked.klwp");
    QString const packageInFolder = touch("folder/inner/walked.vpack");
    QString const text = touch("notes.txt");

    struct Row
    {
        char const* name;
        QStringList urls;
        bool entered;
        QStringList opened;
        QList<QStringList> deployed;
    };
    Row const rows[] = {
        {"a package beats a project", {first, package}, true, {}, {{package}}},
        {"only the first project opens", {second, first}, true, {second}, {}},
        {"a folder beside a project is walked", {filePath("folder"), first}, true, {inFolder}, {}},
        {"a package in capitals", {shouting}, true, {}, {{shouting}}},
        {"a folder beside a package is walked", {filePath("folder"), package}, true, {},
            {{packageInFolder, package}}},
        {"a folder alone", {filePath("folder")}, false, {}, {}},
        {"nothing known", {text}, false, {}, {}},
    };
    for (QWidget* target : {static_cast<QWidget*>(window.get()), playerDropArea()}) {
        ASSERT_NE(target, nullptr);
        SCOPED_TRACE(target->metaObject()->className());
        for (Row const& row : rows) {
            SCOPED_TRACE(row.name);
            log.clear();
            auto const data = filesDrag(row.urls);
            Drop const result = dragOnto(target, data.get());
            EXPECT_EQ(result.entered, row.entered);
            EXPECT_EQ(result.dropped, row.entered);
            EXPECT_EQ(log.opened, row.opened);
            EXPECT_EQ(log.deployed, row.deployed);
        }
    }
}

TEST_F(WindowDrops, NothingIsTakenWhileDisabledOrDuringATutorialAndALeavePassesUntouched)
{
    auto const data = filesDrag({touch("project.klwp")});
    DragAndDropHandler* handler = window->dragAndDropHandler();
    AppEvents::Sender events;
    struct Row
    {
        char const* name;
        std::function<void()> set;
        bool taken;
    };
    Row const rows[] = {
        {"switched off", [&] { window->acceptExternalDragAndDrop(false); }, false},
        {"switched on", [&] { window->acceptExternalDragAndDrop(true); }, true},
        {"a tutorial starts", [&] { events.publish(AppEvents::TutorialStateNotification(true)); }, false},
        {"the tutorial ends", [&] { events.publish(AppEvents::TutorialStateNotification(false)); }, true},
        {"switched off, then a tutorial ends", [&] {
             handler->setEnabled(false);
             events.publish(AppEvents::TutorialStateNotification(false));
         }, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        row.set();
        Drop const result = dragOnto(window.get(), data.get());
        EXPECT_EQ(result.entered, row.taken);
        EXPECT_EQ(log.opened.size(), row.taken ? 1 : 0);
    }

    QDragLeaveEvent leave;
    leave.accept();
    handler->handleEvent(window.get(), &leave);
    EXPECT_TRUE(leave.isAccepted());
    leave.ignore();
    handler->handleEvent(window.get(), &leave);
    EXPECT_FALSE(leave.isAccepted());
}

TEST_F(WindowDrops, ATitleDroppedOnThePlayerBecomesAnOverlayClipAtTheMarker)
{
    NewClipSelector selector(timeline());
    auto dropPreset = [&](int type, std::string const& tag) {
        Overlay::Preset preset;
        preset.type = type;
        preset.tag = tag;
        auto const data = Klipwerk::Test::dragOf(Overlay::Preset::mimeType, Klipwerk::Test::archiveBytes(&preset));
        return dragOnto(playerDropArea(), data.get());
    };
    auto newest = [&](std::set<Timeline::Clip const*> const& before) -> Timeline::Clip const* {
        for (auto const& entry : timeline()->clips) {
            if (!before.count(entry.first))
                return entry.first;
        }
        return nullptr;
    };
    auto clips = [&] {
        std::set<Timeline::Clip const*> set;
        for (auto const& entry : timeline()->clips)
            set.insert(entry.first);
        return set;
    };

    // No main clips yet: the title goes to the main track at the start.
    Drop const first = dropPreset(0, "title_plain");
    EXPECT_TRUE(first.dropped);
    Timeline::Clip const* title = newest({});
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->type, Timeline::Clip::OverlayClip);
    EXPECT_EQ(title->overlay->tag, "title_plain");
    EXPECT_EQ(timeline()->clips.at(title).track, TrackTypes::MainVideo);
    EXPECT_EQ(timeline()->clips.at(title).timestamp, 0);
    EXPECT_EQ(edits, (std::vector<Timeline::Clip const*> {title}));
    ASSERT_EQ(log.added.size(), 1u);
    EXPECT_EQ(log.added[0].type, Statistics::TitleItem);
    EXPECT_EQ(log.added[0].name, "title_plain");
    EXPECT_EQ(log.added[0].method, Statistics::PlayerDragAndDrop);

    // Over a clip on the main track the title goes to the titles track, at the marker.
    window->addFile(Klipwerk::Test::TestMedia::generate("window-drops-red-4s.mp4",
        {"-f", "lavfi", "-i", "color=c=red:s=160x90:r=25:d=4", "-c:v", "libx264", "-pix_fmt", "yuv420p"}));
    ASSERT_TRUE(spinUntil([&] { return timeline()->clips.size() == 2 && timeline()->composition; }));
    Marker marker;
    marker.move(timeline()->composition->marker, 1500);
    log.clear();
    auto const before = clips();
    EXPECT_TRUE(dropPreset(3, "sticker_star").dropped);
    Timeline::Clip const* sticker = newest(before);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(timeline()->clips.at(sticker).track, TrackTypes::Titles);
    EXPECT_EQ(timeline()->clips.at(sticker).timestamp, 1500);
    EXPECT_EQ(edits, (std::vector<Timeline::Clip const*> {title, sticker}));
    ASSERT_EQ(log.added.size(), 1u);
    EXPECT_EQ(log.added[0].type, Statistics::StickerItem);
}

TEST_F(WindowDrops, DragDataThatHoldsNoPresetAddsNothing)
{
    Overlay::Preset preset;
    preset.type = 1;
    QByteArray huge = Klipwerk::Test::archiveBytes(&preset);
    huge.append(QByteArray(17 * 1024 * 1024, ' '));
    Transition::Object transition;
    struct Row
    {
        char const* name;
        QByteArray bytes;
    };
    Row const rows[] = {
        {"17 MiB", huge},
        {"garbage", QByteArray("\x01\x02<Archive")},
        {"a transition", Klipwerk::Test::archiveBytes(&transition)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto const data = Klipwerk::Test::dragOf(Overlay::Preset::mimeType, row.bytes);
        EXPECT_TRUE(dragOnto(playerDropArea(), data.get()).entered);
        EXPECT_TRUE(timeline()->clips.empty());
        EXPECT_TRUE(edits.empty());
        EXPECT_TRUE(log.added.empty());
    }
    // The program goes on: a good preset still lands.
    auto const data = Klipwerk::Test::dragOf(Overlay::Preset::mimeType, Klipwerk::Test::archiveBytes(&preset));
    EXPECT_TRUE(dragOnto(window.get(), data.get()).dropped);
    EXPECT_EQ(timeline()->clips.size(), 1u);
}

} // namespace
