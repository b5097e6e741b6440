// The slideshow dialog over the real timeline controller and a small transition catalogue of the test's own: the
// combo's entries, the rules of the two time edits, and what OK and Cancel leave on a scripted timeline.

#include "TimelineControllerTestSupport.h"

#include "gui/SlideshowDialog.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "EditorCollection/View.h"
#include "Transition/Object.h"
#include "Translation/Translator.h"
#include "Types/String.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace TimelineTest;

QTime const kZero(0, 0);

QTime ms(int value)
{
    return kZero.addMSecs(value);
}

// The transitions collection as the collection browser creates it, holding the given tags in order.
class Catalogue : public EditorCollection::View<Transition::Object>
{
public:
    explicit Catalogue(std::vector<std::string> const& tags)
    {
        container->collectionId = EditorCollection::CollectionID::TRANSITIONS;
        for (std::string const& tag : tags) {
            auto* item = new Transition::Object;
            item->tag = tag;
            container->addItem(item, nullptr, {});
        }
        doAdd(container, false);
    }
    ~Catalogue() override { doRemove(container); }

    EditorCollection::Controller<Transition::Object> controller;
    EditorCollection::Container<Transition::Object>* container = new EditorCollection::Container<Transition::Object>;
};

// What a clip looks like from outside: where it lies and the tag of its transition ("" for none).
struct Seen
{
    long long timestamp;
    long long duration;
    long long transitionHalf;
    std::string transition;
    Transition::Object const* transitionObject;
};

class SlideshowDialogTest : public ControllerFixture
{
protected:
    static void SetUpTestSuite()
    {
        for (auto const& [key, text] : std::map<std::string, QString> {{"kw_wipe", "Wipe"}, {"kw_fade_a", "Fade"},
                 {"kw_blur", "blur"}, {"kw_fade_b", "Fade"}, {"kw_old", "Old"}})
            Translator::registerTranslation(key, Types::String(text));
    }

    void TearDown() override { SlideshowDialog::setSeedSource({}); }

    std::unique_ptr<SlideshowDialog> makeDialog()
    {
        auto dialog = std::make_unique<SlideshowDialog>(nullptr);
        dialog->setTimeline(timeline);
        return dialog;
    }

