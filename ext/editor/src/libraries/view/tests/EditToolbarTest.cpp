// The edit toolbar and the clip adjustments popup over the real timeline and composition controllers.

#include "../../logic/tests/TimelineControllerTestSupport.h"
#include "TimelineBusRecorder.h"

#include "Tools/ClipAdjustmentsEditor.h"
#include "Tools/EditPanel.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Helper.h"
#include "Effect/Transpose.h"
#include "Media/File.h"
#include "Message/View.h"
#include "PubSub/Subscriber.h"
#include "Selection/Set.h"
#include "Stabilization/Object.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/SplitRequest.h"
#include "Types/String.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <typeinfo>

// Texts read in failure messages.
inline void PrintTo(QString const& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;
using TimelineTest::timing;
using namespace TrackTypes;

// Lets posted events, zero-delay timers and the deletion of closed popups run.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A video effect the catalogue does not know.
class TaggedEffect : public Effect::Object
{
public:
    TaggedEffect(uint32_t kind, uint32_t unique, std::string name)
    {
        id = kind;
        uniqueId = unique;
        tag = std::move(name);
    }
    Effect::Type type() const override { return Effect::Video; }
};

Effect::Transpose* rotation(int angle)
{
    auto* effect = new Effect::Transpose;
    effect->angle = angle;
    return effect;
}

// What went out on the bus beside the clip and timeline changes.
class Requests : public PubSub::Subscriber<Timeline::SplitRequest, Timeline::ClipStabilizeRequest>
{
public:
    Requests()
        : PubSub::Agent("EditToolbarTest::Requests")
    {
        subscribeAll(typeid(Timeline::Object).name());
        subscribeAll(typeid(Timeline::Clip).name());
    }
    ~Requests() override
    {
        unsubscribeAll(typeid(Timeline::Object).name());
        unsubscribeAll(typeid(Timeline::Clip).name());
    }
    void notify(Timeline::SplitRequest const& request) override { splits.push_back(request.positions); }
    void notify(Timeline::ClipStabilizeRequest const& request) override
    {
        stabilizations.emplace_back(request.clip, request.stabilize);
    }

    std::vector<std::map<Clip const*, long long>> splits;
    std::vector<std::pair<Clip const*, bool>> stabilizations;
};

using TimelineTest::MarkerMover;

// The controllers with one timeline, the toolbar observing it, and what reaches the bus.
struct Model
{
    Model()
        : timeline(client.addTimeline())
    {
        panel.setTimeline(timeline);
    }
    ~Model() { panel.setTimeline(nullptr); }

    Clip* makeClip(Clip::ClipType type = Clip::VideoClip, long long sourceDuration = 100000)
    {
        return TimelineTest::newClip(type, sourceDuration);
    }

    void put(std::vector<std::pair<Clip const*, ClipTiming>> const& clips,
        std::map<Clip const*, Timeline::Link> const& links = {})
    {
        client.place(timeline, clips, links);
        settle();
    }

    static Timeline::Link linkTo(Clip const* master)
    {
        Timeline::Link link;
        link.master = master;
        return link;
    }

    // Selecting a video clip also selects its sound.
    void select(std::set<Clip const*> const& clips)
    {
        client.select(timeline, clips);
        settle();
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
        ASSERT_EQ(timeline->composition->marker->position, position);
    }

    ClipTiming const& at(Clip const* clip) const { return timeline->clips.at(clip); }

    QAbstractButton* button(QString const& id) const
    {
        for (QAbstractButton* candidate : panel.findChildren<QAbstractButton*>()) {
            if (candidate->property("id").toString() == id)
                return candidate;
        }
        return nullptr;
    }

    Requests requests;
    // The catalogue, which also puts a clip's effects in its processing order; without it the controller keeps
    // the order a change asks for.
    std::optional<Effect::Helper> helper {std::in_place};
    Composition::Controller compositions;
    Timeline::Controller controller;
    TimelineTest::Client client;
    Timeline::Object const* timeline;
    MarkerMover markers;
    TimelineSceneTest::BusRecorder bus;
    EditPanel panel;
};

std::optional<int> angleOf(Clip const* clip)
{
    for (Effect::Object const* effect : clip->effects) {
        if (auto const* turn = dynamic_cast<Effect::Transpose const*>(effect))
            return turn->angle;
    }
    return std::nullopt;
}

TEST(EditToolbar, ShowsTheListedButtonsInOrderWithTwoSeparators)
{
    Model model;
    auto* frame = model.panel.findChild<QFrame*>(QStringLiteral("frame"));
    ASSERT_NE(frame, nullptr);
    struct Entry
    {
        char const* id; // "|" for a separator
        char const* condition;
    } const expected[] = {{"undo", "undo"}, {"redo", "redo"}, {"delete", "remove"}, {"|", ""}, {"split", "split"},
        {"rotate", "transpose"}, {"crop", "onevideoselected"}, {"colorBalance", "onevideoselected"},
        {"slideShow", "slideshow"}, {"edit", "inspector"}, {"audioEdit", "audioselected"}, {"|", ""},
        {"screenRecord", "tarnwell"}, {"voiceOver", "voiceover"}, {"videoRecord", "brightloom"}};
    QLayout* row = frame->layout();
    ASSERT_EQ(row->count(), int(std::size(expected)));
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        ASSERT_NE(widget, nullptr) << i;
        SCOPED_TRACE(expected[i].id);
        if (QLatin1String(expected[i].id) == QLatin1String("|")) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(widget), nullptr);
            EXPECT_EQ(widget->property("styleHint").toString(), QStringLiteral("spacer"));
            continue;
        }
        EXPECT_EQ(widget, model.button(QString::fromLatin1(expected[i].id)));
        EXPECT_EQ(widget->property("condition").toString(), QString::fromLatin1(expected[i].condition));
        EXPECT_FALSE(widget->isHidden());
    }
    // The buttons sit at the left of the panel.
    QLayout* outer = model.panel.layout();
    ASSERT_EQ(outer->count(), 2);
    EXPECT_EQ(outer->itemAt(0)->widget(), frame);
    EXPECT_NE(outer->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(model.panel.navigationButtons(), QList<QAbstractButton*> {model.button(QStringLiteral("voiceOver"))});
    EXPECT_EQ(model.panel.actionButtons(),
        (QList<QAbstractButton*> {
            model.button(QStringLiteral("screenRecord")), model.button(QStringLiteral("videoRecord"))}));
}

