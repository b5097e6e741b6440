#include "gui/FilmMaker/FilmController.h"

#include "FilmComposeTestSupport.h"
#include "OwnedTimeline.h"

#include "Film/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using Timeline::Clip;
using Timeline::ClipTiming;

using FilmComposeTest::FilmClient;

TEST(FilmControllerTest, DefaultDurationIsAFifthWithinTheShortestFilmAndTheVideo)
{
    struct Case
    {
        long long video, expected;
    } const cases[] = {{0, 5000}, {3000, 5000}, {20000, 5000}, {25000, 5000}, {25003, 5001}, {60000, 12000},
        {100000, 20000}, {100002, 20000}, {100003, 20001}};
    for (Case const& c : cases)
        EXPECT_EQ(Film::Controller::defaultDuration(c.video), c.expected) << c.video;
}

TEST(FilmControllerTest, TheAnalysedVideoSetsTheExpectedDuration)
{
    struct Case
    {
        long long video, expected;
    } const cases[] = {{20000, 5000}, {100000, 20000}, {3000, 5000}};
    for (Case const& c : cases) {
        FilmTest::OwnedTimeline root;
        Film::Controller controller;
        EXPECT_EQ(controller.film()->expectedDuration, Film::Object::MIN_DURATION);
        controller.setRoot(&root.timeline);
        root.setTracks(c.video, 0);
        EXPECT_EQ(controller.film()->expectedDuration, c.expected) << c.video;
    }
}

TEST(FilmControllerTest, MusicSwitchesFitToMusicOnlyWhileTheDurationIsUntouched)
{
    struct Case
    {
        long long music;
        bool fit;
    } const cases[] = {{30000, true}, {90000, false}};
    for (Case const& c : cases) {
        FilmTest::OwnedTimeline root;
        Film::Controller controller;
        controller.setRoot(&root.timeline);
        root.setTracks(120000, 0);
        ASSERT_EQ(controller.film()->expectedDuration, 24000);
        root.setTracks(120000, c.music);
        EXPECT_EQ(controller.film()->fitDurationToAudio, c.fit) << c.music;
        EXPECT_EQ(controller.film()->expectedDuration, 24000);
        root.setTracks(120000, 0);
        EXPECT_FALSE(controller.film()->fitDurationToAudio) << c.music;
    }

    // A duration the user chose keeps fit-to-music off and is not moved by the video.
    FilmTest::OwnedTimeline root;
    Film::Controller controller;
    FilmClient client(controller.film());
    controller.setRoot(&root.timeline);
    root.setTracks(120000, 0);
    client.requestDuration(30000);
    ASSERT_EQ(controller.film()->expectedDuration, 30000);
    root.setTracks(120000, 30000);
    EXPECT_FALSE(controller.film()->fitDurationToAudio);
    root.setTracks(140000, 30000);
    EXPECT_EQ(controller.film()->expectedDuration, 30000);
    // Except after the video was gone: then the default comes back.
    root.setTracks(0, 30000);
    EXPECT_EQ(controller.film()->expectedDuration, 30000);
    root.setTracks(60000, 30000);
    EXPECT_EQ(controller.film()->expectedDuration, 12000);
}

TEST(FilmControllerTest, RequestedDurationsStayWithinTheRootVideo)
{
    FilmTest::OwnedTimeline root;
    Film::Controller controller;
    FilmClient client(controller.film());
    // Without a root nothing is clamped.
    client.requestDuration(90000);
    EXPECT_EQ(controller.film()->expectedDuration, 90000);

    controller.setRoot(&root.timeline);
    root.setTracks(60000, 0);
    struct Case
    {
        long long requested, stored;
    } const cases[] = {{90000, 60000}, {3000, 5000}, {42000, 42000}, {60000, 60000}};
    for (Case const& c : cases) {
        client.requestDuration(c.requested);
        EXPECT_EQ(controller.film()->expectedDuration, c.stored) << c.requested;
    }

    // A root shorter than the shortest film gives the shortest film.
    root.setTracks(3000, 0);
    client.requestDuration(4000);
    EXPECT_EQ(controller.film()->expectedDuration, Film::Object::MIN_DURATION);
}

TEST(FilmControllerTest, AChangeOfAnotherTimelineOrOfNoTimingLeavesTheRecord)
{
    FilmTest::OwnedTimeline root;
    FilmTest::OwnedTimeline other;
    Film::Controller controller;
    controller.setRoot(&root.timeline);
    root.setTracks(100000, 0);
    ASSERT_EQ(controller.film()->expectedDuration, 20000);
    FilmClient client(controller.film());
    client.requestDuration(7000);
    // The controller observes only its root, so another timeline cannot reach it.
    other.setTracks(50000, 0);
    EXPECT_EQ(controller.film()->expectedDuration, 7000);
    // The same timings again: not a change of clip timings.
    root.setTracks(100000, 0);
    EXPECT_EQ(controller.film()->expectedDuration, 7000);
}

TEST(FilmControllerTest, TheRootIsForgottenWhenItIsRemoved)
{
    Film::Controller controller;
    {
        FilmTest::OwnedTimeline root;
        controller.setRoot(&root.timeline);
        root.setTracks(60000, 0);
        Timeline::Details::ObjectViewBase& view = root;
        view.doRemove(&root.timeline);
    }
    EXPECT_EQ(controller.root(), nullptr);
    FilmClient client(controller.film());
    client.requestDuration(90000);
    EXPECT_EQ(controller.film()->expectedDuration, 90000);
}

} // namespace
