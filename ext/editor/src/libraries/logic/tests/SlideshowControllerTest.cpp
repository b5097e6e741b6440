#include "SlideshowTestSupport.h"

#include "Media/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace SlideshowTest;

class SlideshowControllerTest : public ::testing::Test
{
protected:
    // Every slide and audio of the slideshow has its file opened or failed.
    static bool settled(Slideshow::Object const* object)
    {
        for (Slideshow::Slide const* slide : object->slides) {
            if (!slide->file || slide->file->isOpening)
                return false;
        }
        for (Slideshow::Audio const* audio : object->audios) {
            if (!audio->file || audio->file->isOpening)
                return false;
        }
        return true;
    }

    bool waitSlides(Slideshow::Object const* object, std::size_t count)
    {
        return waitUntil([&] { return object->slides.size() == count && settled(object); });
    }

    bool waitAudios(Slideshow::Object const* object, std::size_t count)
    {
        return waitUntil([&] { return object->audios.size() == count && settled(object); });
    }

    Slideshow::Object const* showWithSlides(int count)
    {
        Slideshow::Object const* object = wizard.create();
        for (int i = 0; i < count; ++i)
            wizard.addSlide(object, numberedStill(i));
        EXPECT_TRUE(waitSlides(object, std::size_t(count)));
        return object;
    }

    MediaTest::Rig rig;
    Presenter presenter;
    Slideshow::Controller controller;
    Wizard wizard;
};

TEST_F(SlideshowControllerTest, SixFilesInOneBurstOpenADialogFiveDoNot)
{
    struct Case
    {
        bool audio;
        int files;
        QString title;
    };
    for (Case const& c :
        {Case {false, 5, {}}, Case {false, 6, "Slide adding"}, Case {true, 5, {}}, Case {true, 6, "Audio adding"}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.audio ? "audios" : "slides").arg(c.files).toStdString());
        presenter.dialogs.clear();
        Slideshow::Object const* object = wizard.create();
        for (int i = 0; i < c.files; ++i) {
            if (c.audio)
                wizard.addAudio(object, music(1.0));
            else
                wizard.addSlide(object, numberedStill(i));
        }
        ASSERT_TRUE(c.audio ? waitAudios(object, std::size_t(c.files)) : waitSlides(object, std::size_t(c.files)));
        if (c.title.isEmpty()) {
            EXPECT_TRUE(presenter.dialogs.empty());
        } else {
            ASSERT_EQ(presenter.dialogs.size(), 1u);
            Presenter::Dialog const& dialog = presenter.dialogs.front();
            EXPECT_EQ(dialog.title, c.title);
            EXPECT_EQ(dialog.cancelText, "Cancel");
            EXPECT_EQ(dialog.total, 6);
            ASSERT_EQ(dialog.labels.size(), 6u);
            EXPECT_EQ(dialog.labels.front(), "Adding file 0 of 6. Please Wait.");
            EXPECT_EQ(dialog.labels.back(), "Adding file 5 of 6. Please Wait.");
            EXPECT_TRUE(dialog.closed);
        }
        wizard.remove(object);
    }
}

TEST_F(SlideshowControllerTest, PhotoStripPositionsInsertInRequestOrderBeforeTheOldFourthSlide)
{
    Slideshow::Object const* object = showWithSlides(5);
    for (int i = 0; i < 3; ++i)
        wizard.addSlide(object, numberedStill(5 + i), 3 + i);
    ASSERT_TRUE(waitSlides(object, 8));
    std::vector<QString> expected;
    for (int index : {0, 1, 2, 5, 6, 7, 3, 4})
        expected.push_back(QFileInfo(numberedStill(index)).fileName());
    EXPECT_EQ(Wizard::slideNames(object), expected);
    EXPECT_EQ(controller.slideEngines().size(), 8);
}

