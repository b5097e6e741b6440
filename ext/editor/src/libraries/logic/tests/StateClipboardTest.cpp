#include "StateUndoTestSupport.h"

namespace {

using namespace StateUndoTest;

class StateClipboard : public StateFixture
{
protected:
    using Controller = State::Controller;

    void copy(std::set<Clip const*> const& selected)
    {
        editor.select(timeline, selected);
        state->copy(timeline);
    }

    // The clips a paste added: those the timeline holds now and did not hold before.
    std::vector<Clip const*> pasteAt(long long position)
    {
        std::map<Clip const*, ClipTiming> const before = timeline->clips;
        state->paste(timeline, position);
        std::vector<Clip const*> added;
        for (auto const& [clip, t] : timeline->clips) {
            if (!before.count(clip))
                added.push_back(clip);
        }
        return added;
    }

    // (start, duration) of the main-track clips in order.
    std::vector<std::pair<long long, long long>> mainTrack() const
    {
        std::vector<std::pair<long long, long long>> out;
        for (auto const& [start, clip] : timeline->trackTiming(MainVideo))
            out.emplace_back(start, timeline->clips.at(clip).duration);
        return out;
    }

    Controller::Clipboard const& clipboard() { return engine().clipboard; }
};

TEST_F(StateClipboard, CopyingNothingEmptiesTheClipboard)
{
    auto const clips = insert({timing(Music, 0, 2000)});
    copy({clips[0]});
    EXPECT_TRUE(record().canPaste);
    EXPECT_EQ(clipboard().clips.size(), 1);
    copy({});
    EXPECT_FALSE(record().canPaste);
    EXPECT_TRUE(clipboard().clips.isEmpty());
    // The step that inserted the clip still holds its id.
    pass();
    EXPECT_TRUE(state->clipInfoOf.contains(clips[0]));
}

TEST_F(StateClipboard, MainClipComesWithItsTitleButNotItsCompanionAudio)
{
    auto const clips = insert({timing(MainVideo, 0, 6000), timing(VideoAudio, 0, 6000), timing(Titles, 2000, 1500)});
    link(clips[1], clips[0]);
    ASSERT_EQ(timeline->links.at(clips[2]).master, clips[0]);
    pass();

    copy({clips[0]});
    EXPECT_EQ(clipboard().clips.size(), 2);
    ASSERT_EQ(clipboard().links.size(), 1);
    EXPECT_EQ(clipboard().links.first(), qMakePair(state->clipInfoOf.value(clips[0])->id, 2000LL));

    auto const added = pasteAt(6000);
    ASSERT_EQ(added.size(), 2u);
    Clip const* main = timeline->clips.at(added[0]).track == MainVideo ? added[0] : added[1];
    Clip const* title = main == added[0] ? added[1] : added[0];
    EXPECT_EQ(timeline->clips.at(main).timestamp, 6000);
    EXPECT_EQ(timeline->clips.at(title).track, Titles);
    EXPECT_EQ(timeline->clips.at(title).timestamp, 8000);
    ASSERT_EQ(timeline->links.count(title), 1u);
    EXPECT_EQ(timeline->links.at(title).master, main);
    EXPECT_EQ(timeline->links.at(title).offset, 2000);
    EXPECT_EQ(timeline->trackTiming(VideoAudio).size(), 1u);
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*>(added.begin(), added.end())));
}

TEST_F(StateClipboard, PasteInsideAMainClipSplitsItAndOneUndoRevertsBoth)
{
    auto const clips = insert({timing(MainVideo, 0, 4000), timing(MainVideo, 4000, 3000)});
    pass();
    std::string const before = dump(*timeline);
    copy({clips[1]});

    auto const added = pasteAt(1500);
    EXPECT_EQ(owner.splits, 1);
    ASSERT_EQ(added.size(), 2u); // the pasted clip and the split's second part
    using Span = std::pair<long long, long long>;
    EXPECT_EQ(mainTrack(), (std::vector<Span> {{0, 1500}, {1500, 3000}, {4500, 2500}, {7000, 3000}}));
    pass();

    state->undo(timeline);
    EXPECT_EQ(dump(*timeline), before);
}

TEST_F(StateClipboard, PasteAtATransitionGoesInAtTheLaterClipWithoutSplitting)
{
    owner.applyRules = false;
    auto const clips = insert({timing(MainVideo, 0, 5000), timing(MainVideo, 4000, 4000)});
    copy({clips[1]});
    auto const added = pasteAt(4500);
    EXPECT_EQ(owner.splits, 0);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(timeline->clips.at(added[0]).timestamp, 4000);
    EXPECT_EQ(timeline->clips.at(clips[0]).timestamp, 0);
    EXPECT_EQ(timeline->clips.at(clips[1]).timestamp, 4000 + 8000); // rippled by the pasted end
}