TEST(EditToolbar, EachRequestingButtonEmitsItsOwnSignal)
{
    Model model;
    struct Row
    {
        char const* id;
        void (EditPanel::*signal)();
    } const rows[] = {{"undo", &EditPanel::undoRequested}, {"redo", &EditPanel::redoRequested},
        {"crop", &EditPanel::cropRequested}, {"colorBalance", &EditPanel::colorCorrectionRequested},
        {"slideShow", &EditPanel::slideshowMasterRequested}, {"edit", &EditPanel::editRequested},
        {"audioEdit", &EditPanel::audioEditRequested}, {"voiceOver", &EditPanel::voiceOverRequested},
        {"screenRecord", &EditPanel::screenRecordRequested}, {"videoRecord", &EditPanel::videoRecordRequested}};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (Row const& row : rows)
        spies.push_back(std::make_unique<QSignalSpy>(&model.panel, row.signal));
    for (std::size_t clicked = 0; clicked < std::size(rows); ++clicked) {
        QAbstractButton* button = model.button(QString::fromLatin1(rows[clicked].id));
        ASSERT_NE(button, nullptr) << rows[clicked].id;
        button->setEnabled(true);
        button->click();
        for (std::size_t i = 0; i < std::size(rows); ++i)
            EXPECT_EQ(spies[i]->count(), i <= clicked ? 1 : 0) << rows[clicked].id << " clicked, " << rows[i].id;
    }
    // A voice-over click toggles the button itself only.
    EXPECT_TRUE(model.button(QStringLiteral("voiceOver"))->isCheckable());
}