TEST_F(SlideshowControllerTest, RequestsForTwoSlideshowsInOneBurstGetACommitEach)
{
    Slideshow::Object const* first = wizard.create();
    Slideshow::Object const* second = wizard.create();
    wizard.changes.clear();
    wizard.addSlide(first, numberedStill(0));
    wizard.addSlide(second, numberedStill(1));
    wizard.addSlide(first, numberedStill(2));
    wizard.addSlide(second, numberedStill(3));
    ASSERT_TRUE(waitUntil([&] { return first->slides.size() == 2 && second->slides.size() == 2; }));
    // The first change of each slideshow brings both of its slides.
    ASSERT_GE(wizard.changes.size(), 2u);
    for (Slideshow::Object const* object : {first, second}) {
        auto const change = std::find_if(wizard.changes.begin(), wizard.changes.end(),
            [object](Wizard::Change const& c) { return c.object == object; });
        ASSERT_NE(change, wizard.changes.end());
        EXPECT_EQ(change->slides, 2u);
    }
    EXPECT_EQ(Wizard::slideNames(first),
        (std::vector<QString> {QFileInfo(numberedStill(0)).fileName(), QFileInfo(numberedStill(2)).fileName()}));
}

TEST_F(SlideshowControllerTest, ARequestWithoutSlideshowGoesToTheFirstOneOrToANewOne)
{
    wizard.addSlide(nullptr, numberedStill(0));
    ASSERT_TRUE(waitUntil([&] { return controller.firstObject() != nullptr; }));
    Slideshow::Object const* made = controller.firstObject();
    ASSERT_TRUE(waitSlides(made, 1));
    // A new slideshow has the default settings.
    EXPECT_EQ(made->slideDefaultDuration, 4000);
    EXPECT_EQ(made->slideMinDuration, 2000);
    EXPECT_EQ(made->transitionMaxDuration, 2000);
    EXPECT_EQ(made->transitionPack, Transition::NoTransitions);
    EXPECT_TRUE(made->adjustSlidesToBeats);
    EXPECT_EQ(made->slideshowDuration, 4000);

    wizard.addAudio(nullptr, music(1.0));
    ASSERT_TRUE(waitAudios(made, 1));
    EXPECT_EQ(controller.firstObject(), made);
}

TEST_F(SlideshowControllerTest, CancelledSlideBatchLeavesTheSlideshowAsItWasAndNoEnginesBehind)
{
    Slideshow::Object const* object = showWithSlides(1);
    Slideshow::Slide const* kept = object->slides.front();
    std::size_t const changesBefore = wizard.changes.size();
    presenter.cancelAt = 2;
    for (int i = 0; i < 8; ++i)
        wizard.addSlide(object, numberedStill(1 + i));
    ASSERT_TRUE(waitUntil([&] { return !presenter.dialogs.empty() && presenter.dialogs.back().closed; }));
    settle();
    EXPECT_EQ(object->slides, (std::deque<Slideshow::Slide const*> {kept}));
    EXPECT_EQ(controller.slideEngines().keys(), (QList<Slideshow::Slide const*> {kept}));
    // The restored value is still committed.
    EXPECT_EQ(wizard.changes.size(), changesBefore + 1);
    EXPECT_EQ(presenter.dialogs.back().labels.back(), "Adding file 2 of 8. Please Wait.");
}

TEST_F(SlideshowControllerTest, CancelledAudioBatchRemovesTheAudiosAddedSoFar)
{
    Slideshow::Object const* object = wizard.create();
    wizard.changes.clear();
    presenter.cancelAt = 2;
    for (int i = 0; i < 8; ++i)
        wizard.addAudio(object, music(1.0));
    ASSERT_TRUE(waitUntil([&] { return !presenter.dialogs.empty() && presenter.dialogs.back().closed; }));
    settle();
    EXPECT_TRUE(object->audios.empty());
    EXPECT_TRUE(controller.audioEngines().isEmpty());
    // The slideshow grew one audio at a time, then went back, then took its total duration.
    std::vector<std::size_t> counts;
    for (Wizard::Change const& change : wizard.changes)
        counts.push_back(change.audios);
    EXPECT_EQ(counts, (std::vector<std::size_t> {1, 2, 0, 0}));
    EXPECT_EQ(object->audioTotalDuration, 0);
}