TEST_F(StateClipboard, UnlinkedClipsPastTheMainTrackEnd)
{
    struct Case
    {
        char const* what;
        bool withMain; // a 4000 ms main-track clip at 0
        TrackType track;
        long long start;
        long long position;
        TrackType pastedTrack;
        long long pastedStart;
    };
    Case const cases[] = {
        {"overlay onto an empty main track", false, OverlayVideo, 0, 5000, MainVideo, 0},
        {"attached audio past the end", true, LinkedAudio, 1000, 6000, Music, 6000},
        {"title past the end", true, Titles, 1000, 6000, Titles, 3990},
        {"title before the end", true, Titles, 1000, 2000, Titles, 2000},
        {"music keeps its shift", true, Music, 1000, 9000, Music, 9000},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Timeline::Object const* t = owner.addTimeline();
        editor.timelineObserve(t);
        state->timelineObserve(t);
        Clip const* copied = newClip(c.track == LinkedAudio || c.track == Music ? Clip::AudioClip : Clip::VideoClip);
        {
            auto edit = editor.edit(t);
            if (c.withMain)
                edit->clips[newClip()] = timing(MainVideo, 0, 4000);
            edit->clips[copied] = timing(c.track, c.start, 1000);
        }
        editor.select(t, {copied});
        state->copy(t);
        std::map<Clip const*, ClipTiming> const before = t->clips;
        state->paste(t, c.position);
        Clip const* pasted = nullptr;
        for (auto const& [clip, timing] : t->clips) {
            if (!before.count(clip))
                pasted = clip;
        }
        ASSERT_NE(pasted, nullptr);
        EXPECT_EQ(t->clips.at(pasted).track, c.pastedTrack);
        EXPECT_EQ(t->clips.at(pasted).timestamp, c.pastedStart);
        editor.timelineForget(t);
    }
}

TEST_F(StateClipboard, CutThenUndoKeepsTheIdsAndPasteStillWorks)
{
    Media::File const* file = owner.makeFile(QStringLiteral("/media/theme.wav"));
    auto const clips = insert({timing(Music, 0, 3000), timing(Music, 5000, 1000)}, file);
    pass();
    long long const id = state->clipInfoOf.value(clips[0])->id;
    editor.select(timeline, {clips[0]});
    state->cut(timeline);
    pass();
    EXPECT_EQ(timeline->clips.size(), 1u);
    EXPECT_TRUE(record().canPaste);

    state->undo(timeline);
    ASSERT_EQ(timeline->clips.size(), 2u);
    Clip const* back = nullptr;
    for (auto const& [clip, t] : timeline->clips) {
        if (t.timestamp == 0)
            back = clip;
    }
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(state->clipInfoOf.value(back)->id, id);

    auto const added = pasteAt(10000);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(timeline->clips.at(added[0]).timestamp, 10000);
    EXPECT_EQ(added[0]->file, back->file);
}

TEST_F(StateClipboard, PastingTwiceMakesIndependentClipsAndUndoTakesThemAway)
{
    auto const clips = insert({timing(Music, 0, 3000)});
    pass();
    copy({clips[0]});
    auto const first = pasteAt(4000);
    pass();
    ASSERT_EQ(first.size(), 1u);
    state->undo(timeline);
    EXPECT_FALSE(timeline->clips.count(first[0]));
    EXPECT_FALSE(owner.ownsClip(first[0]));
    auto const second = pasteAt(4000);
    pass();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(timeline->clips.size(), 2u);
    auto const third = pasteAt(8000);
    ASSERT_EQ(third.size(), 1u);
    EXPECT_NE(third[0], second[0]);
    EXPECT_EQ(timeline->clips.size(), 3u);
    EXPECT_EQ(timeline->selection->items, (std::set<Clip const*> {third[0]}));
}

TEST_F(StateClipboard, CopiedClipsPasteAfterTheyAndTheirFileWereDeleted)
{
    Media::File const* file = owner.makeFile(QStringLiteral("/media/gone.mov"));
    auto const clips = insert({timing(Music, 1000, 2000)}, file);
    pass();
    {
        auto edit = editor.editClip(clips[0]);
        edit->volume = 35;
    }
    copy({clips[0]});
    editor.edit(timeline)->clips.clear();
    pass();
    ASSERT_EQ(state->fileInfos.size(), 1);
    ASSERT_EQ(state->fileInfos.first().file, nullptr); // parked with the clip

    auto const added = pasteAt(0);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0]->volume, 35);
    ASSERT_NE(added[0]->file, nullptr);
    EXPECT_NE(added[0]->file, file);
    EXPECT_EQ(*added[0]->file->path, QStringLiteral("/media/gone.mov"));
    EXPECT_EQ(timeline->clips.at(added[0]).timestamp, 0);
}

} // namespace