TEST(EditToolbar, RotationTurnsOnlyVideoClipsAQuarterAndKeepsTheEffectLast)
{
    struct Row
    {
        std::optional<int> before; // the clip's rotation effect, first in its list
        std::optional<int> after;
    } const rows[] = {{std::nullopt, 90}, {90, 180}, {180, 270}, {270, std::nullopt}, {-90, std::nullopt}, {45, 135}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.before ? *row.before : -1);
        Model model;
        model.helper.reset();
        Clip* video = model.makeClip();
        if (row.before)
            video->effects.push_back(rotation(*row.before));
        video->effects.push_back(new TaggedEffect(7, 4242, "effect_other"));
        Clip* music = model.makeClip(Clip::AudioClip);
        model.put({{video, timing(MainVideo, 0, 4000)}, {music, timing(Music, 0, 4000)}});
        model.select({video, music});
        model.bus.clear();

        model.button(QStringLiteral("rotate"))->setEnabled(true);
        model.button(QStringLiteral("rotate"))->click();
        settle();

        EXPECT_EQ(model.bus.got.clipChanges, std::vector<Clip const*> {video});
        EXPECT_EQ(angleOf(video), row.after);
        EXPECT_EQ(video->effects.size(), row.after ? 2u : 1u);
        ASSERT_FALSE(video->effects.empty());
        EXPECT_EQ(video->effects.back()->id, row.after ? Effect::Transpose::TYPE_ID : 7u);
        EXPECT_TRUE(music->effects.empty());
    }
}

TEST(EditToolbar, FourRotationsOfTwoClipsAreOneChangeEachAndEndWithoutRotation)
{
    Model model;
    Clip* first = model.makeClip();
    Clip* second = model.makeClip();
    model.put({{first, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)}});
    model.select({first, second});
    std::vector<std::optional<int>> angles;
    for (int turn = 0; turn < 4; ++turn) {
        model.bus.clear();
        model.panel.rotateSelected();
        settle();
        EXPECT_EQ(model.bus.got.clipChanges.size(), 2u);
        EXPECT_EQ(angleOf(first), angleOf(second));
        angles.push_back(angleOf(first));
    }
    EXPECT_EQ(angles, (std::vector<std::optional<int>> {90, 180, 270, std::nullopt}));
    EXPECT_TRUE(first->effects.empty());
}

TEST(EditToolbar, SplitListsTheClipsTheMarkerLeavesTwoPartsOfTenMillisecondsOrMore)
{
    struct Row
    {
        long long marker;
        std::map<int, long long> offsets; // by clip: 0 the 5000 ms video, 1 its sound
    } const rows[] = {{10, {{0, 10}}}, {9, {}}, {4990, {{0, 4990}}}, {4991, {}}, {2500, {{0, 2500}}}};
    for (Row const& row : rows) {
        SCOPED_TRACE(row.marker);
        Model model;
        Clip* video = model.makeClip();
        Clip* sound = model.makeClip(Clip::AudioClip);
        model.put({{video, timing(MainVideo, 0, 5000)}, {sound, timing(VideoAudio, 0, 5000)}},
            {{sound, Model::linkTo(video)}});
        model.select({video});
        ASSERT_EQ(model.timeline->selection->items, (std::set<Clip const*> {video, sound}));
        model.moveMarker(row.marker);

        model.button(QStringLiteral("split"))->setEnabled(true);
        model.button(QStringLiteral("split"))->click();

        std::map<Clip const*, long long> expected;
        for (auto const& [index, offset] : row.offsets)
            expected[index == 0 ? static_cast<Clip const*>(video) : sound] = offset;
        // The request goes out with an empty map too.
        ASSERT_EQ(model.requests.splits.size(), 1u);
        EXPECT_EQ(model.requests.splits.front(), expected);
    }
}

// A clip the timeline does not hold can stand in its selection; the toolbar leaves it out.
TEST(EditToolbar, SplitAndEditLookLeaveOutASelectedClipOfAnotherTimeline)
{
    Model model;
    Clip* video = model.makeClip();
    model.put({{video, timing(MainVideo, 0, 5000)}});
    Timeline::Object const* other = model.client.addTimeline();
    Clip* title = model.makeClip(Clip::OverlayClip);
    model.client.propose(other, [&](Timeline::Object& edited) { edited.clips[title] = timing(Titles, 0, 5000); });
    model.select({title});
    ASSERT_EQ(model.timeline->selection->items, std::set<Clip const*> {title});
    EXPECT_EQ(model.button(QStringLiteral("edit"))->property("styleHint").toString(), QStringLiteral("normal"));

    model.select({title, video});
    model.moveMarker(2000);
    model.panel.splitCurrent();
    ASSERT_EQ(model.requests.splits.size(), 1u);
    EXPECT_EQ(model.requests.splits.front(), (std::map<Clip const*, long long> {{video, 2000}}));
}

