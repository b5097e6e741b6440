// The catalogue tiles' context menus over the real timeline and composition controllers.

#include "../../logic/tests/TimelineFileTestSupport.h"
#include "../../logic/tests/TimelineTestSupport.h"
#include "../../settings/tests/SettingsFixture.h"

#include "Collection/CollectionScenes.h"
#include "Collection/ContextMenuController.h"
#include "FixedCollectionStyle.h"
#include "effects/VideoRecords.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/ContextMenuFetcher.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/Messages.h"
#include "Effect/Helper.h"
#include "Import/Object.h"
#include "Message/View.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Selection/Set.h"
#include "Statistics/Notifications.h"
#include "Timeline/AddRequests.h"
#include "Timeline/Controller.h"
#include "Timeline/OverlayAddRequest.h"
#include "Timeline/View.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGraphicsSceneContextMenuEvent>
#include <QGraphicsView>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using EditorCollection::ContextMenuController;
using Menus = ContextMenuController;
using Timeline::Clip;
using TimelineTest::timing;
using namespace TrackTypes;

void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// One shown action: its id and whether it can be picked.
struct Shown
{
    int id;
    bool enabled;
    bool operator==(Shown const& other) const { return id == other.id && enabled == other.enabled; }
};

void PrintTo(Shown const& shown, std::ostream* out)
{
    *out << shown.id << (shown.enabled ? "" : " (off)");
}

std::vector<Shown> shownIn(QMenu const& menu)
{
    std::vector<Shown> shown;
    for (QAction* action : menu.actions()) {
        int const id = action->property("id").toInt();
        EXPECT_EQ(action->text(), Menus::actionText(id)) << id;
        shown.push_back({id, action->isEnabled()});
    }
    return shown;
}

std::string nameOf(std::map<Clip const*, std::string> const& names, Clip const* clip)
{
    auto const found = names.find(clip);
    return found == names.end() ? std::string("?") : found->second;
}

// What the actions send, in the order it arrives: usage records and the timeline's add and clip change requests.
class Recorder : public PubSub::Subscriber<Statistics::CollectionItemAddedNotification, Timeline::TransitionAddRequest,
                     Timeline::OverlayAddRequest, Timeline::FileAddRequest, Message::Types::Change<Clip>>
{
public:
    explicit Recorder(std::map<Clip const*, std::string> const& names)
        : PubSub::Agent("ContextMenuControllerTest::Recorder")
        , m_names(names)
    {
        for (char const* type : types())
            subscribeAll(type);
    }
    ~Recorder() override
    {
        for (char const* type : types())
            unsubscribeAll(type);
    }

    void notify(Statistics::CollectionItemAddedNotification const& usage) override
    {
        events.push_back(
            "usage " + std::to_string(usage.type) + " " + usage.name + " by " + std::to_string(usage.method));
    }
    // Pointers only: the timeline controller may already have dropped a transition it cannot place.
    void notify(Timeline::TransitionAddRequest const& request) override
    {
        events.push_back("transition " + nameOf(m_names, request.clip) + " " + std::to_string(request.halfLength));
        transitions.push_back(request.transition);
    }
    void notify(Timeline::OverlayAddRequest const& request) override
    {
        events.push_back("overlay " + std::to_string(request.position) + " " + std::to_string(request.track));
        presets.push_back(request.preset);
    }
    void notify(Timeline::FileAddRequest const& request) override
    {
        events.push_back("file " + (request.path ? request.path->toStdString() : std::string("-")) + " "
            + std::to_string(request.position) + " " + std::to_string(request.track));
    }
    void notify(Message::Types::Change<Clip> const& request) override
    {
        events.push_back("change " + nameOf(m_names, request.object));
    }

    void clear()
    {
        events.clear();
        transitions.clear();
        presets.clear();
    }

    std::vector<std::string> events;
    std::vector<Transition::Object const*> transitions;
    std::vector<Overlay::Preset const*> presets;

private:
    static std::vector<char const*> types()
    {
        return {typeid(Statistics::Object).name(), typeid(Timeline::Object).name(), typeid(Clip).name()};
    }

    std::map<Clip const*, std::string> const& m_names;
};

using TimelineTest::MarkerMover;