    template <class T> static T* child(SlideshowDialog& dialog, char const* name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    static void choose(SlideshowDialog& dialog, QString const& text)
    {
        auto* combo = child<QComboBox>(dialog, "transitions");
        int const index = combo->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        combo->setCurrentIndex(index);
    }

    static void press(SlideshowDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        dialog.show();
        QPushButton* button = child<QDialogButtonBox>(dialog, "buttonBox")->button(which);
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A clip of a kind placed on a track, carrying a transition of the given tag when one is given.
    Clip* lay(Clip::ClipType type, bool picture, TrackType track, long long start, long long length,
        std::string const& transitionTag = {})
    {
        Clip* clip = makeClip(type, picture ? 0 : length);
        clip->unlimitedDuration = picture || type == Clip::OverlayClip;
        if (!transitionTag.empty()) {
            auto* transition = new Transition::Object;
            transition->tag = transitionTag;
            clip->transition = transition;
        }
        put({{clip, timing(track, start, length, picture ? length : length)}});
        return clip;
    }

    Seen seen(Clip const* clip) const
    {
        ClipTiming const& t = at(clip);
        return {t.timestamp, t.duration, t.transitionHalf, clip->transition ? clip->transition->tag : std::string(),
            clip->transition};
    }
};

TEST_F(SlideshowDialogTest, ComboListsEveryShownNameOnceInCodeUnitOrder)
{
    Catalogue catalogue({"kw_wipe", "kw_fade_a", "kw_blur", "kw_fade_b"});
    auto dialog = makeDialog();
    EXPECT_EQ(dialog->windowTitle(), "Create slideshow");
    auto* combo = child<QComboBox>(*dialog, "transitions");
    ASSERT_EQ(combo->count(), 6);
    struct Row
    {
        QString text;
        QVariant data;
    };
    std::vector<Row> const expected = {{"Random transitions", 195948557}, {"No transitions", -559026163},
        {"", QVariant()}, {"Fade", 3}, {"Wipe", 0}, {"blur", 2}};
    for (int i = 0; i < combo->count(); ++i) {
        EXPECT_EQ(combo->itemText(i), expected[i].text) << i;
        EXPECT_EQ(combo->itemData(i), expected[i].data) << i;
    }
    // Opened on the random choice, with both rows available.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_TRUE(child<QTimeEdit>(*dialog, "transitoinDuration")->isEnabled());
    EXPECT_EQ(child<QTimeEdit>(*dialog, "transitoinDuration")->time(), ms(2000));
    EXPECT_EQ(child<QTimeEdit>(*dialog, "slideDuration")->time(), ms(4000));
    QPushButton* ok = child<QDialogButtonBox>(*dialog, "buttonBox")->button(QDialogButtonBox::Ok);
    EXPECT_EQ(ok->property("statisticsEvent").toString(), "TRANSITION_WIZARD_STARTED");

    choose(*dialog, "No transitions");
    EXPECT_FALSE(child<QTimeEdit>(*dialog, "transitoinDuration")->isEnabled());
    EXPECT_FALSE(child<QLabel>(*dialog, "labelTransitionDuration")->isEnabled());
    choose(*dialog, "Wipe");
    EXPECT_TRUE(child<QTimeEdit>(*dialog, "transitoinDuration")->isEnabled());
    EXPECT_TRUE(child<QLabel>(*dialog, "labelTransitionDuration")->isEnabled());
}

TEST_F(SlideshowDialogTest, TransitionStaysWithinTheSlideAndAboveTheFloor)
{
    auto dialog = makeDialog();
    auto* slide = child<QTimeEdit>(*dialog, "slideDuration");
    auto* transition = child<QTimeEdit>(*dialog, "transitoinDuration");
    struct Step
    {
        char const* edit;
        int typed;
        int slide;
        int transition;
    };
    // Each step types into one edit; the rows run in order over one dialog.
    Step const steps[] = {
        {"slide", 1000, 1000, 990},
        {"transition", 2000, 1000, 990},
        {"slide", 500, 500, 490},
        {"slide", 4000, 4000, 490},
        {"transition", 3000, 4000, 3000},
        {"slide", 10, 10, 10}, // the floor wins over slide minus 10
        {"slide", 0, 10, 10}, // neither edit goes below 10 ms
        {"transition", 0, 10, 10},
    };
    for (Step const& s : steps) {
        (std::string(s.edit) == "slide" ? slide : transition)->setTime(ms(s.typed));
        EXPECT_EQ(kZero.msecsTo(slide->time()), s.slide) << s.edit << " " << s.typed;
        EXPECT_EQ(kZero.msecsTo(transition->time()), s.transition) << s.edit << " " << s.typed;
    }
}

TEST_F(SlideshowDialogTest, SlideRowNeedsAPictureOnAnyTrack)
{
    struct Case
    {
        char const* name;
        Clip::ClipType type;
        bool picture;
        TrackType track;
        bool enabled;
    };
    Case const cases[] = {
        {"empty timeline", Clip::NoClip, false, MainVideo, false},
        {"a video only", Clip::VideoClip, false, MainVideo, false},
        {"a title only", Clip::OverlayClip, false, Titles, false},
        {"a picture on the overlay track", Clip::VideoClip, true, OverlayVideo, true},
        {"a picture on the main track", Clip::VideoClip, true, MainVideo, true},
    };
    for (Case const& c : cases) {
        client.propose(timeline, [](Object& t) { t.clips.clear(); });
        if (c.type != Clip::NoClip)
            lay(c.type, c.picture, c.track, 0, 3000);
        auto dialog = makeDialog();
        EXPECT_EQ(child<QTimeEdit>(*dialog, "slideDuration")->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(child<QLabel>(*dialog, "labelSlideDuration")->isEnabled(), c.enabled) << c.name;
    }
}

TEST_F(SlideshowDialogTest, OkGivesPicturesTheSlideAndEveryMainVideoClipTheChosenTransition)
{
    Catalogue catalogue({"kw_wipe", "kw_fade_a", "kw_blur", "kw_fade_b"});
    Clip* first = lay(Clip::VideoClip, true, MainVideo, 0, 3000, "kw_old");
    Clip* video = lay(Clip::VideoClip, false, MainVideo, 3000, 5000);
    Clip* last = lay(Clip::VideoClip, true, MainVideo, 8000, 3000);
    Clip* overlayPicture = lay(Clip::VideoClip, true, OverlayVideo, 0, 3000, "kw_old");
    Clip* title = lay(Clip::OverlayClip, false, Titles, 0, 2000);
    Clip* music = lay(Clip::AudioClip, false, Music, 0, 9000);
    Transition::Object const* old = first->transition;
    ASSERT_NE(old, nullptr);

    auto dialog = makeDialog();
    choose(*dialog, "Fade");
    child<QTimeEdit>(*dialog, "slideDuration")->setTime(ms(2000));
    child<QTimeEdit>(*dialog, "transitoinDuration")->setTime(ms(1000));
    press(*dialog, QDialogButtonBox::Ok);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    // Pictures of the main track take the slide; the rest keep their lengths.
    EXPECT_EQ(seen(first).duration, 2000);
    EXPECT_EQ(seen(video).duration, 5000);
    EXPECT_EQ(seen(last).duration, 2000);
    EXPECT_EQ(seen(overlayPicture).duration, 3000);
    EXPECT_EQ(seen(title).duration, 2000);
    EXPECT_EQ(seen(music).duration, 9000);
    // The later of the two equal names, copied for every clip of the main track, half of 1000 ms each.
    std::set<Transition::Object const*> copies;
    for (Clip const* clip : {first, video, last}) {
        Seen const s = seen(clip);
        EXPECT_EQ(s.transition, "kw_fade_b");
        EXPECT_EQ(s.transitionHalf, 500);
        copies.insert(s.transitionObject);
    }
    EXPECT_EQ(copies.size(), 3u);
    for (Transition::Object const* item : catalogue.container->items)
        EXPECT_EQ(copies.count(item), 0u) << "a clip holds the catalogue's own record";
    // The old transitions went, on every track.
    EXPECT_EQ(seen(overlayPicture).transition, "");
    EXPECT_EQ(seen(overlayPicture).transitionHalf, 0);
    EXPECT_EQ(seen(title).transition, "");
    EXPECT_EQ(seen(music).transition, "");
}

TEST_F(SlideshowDialogTest, NoTransitionsRemovesEveryTransitionAndStillSetsTheSlides)
{
    Catalogue catalogue({"kw_wipe"});
    Clip* first = lay(Clip::VideoClip, true, MainVideo, 0, 3000, "kw_old");
    Clip* video = lay(Clip::VideoClip, false, MainVideo, 3000, 5000, "kw_old");
    Clip* overlayPicture = lay(Clip::VideoClip, true, OverlayVideo, 0, 3000, "kw_old");
    // The controller gave the main track's transitions their halves.
    for (Clip const* clip : {first, video}) {
        client.propose(timeline, [clip](Object& t) { t.clips.at(clip).transitionHalf = 400; });
        ASSERT_EQ(seen(clip).transitionHalf, 400);
    }

    auto dialog = makeDialog();
    choose(*dialog, "No transitions");
    child<QTimeEdit>(*dialog, "slideDuration")->setTime(ms(1500));
    press(*dialog, QDialogButtonBox::Ok);

    for (Clip const* clip : {first, video, overlayPicture}) {
        EXPECT_EQ(seen(clip).transition, "");
        EXPECT_EQ(seen(clip).transitionHalf, 0);
    }
    EXPECT_EQ(seen(first).duration, 1500);
    EXPECT_EQ(seen(video).duration, 5000);
    EXPECT_EQ(seen(overlayPicture).duration, 3000);
}

TEST_F(SlideshowDialogTest, CancelLeavesTheTimelineAsItWas)
{
    Catalogue catalogue({"kw_wipe"});
    lay(Clip::VideoClip, true, MainVideo, 0, 3000, "kw_old");
    lay(Clip::VideoClip, false, MainVideo, 3000, 5000);
    lay(Clip::VideoClip, true, OverlayVideo, 0, 3000, "kw_old");
    std::map<Clip const*, ClipTiming> const clips = timeline->clips;
    std::map<Clip const*, Transition::Object const*> transitions;
    for (auto const& [clip, t] : clips)
        transitions[clip] = clip->transition;
    int const changes = client.timelineChanges;

    auto dialog = makeDialog();
    choose(*dialog, "Wipe");
    child<QTimeEdit>(*dialog, "slideDuration")->setTime(ms(1000));
    press(*dialog, QDialogButtonBox::Cancel);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    EXPECT_EQ(client.timelineChanges, changes);
    ASSERT_EQ(timeline->clips.size(), clips.size());
    for (auto const& [clip, t] : clips) {
        EXPECT_TRUE(Timeline::sameTiming(timeline->clips.at(clip), t));
        EXPECT_EQ(clip->transition, transitions[clip]);
    }
}

// Where the neighbours leave less room than half the transition, the controller's shorter half stands, and a clip
// the controller gave no transition is left without a half.
TEST_F(SlideshowDialogTest, HalvesStayWithinWhatTheControllerAllowed)
{
    Catalogue catalogue({"kw_wipe"});
    Clip* before = lay(Clip::VideoClip, true, MainVideo, 0, 4000);
    Clip* shortVideo = lay(Clip::VideoClip, false, MainVideo, 4000, 600);
    Clip* middle = lay(Clip::VideoClip, true, MainVideo, 4600, 4000);
    Clip* tiny = lay(Clip::VideoClip, false, MainVideo, 8600, 15);
    Clip* after = lay(Clip::VideoClip, true, MainVideo, 8615, 4000);

    auto dialog = makeDialog();
    choose(*dialog, "Wipe");
    child<QTimeEdit>(*dialog, "transitoinDuration")->setTime(ms(2000));
    press(*dialog, QDialogButtonBox::Ok);

    for (Clip const* clip : {before, shortVideo, middle, tiny, after}) {
        Seen const s = seen(clip);
        if (s.transition.empty()) {
            EXPECT_EQ(s.transitionHalf, 0) << "a half without a transition";
        } else {
            EXPECT_GE(s.transitionHalf, Clip::MIN_DURATION);
            EXPECT_LE(s.transitionHalf, 1000);
        }
    }
    // The short video cannot hold half of 2000 ms at its end; the tiny one none at all.
    EXPECT_LE(2 * seen(shortVideo).transitionHalf, 600);
    EXPECT_EQ(seen(tiny).transition, "");
    EXPECT_EQ(seen(after).transition, "kw_wipe");
    EXPECT_EQ(seen(after).transitionHalf, 1000);
}

TEST_F(SlideshowDialogTest, RandomDrawsForEveryClipAndAnEmptyCatalogueMeansNone)
{
    std::vector<Clip*> clips;
    for (int i = 0; i < 12; ++i)
        clips.push_back(lay(Clip::VideoClip, true, MainVideo, i * 3000, 3000, "kw_old"));
    {
        // Nothing to draw from: every transition goes and none comes.
        auto dialog = makeDialog();
        ASSERT_EQ(child<QComboBox>(*dialog, "transitions")->count(), 3);
        ASSERT_EQ(child<QComboBox>(*dialog, "transitions")->currentData().toInt(), SlideshowDialog::RANDOM_TRANSITIONS);
        press(*dialog, QDialogButtonBox::Ok);
        for (Clip const* clip : clips) {
            EXPECT_EQ(seen(clip).transition, "");
            EXPECT_EQ(seen(clip).transitionHalf, 0);
            EXPECT_EQ(seen(clip).duration, 4000);
        }
    }
    Catalogue catalogue({"kw_wipe", "kw_blur"});
    SlideshowDialog::setSeedSource([] { return 20261230ull; });
    std::vector<std::vector<std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        auto dialog = makeDialog();
        press(*dialog, QDialogButtonBox::Ok);
        std::vector<std::string> tags;
        for (auto const& [start, clip] : timeline->trackTiming(MainVideo))
            tags.push_back(clip->transition ? clip->transition->tag : std::string());
        runs.push_back(tags);
    }
    std::set<std::string> const drawn(runs[0].begin(), runs[0].end());
    EXPECT_EQ(drawn, (std::set<std::string> {"kw_wipe", "kw_blur"})) << "every clip draws anew";
    EXPECT_EQ(runs[0], runs[1]) << "the same seed gives the same draws";
}

} // namespace