TEST_F(SlideshowControllerTest, SettingsAreClampedAndOnlyWholeSlidesCount)
{
    struct Case
    {
        long long slide, transition, minimum;
        std::vector<bool> broken;
        Transition::TransitionsPack pack;
        long long wantSlide, wantTransition, wantMinimum, wantDuration;
    };
    std::vector<Case> const cases {
        {5, 2000, 2000, {}, Transition::NoTransitions, 10, 10, 2000, 0},
        {4000, 5000, 2000, {false}, Transition::NoTransitions, 4000, 3990, 2000, 4000},
        {4000, 5, 3, {false}, Transition::NoTransitions, 4000, 10, 10, 4000},
        {4000, 2000, 2000, {false, true, false}, Transition::NoTransitions, 4000, 2000, 2000, 8000},
        {4000, 2000, 2000, {false, true, false}, Transition::Crossfades, 4000, 2000, 2000, 9000},
        {4000, 2001, 2000, {false}, Transition::RandomTransitions, 4000, 2001, 2000, 5000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.slide * 100000 + c.transition);
        std::vector<Slideshow::Slide> slides(c.broken.size());
        Slideshow::Object object;
        for (std::size_t i = 0; i < slides.size(); ++i) {
            slides[i].isBroken = c.broken[i];
            object.slides.push_back(&slides[i]);
        }
        object.slideDefaultDuration = c.slide;
        object.transitionMaxDuration = c.transition;
        object.slideMinDuration = c.minimum;
        object.transitionPack = c.pack;
        Slideshow::Controller::processSlideshowDuration(&object);
        EXPECT_EQ(object.slideDefaultDuration, c.wantSlide);
        EXPECT_EQ(object.transitionMaxDuration, c.wantTransition);
        EXPECT_EQ(object.slideMinDuration, c.wantMinimum);
        EXPECT_EQ(object.slideshowDuration, c.wantDuration);
    }
}

TEST_F(SlideshowControllerTest, ABrokenSlideLeavesTheDurationAndATransitionPackAddsHalfATransition)
{
    Slideshow::Object const* object = wizard.create();
    wizard.addSlide(object, numberedStill(0));
    wizard.addSlide(object, corruptFile());
    wizard.addSlide(object, numberedStill(1));
    ASSERT_TRUE(waitSlides(object, 3));
    ASSERT_TRUE(waitUntil([&] { return object->slides[1]->isBroken; }));
    EXPECT_FALSE(object->slides[0]->isBroken);
    EXPECT_EQ(object->slideshowDuration, 8000);

    wizard.change(object, [](Slideshow::Object& value) {
        value.transitionPack = Transition::Crossfades;
        value.transitionMaxDuration = 2000;
    });
    EXPECT_EQ(object->slideshowDuration, 9000);
    // Settings of a change request are clamped before observers hear of them.
    wizard.change(object, [](Slideshow::Object& value) { value.slideDefaultDuration = 5; });
    EXPECT_EQ(object->slideDefaultDuration, 10);
    EXPECT_EQ(object->transitionMaxDuration, 10);
    EXPECT_EQ(object->slideshowDuration, 25);
}

TEST_F(SlideshowControllerTest, RequestsArrivingDuringADialogAreNotLost)
{
    Slideshow::Object const* object = wizard.create();
    // While the dialog lets events through, the wizard asks for one more slide and for an audio.
    presenter.actAt = 3;
    presenter.action = [&] {
        wizard.addSlide(object, numberedStill(9));
        wizard.addAudio(object, music(1.0));
    };
    for (int i = 0; i < 6; ++i)
        wizard.addSlide(object, numberedStill(i));
    ASSERT_TRUE(waitUntil([&] { return object->slides.size() == 7 && object->audios.size() == 1; }, 10000));
    EXPECT_EQ(Wizard::slideNames(object).back(), QFileInfo(numberedStill(9)).fileName());
    EXPECT_EQ(controller.slideEngines().size(), 7);
    EXPECT_EQ(controller.audioEngines().size(), 1);
}