// The catalogue items the menus are for; the actions must leave them as they are.
struct Catalogue
{
    Catalogue()
    {
        blur.tag = "blur";
        fade.tag = "fade";
        for (auto [preset, type, tag] : {std::tuple(&title, 1, "opening"), std::tuple(&callout, 2, "arrow"),
                 std::tuple(&sticker, 3, "star"), std::tuple(&untyped, 0, "plain")}) {
            preset->type = type;
            preset->tag = tag;
        }
        for (auto [item, kind, tag] : {std::tuple(&sound, Import::Object::Sound, "bell"),
                 std::tuple(&music, Import::Object::Music, "song"), std::tuple(&video, Import::Object::Video, "surf"),
                 std::tuple(&background, Import::Object::Background, "sky")}) {
            item->kind = kind;
            item->tag = tag;
            item->location = "/tmp/Klänge/" + std::string(tag) + ".mp4";
        }
    }

    Effect::Blur blur;
    Transition::Object fade;
    Overlay::Preset title, callout, sticker, untyped;
    Import::Object sound, music, video, background;
};

// A clip to place: its name in the recorded events, its type, track, start and length.
struct Placed
{
    std::string name;
    Clip::ClipType type;
    TrackType track;
    long long at;
    long long length;
};

// The controllers with one timeline, the menu controller observing it and what reaches the bus.
struct Model
{
    Model()
        : timeline(client.addTimeline())
    {
        menus.setTimeline(timeline);
        QObject::connect(&menus, &Menus::editRequested, [this](Clip const* clip) { opened.push_back(clip); });
        settle();
    }
    ~Model() { menus.setTimeline(nullptr); }

    void place(std::vector<Placed> const& clips)
    {
        std::vector<std::pair<Clip const*, Timeline::ClipTiming>> timings;
        for (Placed const& placed : clips) {
            Clip* clip = TimelineTest::newClip(placed.type);
            names[clip] = placed.name;
            byName[placed.name] = clip;
            timings.emplace_back(clip, timing(placed.track, placed.at, placed.length));
        }
        client.place(timeline, timings);
        settle();
        for (auto const& [clip, t] : timings)
            ASSERT_EQ(timeline->clips.count(clip), 1u) << names[clip];
    }

    void select(std::set<std::string> const& selected)
    {
        std::set<Clip const*> clips;
        for (std::string const& name : selected)
            clips.insert(byName.at(name));
        client.select(timeline, clips);
        settle();
        ASSERT_TRUE(timeline->selection);
        ASSERT_EQ(timeline->selection->items, clips);
    }

