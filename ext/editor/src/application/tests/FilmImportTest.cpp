#include "FilmTestSupport.h"

#include "FilmStrip/Object.h"
#include "Media/File.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace FilmTest;

class FilmImportTest : public ::testing::Test
{
protected:
    Timeline::Object const* imported() const { return import.imported(); }
    Film::Object const* film() const { return controller.film(); }
    FilmStrip::Object const* stripOf(Clip const* clip) const
    {
        auto const found = film()->clip2strip.find(clip);
        return found == film()->clip2strip.end() ? nullptr : found->second;
    }
    bool previewsShown() const
    {
        for (auto const& [clip, timing] : imported()->clips) {
            if (timing.track == TrackTypes::MainVideo && !clip->broken && !clip->preview)
                return false;
        }
        return true;
    }

    Runtime runtime;
    Film::Controller controller;
    FilmImport import {controller.film()};
    Pages pages;
    TimelineClient client {import.imported()};
};

TEST_F(FilmImportTest, RequestsBecomePlaceholdersInOneEditThenFinalClipsInTheSameOrder)
{
    QString const a = still(Qt::red), b = still(Qt::green), c = still(Qt::blue), d = still(Qt::yellow);
    pages.addVideo(imported(), a);
    pages.addVideo(imported(), b);
    pages.addVideo(imported(), c);
    pages.addVideo(imported(), d, 0);
    ASSERT_TRUE(waitUntil([&] { return !imported()->clips.empty(); }));

    // All four requests came in one edit, the last one first, each a 4 s placeholder back to back.
    auto const firstFilled = std::find_if(
        client.states.begin(), client.states.end(), [](Timeline::Object const& state) { return !state.clips.empty(); });
    ASSERT_NE(firstFilled, client.states.end());
    Timeline::Object const first = *firstFilled;
    auto const& firstFacts = client.facts.at(std::size_t(firstFilled - client.states.begin()));
    std::vector<Clip const*> const placeholders = trackClips(&first, TrackTypes::MainVideo);
    ASSERT_EQ(placeholders.size(), 4u);
    QStringList const expectedNames {"film-still-ffff00-64x48.png", "film-still-ff0000-64x48.png",
        "film-still-00ff00-64x48.png", "film-still-0000ff-64x48.png"};
    for (int i = 0; i < 4; ++i) {
        ClipTiming const& t = first.clips.at(placeholders[i]);
        auto const& facts = firstFacts.at(placeholders[i]);
        EXPECT_EQ(facts.name, expectedNames[i]);
        EXPECT_EQ(t.timestamp, 4000 * i);
        EXPECT_EQ(t.duration, FilmImport::PLACEHOLDER_DURATION);
        EXPECT_EQ(t.sourceDuration, FilmImport::PLACEHOLDER_DURATION);
        EXPECT_EQ(facts.type, Clip::VideoClip);
        EXPECT_TRUE(facts.unlimitedDuration);
        EXPECT_EQ(facts.path, QStringList({d, a, b, c})[i]);
    }

    ASSERT_TRUE(waitUntil([&] { return allSettled(imported()) && previewsShown(); }));
    std::vector<Clip const*> const clips = trackClips(imported(), TrackTypes::MainVideo);
    ASSERT_EQ(clips.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        ClipTiming const& t = imported()->clips.at(clips[i]);
        // Final clips are new records; pictures stay 4 s long, of any length, with one thumbnail only.
        EXPECT_EQ(std::count(placeholders.begin(), placeholders.end(), clips[i]), 0);
        EXPECT_EQ(nameOf(clips[i]), expectedNames[i]);
        EXPECT_EQ(t.timestamp, 4000 * i);
        EXPECT_EQ(t.duration, 4000);
        EXPECT_TRUE(clips[i]->unlimitedDuration);
        EXPECT_FALSE(clips[i]->broken);
        ASSERT_NE(stripOf(clips[i]), nullptr);
        EXPECT_EQ(stripOf(clips[i])->frames.size(), 1u);
        EXPECT_EQ(stripOf(clips[i])->width, FilmImport::STRIP_WIDTH);
        EXPECT_EQ(stripOf(clips[i])->height, FilmImport::STRIP_HEIGHT);
        EXPECT_EQ(import.connection(clips[i]).count(stripOf(clips[i])), 1u);
    }
    EXPECT_EQ(import.clipEngines().size(), 4);
    EXPECT_TRUE(import.isValid());
}

TEST_F(FilmImportTest, MusicGoesOntoTheMusicTrackAfterTheMusicThereIs)
{
    pages.addVideo(imported(), plainVideo(2.0));
    pages.addAudio(imported(), clickTrack(3));
    ASSERT_TRUE(waitUntil([&] { return imported()->clips.size() == 2 && allSettled(imported()); }));
    pages.addAudio(imported(), clickTrack(4));
    ASSERT_TRUE(waitUntil([&] { return imported()->clips.size() == 3 && allSettled(imported()); }));

    std::vector<Clip const*> const music = trackClips(imported(), TrackTypes::Music);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(nameOf(music[0]), "film-clicks-3s.wav");
    EXPECT_EQ(imported()->clips.at(music[0]).timestamp, 0);
    EXPECT_EQ(imported()->clips.at(music[0]).duration, 3000);
    EXPECT_EQ(imported()->clips.at(music[1]).timestamp, 3000);
    EXPECT_EQ(imported()->clips.at(music[1]).duration, 4000);
    EXPECT_EQ(music[0]->type, Clip::AudioClip);
    EXPECT_FALSE(music[0]->unlimitedDuration);
    EXPECT_EQ(stripOf(music[0]), nullptr);
    std::vector<Clip const*> const videos = trackClips(imported(), TrackTypes::MainVideo);
    ASSERT_EQ(videos.size(), 1u);
    EXPECT_EQ(imported()->clips.at(videos[0]).timestamp, 0);
    EXPECT_EQ(imported()->clips.at(videos[0]).duration, 2000);
}