TEST_F(SlideshowControllerTest, ASlideshowRemovedDuringItsDialogTakesTheBatchsItemsWithIt)
{
    Slideshow::Object const* kept = showWithSlides(1);
    Slideshow::Object const* object = wizard.create();
    presenter.actAt = 3;
    presenter.action = [&] { wizard.remove(object); };
    for (int i = 0; i < 6; ++i)
        wizard.addSlide(object, numberedStill(1 + i));
    ASSERT_TRUE(waitUntil([&] { return !presenter.dialogs.empty() && presenter.dialogs.back().closed; }));
    pause(100);
    EXPECT_EQ(controller.firstObject(), kept);
    EXPECT_EQ(kept->slides.size(), 1u);
    EXPECT_EQ(
        controller.slideEngines().keys(), QList<Slideshow::Slide const*>(kept->slides.begin(), kept->slides.end()));
}

TEST_F(SlideshowControllerTest, RemovingOneSlideshowDeletesOnlyItsOwnItems)
{
    Slideshow::Object const* first = wizard.create();
    Slideshow::Object const* second = wizard.create();
    wizard.addSlide(first, numberedStill(0));
    wizard.addSlide(second, numberedStill(1));
    wizard.addSlide(second, numberedStill(2));
    wizard.addAudio(first, music(1.0));
    wizard.addAudio(second, music(1.0));
    ASSERT_TRUE(waitUntil([&] {
        return first->slides.size() == 1 && second->slides.size() == 2 && first->audios.size() == 1
            && second->audios.size() == 1 && settled(first) && settled(second);
    }));
    // The engines are keyed by address.
    QList<Slideshow::Slide const*> slides(second->slides.begin(), second->slides.end());
    std::sort(slides.begin(), slides.end(), std::less<Slideshow::Slide const*>());
    Slideshow::Audio const* audio = second->audios.front();

    wizard.remove(first);
    settle();
    EXPECT_EQ(controller.firstObject(), second);
    EXPECT_EQ(controller.slideEngines().keys(), slides);
    EXPECT_EQ(controller.audioEngines().keys(), (QList<Slideshow::Audio const*> {audio}));
    EXPECT_EQ(Wizard::nameOf(second->slides[0]), QFileInfo(numberedStill(1)).fileName());
    EXPECT_TRUE(second->slides[0]->file->isOpened);
    EXPECT_TRUE(audio->file->isOpened);
}

TEST_F(SlideshowControllerTest, ASlideTakenOutByAChangeLosesItsEngineAfterTheNotification)
{
    Slideshow::Object const* object = showWithSlides(2);
    Slideshow::Slide const* leaving = object->slides.front();
    SlideWatcher watcher(wizard.events);
    watcher.observe(leaving);
    wizard.events.clear();
    wizard.change(object, [](Slideshow::Object& value) { value.slides.pop_front(); });
    EXPECT_EQ(wizard.events, (std::vector<std::string> {"slideshow changed", "slide removed"}));
    EXPECT_EQ(controller.slideEngines().size(), 1);
    EXPECT_FALSE(controller.slideEngines().contains(leaving));
}

TEST_F(SlideshowControllerTest, ASlideArrivingInARequestedValueGetsAnEngineThatOpensItsFile)
{
    Slideshow::Object const* object = showWithSlides(1);
    // A slide as a loaded project holds it: a file record that is not open yet, and a name.
    auto* file = new Media::File;
    Types::String const path(numberedStill(4));
    file->path = &path;
    auto* slide = new Slideshow::Slide;
    Types::String const name("Holiday");
    slide->name = &name;
    slide->file = file;
    wizard.change(object, [slide](Slideshow::Object& value) { value.slides.push_back(slide); });
    ASSERT_EQ(object->slides.size(), 2u);
    EXPECT_TRUE(controller.slideEngines().contains(slide));
    // The engine keeps the name itself, so the caller's string may go.
    EXPECT_NE(slide->name, &name);
    EXPECT_EQ(Wizard::nameOf(slide), "Holiday");
    ASSERT_TRUE(waitUntil([&] { return slide->file->isOpened && slide->preview; }));
    EXPECT_EQ(slide->preview->size(), QSize(150, 100));
    EXPECT_EQ(object->slideshowDuration, 8000);
}

} // namespace