    void moveMarker(long long position)
    {
        QElapsedTimer waited;
        waited.start();
        while (!(timeline->composition && timeline->composition->marker) && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        ASSERT_TRUE(timeline->composition && timeline->composition->marker);
        markers.move(timeline->composition->marker, position);
        settle();
        ASSERT_EQ(menus.markerPosition(), position);
    }

    // The menu of one item as a tile asks for it.
    template <class T> std::unique_ptr<QMenu> fill(T const* item, EditorCollection::ItemStatus status)
    {
        auto menu = std::make_unique<QMenu>();
        EditorCollection::ContextMenuFetcher<T> const fetcher(item, status, menu.get());
        return menu;
    }

    void trigger(QMenu& menu, int id)
    {
        for (QAction* action : menu.actions()) {
            if (action->property("id").toInt() == id) {
                ASSERT_TRUE(action->isEnabled()) << id;
                action->trigger();
                settle();
                return;
            }
        }
        FAIL() << "no action " << id;
    }

    // The clip names in the order of a set of their clips.
    std::vector<std::string> inSetOrder(std::set<std::string> const& chosen) const
    {
        std::set<Clip const*> clips;
        for (std::string const& name : chosen)
            clips.insert(byName.at(name));
        std::vector<std::string> ordered;
        for (Clip const* clip : clips)
            ordered.push_back(names.at(clip));
        return ordered;
    }

    std::map<Clip const*, std::string> names;
    std::map<std::string, Clip const*> byName;
    TimelineTest::FakeMedia media;
    Effect::Helper helper;
    Composition::Controller compositions;
    Timeline::Controller controller;
    TimelineTest::Client client;
    Timeline::Object const* timeline;
    MarkerMover markers;
    Recorder bus {names};
    Menus menus {nullptr};
    Catalogue catalogue;
    std::vector<Clip const*> opened; // by editRequested
};

using Arrange = std::function<void(Model&)>;
using Fill = std::function<std::unique_ptr<QMenu>(Model&)>;

// One action of a filled menu and what its use sends on the bus.
struct ActionRow
{
    char const* name;
    Arrange setup;
    Fill fill;
    int id;
    std::vector<std::string> events;
};

constexpr auto Draggable = EditorCollection::Draggable;
constexpr auto Downloading = EditorCollection::Downloading;

// Typed as the tiles of the effect and transition pages are.
Fill const effectMenu = [](Model& m) { return m.fill<Effect::Object>(&m.catalogue.blur, Draggable); };
Fill const transitionMenu = [](Model& m) { return m.fill<Transition::Object>(&m.catalogue.fade, Draggable); };
Fill const titleMenu = [](Model& m) { return m.fill(&m.catalogue.title, Draggable); };
Fill const calloutMenu = [](Model& m) { return m.fill(&m.catalogue.callout, Draggable); };
Fill const stickerMenu = [](Model& m) { return m.fill(&m.catalogue.sticker, Draggable); };
Fill const untypedMenu = [](Model& m) { return m.fill(&m.catalogue.untyped, Draggable); };
Fill const soundMenu = [](Model& m) { return m.fill(&m.catalogue.sound, Draggable); };
Fill const musicMenu = [](Model& m) { return m.fill(&m.catalogue.music, Draggable); };
Fill const videoMenu = [](Model& m) { return m.fill(&m.catalogue.video, Draggable); };
Fill const backgroundMenu = [](Model& m) { return m.fill(&m.catalogue.background, Draggable); };
Fill const downloadingMenu = [](Model& m) { return m.fill(&m.catalogue.video, Downloading); };

Arrange const emptyTimeline = [](Model&) {};
// Two main-track video clips (0 to 8000 ms) and a picture-in-picture clip.
Arrange const twoMainClips = [](Model& m) {
    m.place({{"A", Clip::VideoClip, MainVideo, 0, 4000}, {"B", Clip::VideoClip, MainVideo, 4000, 4000},
        {"P", Clip::VideoClip, OverlayVideo, 1000, 2000}});
};
// Music runs on past the main track, so the marker can stand beyond its end.
Arrange const markerPastTheEnd = [](Model& m) {
    twoMainClips(m);
    m.place({{"M", Clip::AudioClip, Music, 0, 20000}});
    m.moveMarker(15000);
};
// A title ends the main track, and the marker stands on it.
Arrange const titleUnderMarker = [](Model& m) {
    m.place({{"A", Clip::VideoClip, MainVideo, 0, 4000}, {"T", Clip::OverlayClip, MainVideo, 4000, 6000}});
    m.moveMarker(6000);
};
Arrange const onlyATitleOnTheMainTrack = [](Model& m) { m.place({{"T", Clip::OverlayClip, MainVideo, 0, 6000}}); };
Arrange const pictureInPictureSelected = [](Model& m) {
    twoMainClips(m);
    m.select({"P"});
};
Arrange const mainClipSelected = [](Model& m) {
    twoMainClips(m);
    m.select({"B"});
};

TEST(ContextMenuController, OffersEachItemItsActionsEnabledByTheTimeline)
{
    struct Row
    {
        char const* name;
        Arrange setup;
        Fill fill;
        std::vector<Shown> shown;
    };
    Row const rows[] = {
        {"effect, empty timeline", emptyTimeline, effectMenu, {{0, false}, {1, false}}},
        {"transition, empty timeline", emptyTimeline, transitionMenu, {{2, false}, {3, false}, {4, false}}},
        {"title, empty timeline", emptyTimeline, titleMenu, {{5, true}, {6, true}, {7, true}}},
        {"callout", emptyTimeline, calloutMenu, {{5, true}}},
        {"sticker", emptyTimeline, stickerMenu, {{5, true}}},
        {"sound", emptyTimeline, soundMenu, {{8, true}}},
        {"music", emptyTimeline, musicMenu, {{8, true}, {9, true}}},
        {"video", emptyTimeline, videoMenu, {{8, true}, {9, true}, {10, true}, {11, true}}},
        {"background", twoMainClips, backgroundMenu, {{8, true}, {9, true}, {10, true}, {11, true}}},
        {"import still downloading", twoMainClips, downloadingMenu, {}},
        {"tile whose item is gone", twoMainClips, [](Model& m) { return m.fill<Overlay::Preset>(nullptr, Draggable); },
            {}},
        {"effect, nothing selected", twoMainClips, effectMenu, {{0, false}, {1, true}}},
        {"effect, picture in picture selected", pictureInPictureSelected, effectMenu, {{0, true}, {1, true}}},
        {"transition, marker past the end", markerPastTheEnd, transitionMenu, {{2, true}, {3, true}, {4, false}}},
        {"transition, title under the marker", titleUnderMarker, transitionMenu, {{2, false}, {3, true}, {4, false}}},
        {"transition, only a title on the main track", onlyATitleOnTheMainTrack, transitionMenu,
            {{2, false}, {3, false}, {4, false}}},
        {"transition, selection off the main track", pictureInPictureSelected, transitionMenu,
            {{2, true}, {3, true}, {4, false}}},
        {"transition, main-track clip selected", mainClipSelected, transitionMenu, {{2, true}, {3, true}, {4, true}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        row.setup(model);
        if (::testing::Test::HasFatalFailure())
            return;
        std::unique_ptr<QMenu> menu = row.fill(model);
        EXPECT_EQ(shownIn(*menu), row.shown);
        // A menu that got nothing is left alone altogether.
        EXPECT_EQ(menu->findChildren<EditorCollection::Retranslator*>().size(), row.shown.empty() ? 0 : 1);
        EXPECT_TRUE(model.bus.events.empty());
    }
}

TEST(ContextMenuController, EffectActionsAddAFreshCopyToEachChosenVideoClip)
{
    // A and B on the main track, P in picture, S sound and T a title: only video clips take effects.
    Arrange const clips = [](Model& m) {
        m.place({{"A", Clip::VideoClip, MainVideo, 0, 4000}, {"B", Clip::VideoClip, MainVideo, 4000, 4000},
            {"P", Clip::VideoClip, OverlayVideo, 1000, 2000}, {"S", Clip::AudioClip, Music, 0, 3000},
            {"T", Clip::OverlayClip, Titles, 0, 3000}});
        m.select({"A", "P", "S"});
    };
    struct Row
    {
        int id;
        std::set<std::string> changed;
    } const rows[] = {{0, {"A", "P"}}, {1, {"A", "B", "P"}}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.id);
        Model model;
        clips(model);
        QSignalSpy added(&model.menus, &Menus::itemAdded);
        std::unique_ptr<QMenu> menu = effectMenu(model);
        model.trigger(*menu, row.id);

        std::vector<std::string> expected {"usage 0 blur by 1"};
        for (std::string const& name : model.inSetOrder(row.changed))
            expected.push_back("change " + name);
        EXPECT_EQ(model.bus.events, expected);
        EXPECT_EQ(added.count(), 1);
        std::set<Effect::Object const*> copies;
        for (auto const& [name, clip] : model.byName) {
            int blurs = 0;
            for (Effect::Object const* effect : clip->effects) {
                if (effect->tag != "blur")
                    continue;
                ++blurs;
                copies.insert(effect);
                EXPECT_NE(effect, &model.catalogue.blur);
            }
            EXPECT_EQ(blurs, row.changed.count(name) ? 1 : 0) << name;
        }
        EXPECT_EQ(copies.size(), row.changed.size());
    }
}

TEST(ContextMenuController, ActionsWithoutAKnownIdOnlyReport)
{
    // The usage record comes before the id is looked at for effects, transitions and imports, after it for presets;
    // a preset's menu still opens the selected clip.
    struct Row
    {
        char const* name;
        Fill fill;
        std::vector<std::string> events;
        bool opens;
    };
    Row const rows[] = {
        {"effect", effectMenu, {"usage 0 blur by 1"}, false},
        {"transition", transitionMenu, {"usage 4 fade by 1"}, false},
        {"video import", videoMenu, {"usage 7 surf by 1"}, false},
        {"title", titleMenu, {"usage 1 opening by 1"}, true},
        {"preset without a type", untypedMenu, {}, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        twoMainClips(model);
        model.select({"A"});
        QSignalSpy added(&model.menus, &Menus::itemAdded);
        std::vector<Clip const*> const& opened = model.opened;
        std::unique_ptr<QMenu> menu = row.fill(model);
        // One with an id of no text, one with no id at all.
        model.menus.useAction(menu.get(), 99, true);
        QAction* const numbered = menu->actions().last();
        numbered->setText(QStringLiteral("Foreign"));
        QAction* const plain = menu->addAction(QStringLiteral("Plain"));
        numbered->trigger();
        plain->trigger();
        std::vector<std::string> expected = row.events;
        expected.insert(expected.end(), row.events.begin(), row.events.end());
        EXPECT_EQ(model.bus.events, expected);
        EXPECT_EQ(added.count(), 0);
        Clip const* const a = model.byName.at("A");
        std::vector<Clip const*> const reopened(row.opens ? 2 : 0, a);
        EXPECT_EQ(opened, reopened);
    }
}

TEST(ContextMenuController, TransitionActionsRequestOneFreshTransitionPerChosenClip)
{
    Arrange const videoSelected = [](Model& m) {
        markerPastTheEnd(m);
        m.select({"B", "P"});
    };
    Arrange const titleAtTheEnd = [](Model& m) {
        m.place({{"A", Clip::VideoClip, MainVideo, 0, 4000}, {"T", Clip::OverlayClip, MainVideo, 4000, 6000}});
    };
    struct Row
    {
        char const* name;
        Arrange setup;
        int id;
        std::vector<std::string> after; // the clips asked for, in order
        std::set<std::string> placed; // those that took one
    };
    Row const rows[] = {
        {"after the current clip, marker past the end", videoSelected, 2, {"B"}, {"B"}},
        {"between all clips", videoSelected, 3, {"A", "B"}, {"A", "B"}},
        {"after the selected main-track clips", videoSelected, 4, {"B"}, {"B"}},
        {"between all clips asks after a closing title too", titleAtTheEnd, 3, {"A", "T"}, {"A"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        row.setup(model);
        if (::testing::Test::HasFatalFailure())
            return;
        QSignalSpy added(&model.menus, &Menus::itemAdded);
        std::unique_ptr<QMenu> menu = transitionMenu(model);
        model.trigger(*menu, row.id);

        std::vector<std::string> expected {"usage 4 fade by 1"};
        for (std::string const& name : row.after)
            expected.push_back("transition " + name + " 1000");
        // The timeline controller's own clip edits, which place the transitions, count for nothing here.
        std::vector<std::string> requests;
        for (std::string const& event : model.bus.events) {
            if (event.rfind("change ", 0) != 0)
                requests.push_back(event);
        }
        EXPECT_EQ(requests, expected);
        EXPECT_EQ(added.count(), 1);
        for (Transition::Object const* sent : model.bus.transitions)
            EXPECT_NE(sent, &model.catalogue.fade);
        std::set<Transition::Object const*> copies;
        for (auto const& [name, clip] : model.byName) {
            if (!row.placed.count(name))
                continue;
            ASSERT_TRUE(clip->transition) << name;
            EXPECT_EQ(clip->transition->tag, "fade");
            copies.insert(clip->transition);
        }
        EXPECT_EQ(copies.size(), row.placed.size());
    }
}

TEST(ContextMenuController, AfterCurrentClipSendsNothingWhenTheMarkerLeftTheVideoClip)
{
    Model model;
    titleUnderMarker(model);
    model.moveMarker(1000);
    QSignalSpy added(&model.menus, &Menus::itemAdded);
    std::unique_ptr<QMenu> menu = transitionMenu(model);
    ASSERT_EQ(shownIn(*menu).front(), (Shown {2, true}));
    // During playback the marker moves on while the menu is open.
    model.moveMarker(6000);
    model.trigger(*menu, 2);
    EXPECT_EQ(model.bus.events, std::vector<std::string> {"usage 4 fade by 1"});
    EXPECT_EQ(added.count(), 0);
    EXPECT_EQ(model.byName.at("A")->transition, nullptr);
}

TEST(ContextMenuController, PresetActionsAddAFreshOverlayThenOpenItAndReportLast)
{
    Arrange const marked = [](Model& m) {
        twoMainClips(m);
        m.select({"A"});
        m.moveMarker(2500);
    };
    // Each action is used twice: every use takes a copy of its own.
    ActionRow const rows[] = {
        {"title at the marker", marked, titleMenu, 5,
            {"overlay 2500 80", "usage 1 opening by 1", "overlay 2500 80", "usage 1 opening by 1"}},
        {"title on an empty timeline", emptyTimeline, titleMenu, 5,
            {"overlay 0 16", "usage 1 opening by 1", "overlay 0 80", "usage 1 opening by 1"}},
        {"opening credits", marked, titleMenu, 6,
            {"overlay 0 16", "usage 1 opening by 1", "overlay 0 16", "usage 1 opening by 1"}},
        // The first closing title lengthens the main track.
        {"closing credits", marked, titleMenu, 7,
            {"overlay 8000 16", "usage 1 opening by 1", "overlay 14000 16", "usage 1 opening by 1"}},
        {"callout", marked, calloutMenu, 5,
            {"overlay 2500 80", "usage 2 arrow by 1", "overlay 2500 80", "usage 2 arrow by 1"}},
        {"sticker", marked, stickerMenu, 5,
            {"overlay 2500 80", "usage 3 star by 1", "overlay 2500 80", "usage 3 star by 1"}},
        {"preset without a type", marked, untypedMenu, 5, {"overlay 2500 80", "overlay 2500 80"}},
    };
    for (ActionRow const& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        row.setup(model);
        if (::testing::Test::HasFatalFailure())
            return;
        QSignalSpy added(&model.menus, &Menus::itemAdded);
        std::unique_ptr<QMenu> menu = row.fill(model);
        model.trigger(*menu, row.id);
        model.trigger(*menu, row.id);

        EXPECT_EQ(model.bus.events, row.events);
        EXPECT_EQ(added.count(), 2);
        // Both copies became clips of their own, and each new clip is the one opened for editing.
        ASSERT_EQ(model.bus.presets.size(), 2u);
        std::vector<Clip const*> made;
        for (Overlay::Preset const* sent : model.bus.presets) {
            for (auto const& entry : model.timeline->clips) {
                if (entry.first->overlay == sent)
                    made.push_back(entry.first);
            }
        }
        EXPECT_EQ(model.opened, made);
        std::set<Overlay::Preset const*> onTimeline;
        for (auto const& entry : model.timeline->clips) {
            if (entry.first->type == Clip::OverlayClip)
                onTimeline.insert(entry.first->overlay);
        }
        EXPECT_EQ(onTimeline, (std::set<Overlay::Preset const*>(model.bus.presets.begin(), model.bus.presets.end())));
        EXPECT_EQ(onTimeline.size(), 2u);
        for (Overlay::Preset const* sent : model.bus.presets) {
            for (Overlay::Preset const* listed :
                {&model.catalogue.title, &model.catalogue.callout, &model.catalogue.sticker, &model.catalogue.untyped})
                EXPECT_NE(sent, listed);
        }
    }
}

TEST(ContextMenuController, ImportActionsAddTheFileWhereTheActionSays)
{
    Arrange const marked = [](Model& m) {
        twoMainClips(m);
        m.moveMarker(2500);
    };
    std::string const prefix = "file /tmp/Klänge/";
    ActionRow const rows[] = {
        {"sound at the marker", marked, soundMenu, 8, {"usage 5 bell by 1", prefix + "bell.mp4 2500 0"}},
        {"music at the marker", marked, musicMenu, 8, {"usage 6 song by 1", prefix + "song.mp4 2500 0"}},
        {"music at the start", marked, musicMenu, 9, {"usage 6 song by 1", prefix + "song.mp4 0 0"}},
        {"video at the marker goes in picture", marked, videoMenu, 8,
            {"usage 7 surf by 1", prefix + "surf.mp4 2500 32"}},
        {"video at the start", marked, videoMenu, 9, {"usage 7 surf by 1", prefix + "surf.mp4 0 0"}},
        {"video at the end", marked, videoMenu, 10, {"usage 7 surf by 1", prefix + "surf.mp4 -1 0"}},
        {"video after the current clip", marked, videoMenu, 11, {"usage 7 surf by 1", prefix + "surf.mp4 2500 0"}},
        {"background at the marker", marked, backgroundMenu, 8, {"usage 8 sky by 1", prefix + "sky.mp4 2500 32"}},
        {"video on an empty main track", emptyTimeline, videoMenu, 8, {"usage 7 surf by 1", prefix + "surf.mp4 0 16"}},
    };
    for (ActionRow const& row : rows) {
        SCOPED_TRACE(row.name);
        Model model;
        row.setup(model);
        if (::testing::Test::HasFatalFailure())
            return;
        QSignalSpy added(&model.menus, &Menus::itemAdded);
        std::unique_ptr<QMenu> menu = row.fill(model);
        model.trigger(*menu, row.id);
        EXPECT_EQ(model.bus.events, row.events);
        EXPECT_EQ(added.count(), 1);
    }
}

TEST(ContextMenuController, TheImportTrackIsTheOneOfWhenTheMenuWasFilled)
{
    Model model;
    std::unique_ptr<QMenu> menu = videoMenu(model);
    twoMainClips(model);
    model.trigger(*menu, 8);
    EXPECT_EQ(model.bus.events, (std::vector<std::string> {"usage 7 surf by 1", "file /tmp/Klänge/surf.mp4 0 16"}));
}

TEST(ContextMenuController, ActionTextsAndLanguageChanges)
{
    struct Text
    {
        int id;
        char const* text;
    } const texts[] = {{0, "Add to selected video clips"}, {1, "Add to all video clips"}, {2, "Add after current clip"},
        {3, "Add between all clips"}, {4, "Add after selected clips"}, {5, "Add to current position"},
        {6, "Add as opening credits"}, {7, "Add as closing credits"}, {8, "Add to current position"},
        {9, "Add to start of project"}, {10, "Add to end of project"}, {11, "Add after current clip"}, {-1, ""},
        {12, ""}};
    for (Text const& text : texts)
        EXPECT_EQ(Menus::actionText(text.id), QString::fromUtf8(text.text)) << text.id;

    // Sees the language change after the menu's own filter, if that lets it through.
    struct Witness : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            seen += event->type() == QEvent::LanguageChange ? 1 : 0;
            return false;
        }
        int seen = 0;
    } witness;

    Model model;
    auto menu = std::make_unique<QMenu>();
    menu->installEventFilter(&witness);
    {
        EditorCollection::ContextMenuFetcher<Overlay::Preset> const fetcher(
            &model.catalogue.title, Draggable, menu.get());
    }
    model.menus.useAction(menu.get(), 42, true);
    QAction* plain = menu->addAction(QStringLiteral("Plain"));
    for (QAction* action : menu->actions())
        action->setText(QStringLiteral("Stale"));
    menu->popup(QPoint(10, 10));
    QEvent change(QEvent::LanguageChange);
    static_assert(QEvent::LanguageChange == 89);
    QCoreApplication::sendEvent(menu.get(), &change);
    menu->close();

    QStringList shown;
    for (QAction* action : menu->actions())
        shown << action->text();
    EXPECT_EQ(shown,
        (QStringList {
            "Add to current position", "Add as opening credits", "Add as closing credits", "Stale", "Stale"}));
    EXPECT_EQ(plain->text(), QStringLiteral("Stale"));
    EXPECT_EQ(witness.seen, 1);
}

// ---------------------------------------------------------------------------------------------
// A right click on a real tile.

// Hears the menu requests of the tiles.
class FillWitness : public PubSub::Subscriber<EditorCollection::FillContextMenu<Overlay::Preset>,
                        EditorCollection::FillContextMenu<Import::Object>>
{
public:
    FillWitness()
        : PubSub::Agent("ContextMenuControllerTest::FillWitness")
    {
        subscribeAll(typeid(Overlay::Preset).name());
        subscribeAll(typeid(Import::Object).name());
    }
    ~FillWitness() override
    {
        unsubscribeAll(typeid(Overlay::Preset).name());
        unsubscribeAll(typeid(Import::Object).name());
    }
    void notify(EditorCollection::FillContextMenu<Overlay::Preset> const& request) override
    {
        statuses.push_back(request.status);
        emptyWhenAsked &= request.menu && request.menu->isEmpty();
    }
    void notify(EditorCollection::FillContextMenu<Import::Object> const& request) override
    {
        statuses.push_back(request.status);
        emptyWhenAsked &= request.menu && request.menu->isEmpty();
    }

    std::vector<int> statuses;
    bool emptyWhenAsked = true;
};

class Registrar : public PubSub::Publisher<EditorCollection::RegisterItemRequest<Overlay::Preset>,
                      EditorCollection::RegisterItemRequest<Import::Object>>
{
public:
    Registrar()
        : PubSub::Agent("ContextMenuControllerTest::Registrar")
    { }
};

class ContextMenuTile : public Klipwerk::Test::SettingsFixture
{
protected:
    // Right-clicks the tile's centre; the ids of the menu shown, none when no menu came up.
    std::optional<std::vector<int>> rightClick(QGraphicsView& view, EditorCollection::CollectionItemBase* tile)
    {
        std::optional<std::vector<int>> shown;
        QTimer closer;
        closer.setSingleShot(true);
        QObject::connect(&closer, &QTimer::timeout, [&shown] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            shown.emplace();
            for (QAction* action : menu->actions())
                shown->push_back(action->property("id").toInt());
            menu->close();
        });
        closer.start(0);
        QPointF const centre = tile->sceneBoundingRect().center();
        QGraphicsSceneContextMenuEvent event(QEvent::GraphicsSceneContextMenu);
        event.setScenePos(centre);
        event.setScreenPos(view.viewport()->mapToGlobal(view.mapFromScene(centre)));
        event.setReason(QGraphicsSceneContextMenuEvent::Mouse);
        QApplication::sendEvent(view.scene(), &event);
        closer.stop();
        return shown;
    }

    FixedCollectionStyle style;
    Registrar registrar;
    FillWitness witness;
    Menus menus {nullptr};
};

TEST_F(ContextMenuTile, ARightClickShowsTheMenuTheControllerFilled)
{
    EditorCollection::Controller<Overlay::Preset> presets;
    EditorCollection::Controller<Import::Object> imports;
    QGraphicsView titleView, importView;
    titleView.resize(400, 300);
    importView.resize(400, 300);
    EditorCollection::TitleScene titles(&titleView, &style, EditorCollection::CollectionID::TITLES);
    EditorCollection::ImportScene importScene(&importView, &style);
    titleView.setScene(&titles);
    importView.setScene(&importScene);

    struct Row
    {
        char const* name;
        bool import;
        int status;
        int sent;
        std::optional<std::vector<int>> shown;
    };
    Row const rows[] = {
        {"draggable title", false, 0x16, 4, std::vector<int> {5, 6, 7}},
        {"title added by a click only", false, 0x02, 1, std::vector<int> {5, 6, 7}},
        {"video ready", true, 0x06, 4, std::vector<int> {8, 9, 10, 11}},
        {"video downloading", true, 0x01, 1, std::nullopt},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        witness.statuses.clear();
        EditorCollection::CollectionItemBase* tile = nullptr;
        QGraphicsView* view = row.import ? &importView : &titleView;
        if (row.import) {
            auto* item = new Import::Object;
            item->kind = Import::Object::Video;
            item->tag = row.name;
            registrar.publish(EditorCollection::RegisterItemRequest<Import::Object>(
                EditorCollection::CollectionID::IMPORTS, item, nullptr, {}, row.status));
            tile = importScene.tileOf(item);
        } else {
            auto* preset = new Overlay::Preset;
            preset->type = 1;
            preset->tag = row.name;
            registrar.publish(EditorCollection::RegisterItemRequest<Overlay::Preset>(
                EditorCollection::CollectionID::TITLES, preset, nullptr, {}, row.status));
            tile = titles.tileOf(preset);
        }
        settle();
        ASSERT_TRUE(tile);
        ASSERT_TRUE(tile->isVisible());
        // Each tile is tried alone.
        for (QGraphicsItem* other : view->scene()->items()) {
            if (other != tile && !other->parentItem())
                other->hide();
        }
        EXPECT_EQ(rightClick(*view, tile), row.shown);
        EXPECT_EQ(witness.statuses, std::vector<int> {row.sent});
        EXPECT_TRUE(witness.emptyWhenAsked);
        settle();
    }
}

} // namespace