TEST_F(FilmImportTest, AVideoGetsElevenThumbnailsATenthOfItsLengthApart)
{
    pages.addVideo(imported(), plainVideo(93.0));
    ASSERT_TRUE(waitUntil([&] {
        auto const clips = trackClips(imported(), TrackTypes::MainVideo);
        return clips.size() == 1 && stripOf(clips[0]) && stripOf(clips[0])->frames.size() == 11;
    }));
    Clip const* clip = trackClips(imported(), TrackTypes::MainVideo).front();
    ASSERT_EQ(clip->file->length, 93000);
    EXPECT_EQ(imported()->clips.at(clip).duration, 93000);
    EXPECT_FALSE(clip->unlimitedDuration);
    EXPECT_NE(clip->preview, nullptr);
    std::vector<long long> times;
    for (auto const& frame : stripOf(clip)->frames)
        times.push_back(frame.first);
    std::vector<long long> expected;
    for (int k = 0; k <= 10; ++k)
        expected.push_back(9300LL * k);
    EXPECT_EQ(times, expected);
}

TEST_F(FilmImportTest, UnusableFilesStayBrokenAndOnlyAUsableVideoMakesTheTimelineValid)
{
    QSignalSpy validity(&import, &FilmImport::timelineValid);
    QString const noise = TestMedia::written("film-noise.mp4", QByteArray(4096, '\x55'));
    pages.addVideo(imported(), clickTrack(3)); // no picture in it
    pages.addVideo(imported(), noise);
    ASSERT_TRUE(waitUntil([&] { return imported()->clips.size() == 2 && allSettled(imported()); }));
    for (auto const& [clip, timing] : imported()->clips) {
        EXPECT_TRUE(clip->broken) << nameOf(clip).toStdString();
        EXPECT_EQ(timing.duration, FilmImport::PLACEHOLDER_DURATION);
        EXPECT_EQ(stripOf(clip), nullptr);
    }
    settle();
    EXPECT_EQ(validity.count(), 0);
    EXPECT_FALSE(import.isValid());

    pages.addVideo(imported(), plainVideo(2.0));
    ASSERT_TRUE(waitUntil([&] { return import.isValid(); }));
    ASSERT_EQ(validity.count(), 1);
    EXPECT_TRUE(validity.at(0).at(0).toBool());

    // Taking the usable video away leaves only broken clips.
    for (Clip const* clip : trackClips(imported(), TrackTypes::MainVideo)) {
        if (!clip->broken)
            client.remove(clip);
    }
    ASSERT_EQ(validity.count(), 2);
    EXPECT_FALSE(validity.at(1).at(0).toBool());
    EXPECT_EQ(import.clipEngines().size(), 2);
}

TEST_F(FilmImportTest, ClipsOfOtherViewsAreTakenOverAndAVideoTakesItsOwnSoundAlong)
{
    pages.addVideo(imported(), plainVideo(2.0));
    pages.addVideo(imported(), still(Qt::magenta));
    ASSERT_TRUE(waitUntil([&] { return imported()->clips.size() == 2 && allSettled(imported()); }));
    Clip const* video = trackClips(imported(), TrackTypes::MainVideo).front();

    // Another view puts the video's own sound beside it.
    auto* sound = new Clip();
    sound->type = Clip::AudioClip;
    Types::String const soundName("own sound");
    sound->name = &soundName;
    client.propose([&](Timeline::Object& t) {
        ClipTiming timing = t.clips.at(video);
        timing.track = TrackTypes::VideoAudio;
        t.clips[sound] = timing;
        Timeline::Link link;
        link.master = video;
        t.links[sound] = link;
    });
    ASSERT_TRUE(import.clipEngines().contains(sound));
    EXPECT_EQ(imported()->clips.count(sound), 1u);
    // The engine keeps the clip's name text itself.
    EXPECT_NE(sound->name, &soundName);
    EXPECT_EQ(nameOf(sound), "own sound");

    // A name given by a change request outlives the proposer's string.
    {
        Types::String const renamed("renamed");
        Timeline::Details::ClipViewBase& clips = client;
        auto edit = clips.change(video);
        edit->name = &renamed;
    }
    EXPECT_EQ(nameOf(video), "renamed");

    client.remove(video);
    EXPECT_EQ(imported()->clips.count(sound), 0u);
    EXPECT_EQ(imported()->links.count(sound), 0u);
    ASSERT_EQ(imported()->clips.size(), 1u);
    EXPECT_EQ(imported()->clips.begin()->second.timestamp, 0);
    EXPECT_EQ(import.clipEngines().size(), 1);
}

} // namespace