TEST(EditToolbar, EditButtonLooksActiveForOneTitleOrOverlayVideoClip)
{
    Model model;
    Clip* main = model.makeClip();
    Clip* second = model.makeClip();
    Clip* pip = model.makeClip();
    Clip* pipSound = model.makeClip(Clip::AudioClip);
    Clip* title = model.makeClip(Clip::OverlayClip);
    model.put({{main, timing(MainVideo, 0, 4000)}, {second, timing(MainVideo, 4000, 4000)},
                  {pip, timing(OverlayVideo, 0, 4000)}, {pipSound, timing(VideoAudio, 0, 4000)},
                  {title, timing(Titles, 0, 4000)}},
        {{pipSound, Model::linkTo(pip)}});
    struct Row
    {
        std::set<Clip const*> selected;
        char const* look;
    } const rows[] = {{{title}, "active"}, {{}, "normal"}, {{pip}, "active"}, {{main}, "normal"},
        {{pipSound}, "normal"}, {{main, second}, "normal"}, {{pip, pipSound}, "active"}, {{pip, title}, "normal"}};
    for (Row const& row : rows) {
        model.select(row.selected);
        EXPECT_EQ(model.button(QStringLiteral("edit"))->property("styleHint").toString(), QLatin1String(row.look))
            << row.selected.size() << " selected";
    }
    model.panel.highlightSlideshowButton();
    EXPECT_EQ(model.button(QStringLiteral("slideShow"))->property("styleHint").toString(), QStringLiteral("active"));
    model.panel.clearHighlight();
    EXPECT_EQ(model.button(QStringLiteral("slideShow"))->property("styleHint").toString(), QStringLiteral("normal"));
}

TEST(EditToolbar, DeletingThreeSelectedClipsIsOneTimelineChange)
{
    Model model;
    Clip* video = model.makeClip();
    Clip* sound = model.makeClip(Clip::AudioClip);
    Clip* title = model.makeClip(Clip::OverlayClip);
    Clip* kept = model.makeClip();
    model.put({{video, timing(MainVideo, 0, 4000)}, {sound, timing(VideoAudio, 0, 4000)},
                  {title, timing(Titles, 0, 4000)}, {kept, timing(MainVideo, 4000, 4000)}},
        {{sound, Model::linkTo(video)}});
    model.select({video, title});
    ASSERT_EQ(model.timeline->selection->items.size(), 3u);
    model.bus.clear();

    model.button(QStringLiteral("delete"))->setEnabled(true);
    model.button(QStringLiteral("delete"))->click();
    settle();

    EXPECT_EQ(model.bus.got.timelineChanges, 1);
    EXPECT_EQ(model.timeline->clips.size(), 1u);
    EXPECT_EQ(model.timeline->clips.count(kept), 1u);
}

TEST(EditToolbar, WithoutATimelineTheActingButtonsDoNothing)
{
    EditPanel panel;
    TimelineSceneTest::BusRecorder bus;
    Requests requests;
    panel.splitCurrent();
    panel.deleteSelected();
    panel.rotateSelected();
    EXPECT_EQ(bus.got.timelineChanges, 0);
    EXPECT_TRUE(bus.got.clipChanges.empty());
    EXPECT_TRUE(requests.splits.empty());
}

// The timeline the toolbar observed can go first, as when the project closes.
TEST(EditToolbar, AfterItsTimelineWentTheActingButtonsDoNothing)
{
    Model model;
    Clip* video = model.makeClip();
    model.put({{video, timing(MainVideo, 0, 5000)}});
    model.select({video});
    model.moveMarker(2000);
    model.client.removeTimeline(model.timeline);
    settle();
    model.bus.clear();
    model.panel.splitCurrent();
    model.panel.deleteSelected();
    model.panel.rotateSelected();
    settle();
    EXPECT_EQ(model.bus.got.timelineChanges, 0);
    EXPECT_TRUE(model.bus.got.clipChanges.empty());
    EXPECT_TRUE(model.requests.splits.empty());
    EXPECT_EQ(model.button(QStringLiteral("edit"))->property("styleHint").toString(), QStringLiteral("normal"));
}

// ---------------------------------------------------------------------------------------------------------------

QLabel* label(QWidget const& popup, char const* name)
{
    return popup.findChild<QLabel*>(QString::fromLatin1(name));
}

QStringList listed(QListWidget const* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

TEST(ClipAdjustmentsPopup, ListsEffectsSpeedAndStabilizationInOrderWithTheirIndicators)
{
    Model model;
    Media::File file;
    Types::String path(QStringLiteral("/media/clip.mp4"));
    file.path = &path;
    Clip* clip = model.makeClip(Clip::VideoClip, 4000);
    clip->file = &file;
    clip->stabilization = new Stabilization::Object;
    clip->effects = {new TaggedEffect(7, 4242, "effect_first"), new TaggedEffect(8, 4343, "effect_second"),
        new TaggedEffect(9, 32769, "effect_layout")};
    model.put({{clip, timing(MainVideo, 0, 8000, 8000)}});
    ASSERT_EQ(clip->effects.size(), 3u);

    QStringList const expected {"effect_first", "effect_second", "Speed: 0.50", "Stabilization"};
    EXPECT_EQ(ClipAdjustmentsEditor::adjustments(clip), expected);
    QPointer<ClipAdjustmentsEditor> popup = ClipAdjustmentsEditor::showAdjustments(clip, QPoint(40, 30));
    EXPECT_EQ(listed(popup->list()), expected);
    EXPECT_EQ(popup->list()->selectedItems(), QList<QListWidgetItem*> {popup->list()->item(0)});
    EXPECT_TRUE(popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->isEnabled());
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(popup->windowFlags().testFlag(Qt::FramelessWindowHint));

    struct Indicator
    {
        char const* name;
        bool enabled;
        bool visible;
        QString tip;
    } const indicators[] = {{"labelEffect", true, true, "Effects applied: 2"},
        {"labelSpeed", true, true, "Speed: 0.50"}, {"labelStabilization", true, true, "Stabilization: On"},
        {"labelNormalization", false, false, "Normalization: Off"}};
    for (Indicator const& indicator : indicators) {
        QLabel* shown = label(*popup, indicator.name);
        ASSERT_NE(shown, nullptr) << indicator.name;
        EXPECT_EQ(shown->isEnabled(), indicator.enabled) << indicator.name;
        EXPECT_EQ(!shown->isHidden(), indicator.visible) << indicator.name;
        EXPECT_EQ(shown->toolTip(), indicator.tip) << indicator.name;
    }
    popup->close();
    settle();
    EXPECT_TRUE(popup.isNull());
}

TEST(ClipAdjustmentsPopup, SpeedIsListedOnlyWhenBothLengthsArePositiveAndItIsNotOne)
{
    Model model;
    struct Row
    {
        long long media; // the clip's sourceDuration
        long long played; // its timing's
        bool unlimited;
        QStringList texts;
        QString speedTip;
    } const rows[] = {
        {10000, 20000, false, {"Speed: 0.50"}, "Speed: 0.50"},
        {10000000000001, 10000000000000, false, {}, "Speed: 1.00"},
        {10000100, 10000000, false, {"Speed: 1.00"}, "Speed: 1.00"},
        {0, 4000, false, {}, "Speed: 1.00"},
        {-4000, 4000, false, {}, "Speed: 1.00"},
        {4000, 0, false, {}, "Speed: 1.00"},
        {4000, -8000, false, {}, "Speed: 1.00"},
        {4000, 8000, true, {}, "Speed: 1.00"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::to_string(row.media) + " over " + std::to_string(row.played));
        Clip* clip = model.makeClip(Clip::AudioClip, row.media);
        clip->unlimitedDuration = row.unlimited;
        ClipTiming placed = timing(Music, 0, 4000, row.played);
        // Held by the timeline as given, whatever its rules make of such lengths.
        model.client.propose(model.timeline, [&](Timeline::Object& edited) { edited.clips[clip] = placed; });
        settle();
        ASSERT_EQ(model.at(clip).sourceDuration, row.played);
        ASSERT_EQ(clip->sourceDuration, row.media);
        EXPECT_EQ(ClipAdjustmentsEditor::adjustments(clip), row.texts);
        ClipAdjustmentsEditor popup(clip);
        EXPECT_EQ(label(popup, "labelSpeed")->toolTip(), row.speedTip);
        EXPECT_EQ(label(popup, "labelSpeed")->isEnabled(), !row.texts.isEmpty());
    }
}

ClipTiming reversedTiming(TrackType track, long long sourceDuration, long long duration, long long sourcePosition)
{
    ClipTiming t = timing(track, 0, duration, sourceDuration, sourcePosition);
    t.reversed = true;
    return t;
}

TEST(ClipAdjustmentsPopup, SpeedAndReversedRemovalsRewriteTheTimingOfTheClipOrOfItsVideo)
{
    struct Expected
    {
        long long sourceDuration;
        long long sourcePosition;
        long long duration;
        bool reversed;
    };
    enum On { Video, ItsSound, UnlinkedSound };
    struct Row
    {
        char const* entry;
        On on;
        Expected changed; // the video's timing, or the unlinked sound's own
    } const rows[] = {
        {"Speed: 0.50", Video, {4000, 1000, 3000, false}},
        {"Speed: 0.50", ItsSound, {4000, 1000, 3000, false}},
        {"Speed: 0.50", UnlinkedSound, {4000, 1000, 3000, false}},
        {"Reversed", Video, {10000, 5000, 3000, false}},
        {"Reversed", ItsSound, {10000, 5000, 3000, false}},
        {"Reversed", UnlinkedSound, {10000, 5000, 3000, false}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(std::string(row.entry) + " on " + std::to_string(row.on));
        Model model;
        bool const speed = QLatin1String(row.entry) != QLatin1String("Reversed");
        // Speed 0.5 (4000 ms of media played over 8000, 6000 ms of it shown from 2000 on), or reversed.
        long long const media = speed ? 4000 : 10000;
        ClipTiming const placed
            = speed ? timing(MainVideo, 0, 6000, 8000, 2000) : reversedTiming(MainVideo, 10000, 3000, 2000);
        ClipTiming soundPlaced = placed;
        soundPlaced.track = VideoAudio;
        // A sound without a link has no video on the timeline.
        Clip* video = row.on == UnlinkedSound ? nullptr : model.makeClip(Clip::VideoClip, media);
        Clip* sound = model.makeClip(Clip::AudioClip, media);
        if (row.on == UnlinkedSound)
            model.put({{sound, soundPlaced}});
        else
            model.put({{video, placed}, {sound, soundPlaced}}, {{sound, Model::linkTo(video)}});
        Clip const* target = row.on == Video ? video : sound;
        Clip const* changed = row.on == UnlinkedSound ? sound : video;
        ASSERT_EQ(ClipAdjustmentsEditor::adjustments(target), QStringList {row.entry});
        model.bus.clear();

        QPointer<ClipAdjustmentsEditor> popup = ClipAdjustmentsEditor::showAdjustments(target, QPoint());
        popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
        settle();

        EXPECT_EQ(model.bus.got.timelineChanges, 1);
        ClipTiming const& now = model.at(changed);
        EXPECT_EQ(now.sourceDuration, row.changed.sourceDuration);
        EXPECT_EQ(now.sourcePosition, row.changed.sourcePosition);
        EXPECT_EQ(now.duration, row.changed.duration);
        EXPECT_EQ(now.reversed, row.changed.reversed);
        // Nothing was left to list.
        EXPECT_TRUE(popup.isNull());
    }
}

TEST(ClipAdjustmentsPopup, BackspaceRemovesTheSelectedEffectsInOneClipChange)
{
    Model model;
    Clip* clip = model.makeClip(Clip::VideoClip, 4000);
    // Two of one kind under different unique ids: taking one back takes both.
    clip->effects = {new TaggedEffect(7, 4242, "effect_first"), new TaggedEffect(8, 4343, "effect_second"),
        new TaggedEffect(7, 4444, "effect_first_again"), new TaggedEffect(9, 4545, "effect_third")};
    model.put({{clip, timing(MainVideo, 0, 4000, 4000)}});
    ASSERT_EQ(clip->effects.size(), 4u);
    QPointer<ClipAdjustmentsEditor> popup = ClipAdjustmentsEditor::showAdjustments(clip, QPoint());
    QListWidget* list = popup->list();
    // The first entry comes selected; Ctrl adds the second.
    ASSERT_EQ(list->selectedItems(), QList<QListWidgetItem*> {list->item(0)});
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::ControlModifier, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(list->selectedItems().size(), 2);
    ASSERT_TRUE(list->item(1)->isSelected());
    model.bus.clear();

    QTest::keyClick(popup.data(), Qt::Key_Backspace);
    settle();

    EXPECT_EQ(model.bus.got.clipChanges, std::vector<Clip const*> {clip});
    ASSERT_EQ(clip->effects.size(), 1u);
    EXPECT_EQ(clip->effects.front()->tag, "effect_third");
    ASSERT_FALSE(popup.isNull());
    EXPECT_EQ(listed(popup->list()), QStringList {"effect_third"});
    EXPECT_TRUE(popup->list()->selectedItems().isEmpty());
    EXPECT_FALSE(popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->isEnabled());

    // Delete takes the last one back, and the popup goes.
    popup->list()->item(0)->setSelected(true);
    EXPECT_TRUE(popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->isEnabled());
    QTest::keyClick(popup.data(), Qt::Key_Delete);
    settle();
    EXPECT_TRUE(clip->effects.empty());
    EXPECT_TRUE(popup.isNull());
}

TEST(ClipAdjustmentsPopup, StabilizationIsAskedBackAndNormalizationSwitchedOff)
{
    Model model;
    Clip* video = model.makeClip(Clip::VideoClip, 4000);
    video->stabilization = new Stabilization::Object;
    Clip* music = model.makeClip(Clip::AudioClip, 4000);
    music->volumeNormalize = true;
    model.put({{video, timing(MainVideo, 0, 4000, 4000)}, {music, timing(Music, 0, 4000, 4000)}});

    QPointer<ClipAdjustmentsEditor> popup = ClipAdjustmentsEditor::showAdjustments(video, QPoint());
    ASSERT_EQ(listed(popup->list()), QStringList {"Stabilization"});
    popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    settle();
    // The stabilization handler takes the clip back to its source; until it does the clip keeps it.
    EXPECT_EQ(model.requests.stabilizations, (std::vector<std::pair<Clip const*, bool>> {{video, false}}));
    ASSERT_FALSE(popup.isNull());
    popup->close();

    popup = ClipAdjustmentsEditor::showAdjustments(music, QPoint());
    ASSERT_EQ(listed(popup->list()), QStringList {"Normalization"});
    EXPECT_FALSE(label(*popup, "labelNormalization")->isHidden());
    EXPECT_EQ(label(*popup, "labelNormalization")->toolTip(), QStringLiteral("Normalization: On"));
    EXPECT_TRUE(label(*popup, "labelStabilization")->isHidden());
    popup->findChild<QPushButton*>(QStringLiteral("removeButton"))->click();
    settle();
    EXPECT_FALSE(music->volumeNormalize);
    EXPECT_TRUE(popup.isNull());
}

TEST(ClipAdjustmentsPopup, ClosesWhenItsClipLeavesTheTimeline)
{
    Model model;
    Clip* clip = model.makeClip(Clip::AudioClip, 4000);
    clip->volumeNormalize = true;
    model.put({{clip, timing(Music, 0, 4000, 4000)}});
    QPointer<ClipAdjustmentsEditor> popup = ClipAdjustmentsEditor::showAdjustments(clip, QPoint());
    model.client.propose(model.timeline, [&](Timeline::Object& edited) { edited.clips.erase(clip); });
    settle();
    EXPECT_TRUE(popup.isNull());
}

} // namespace
