#include "BeatDetection/Object.h"
#include "Ruler/BeatMarks.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Timeline::Clip;

class RulerBeatMarks : public ::testing::Test
{
protected:
    Timeline::Object timeline;
    std::vector<std::unique_ptr<Clip>> clips;
    std::vector<std::unique_ptr<BeatDetection::Object>> rhythms;

    // A clip with the given beats (source µs) and an interval short enough that the filter keeps them all.
    Clip* addClip(long long timestamp, long long sourcePosition, long long duration, long long clipSource,
        long long timingSource, std::map<long long, double> beats)
    {
        rhythms.push_back(std::make_unique<BeatDetection::Object>());
        rhythms.back()->interval = 1;
        rhythms.back()->beats = std::move(beats);
        clips.push_back(std::make_unique<Clip>());
        Clip* clip = clips.back().get();
        clip->type = Clip::AudioClip;
        clip->timeline = &timeline;
        clip->rhythm = rhythms.back().get();
        clip->sourceDuration = clipSource;
        Timeline::ClipTiming& t = timeline.clips[clip];
        t.track = TrackTypes::Music;
        t.timestamp = timestamp;
        t.sourcePosition = sourcePosition;
        t.duration = duration;
        t.sourceDuration = timingSource;
        return clip;
    }

    static std::map<long long, double> strong(std::initializer_list<long long> times)
    {
        std::map<long long, double> beats;
        for (long long t : times)
            beats[t] = 5.0;
        return beats;
    }
};

// The mapping alone, on beats as the filter would give them.
class UnfilteredBeats : public Ruler::ClipBeats
{
public:
    using Ruler::ClipBeats::ClipBeats;

protected:
    std::map<long long, double> filtrate(std::map<long long, double> const& beats, long long) const override
    {
        return beats;
    }
};

struct MappingCase
{
    const char* name;
    long long timestamp, sourcePosition, duration, clipSource, timingSource;
    std::initializer_list<long long> beats;
    std::map<long long, bool> want;
};

TEST_F(RulerBeatMarks, VisiblePartMappedToTimeline)
{
    const MappingCase cases[] = {
        {"normal speed", 20000, 2000, 3000, 30000, 30000, {1500000, 2000000, 4999999, 5000000},
            {{20000, false}, {22999, false}}},
        {"half speed", 7000, 4000, 6000, 10000, 20000, {1999000, 3000000, 5000000}, {{9000, false}}},
        {"no timing source", 0, 0, 1000, 1000, 0, {100000}, {}},
    };
    for (MappingCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Clip* clip = addClip(c.timestamp, c.sourcePosition, c.duration, c.clipSource, c.timingSource, strong(c.beats));
        UnfilteredBeats engine(clip);
        engine.map();
        EXPECT_EQ(engine.marks(), c.want);
    }
}

TEST_F(RulerBeatMarks, BeatsAreThinnedToTheInterval)
{
    Clip* clip = addClip(0, 0, 10000, 10000, 10000, strong({1000000, 1200000, 1400000, 9000000}));
    rhythms.back()->interval = 2000;
    Ruler::ClipBeats engine(clip);
    engine.map();
    EXPECT_EQ(engine.marks().count(1200), 0u);
    EXPECT_EQ(engine.marks().count(1000), 1u);
    EXPECT_EQ(engine.marks().count(9000), 1u);
    // The long gap between 1 s and 9 s gets marks of its own.
    EXPECT_GT(engine.marks().size(), 2u);
}

TEST_F(RulerBeatMarks, MergeExcludesAndPrefersSelected)
{
    Clip* a = addClip(0, 0, 5000, 5000, 5000, strong({1000000, 2000000}));
    Clip* b = addClip(0, 0, 5000, 5000, 5000, strong({2000000, 3000000}));
    UnfilteredBeats ea(a);
    UnfilteredBeats eb(b);
    std::map<Clip const*, Ruler::ClipBeats*> engines {{a, &ea}, {b, &eb}};

    auto marks = Ruler::mergeBeatMarks(engines, {b}, {});
    EXPECT_EQ(marks.at(2000), true);
    EXPECT_EQ(marks.at(3000), true);
    EXPECT_EQ(marks.at(1000), false);

    marks = Ruler::mergeBeatMarks(engines, {b}, {b});
    EXPECT_EQ(marks.count(3000), 0u);
    EXPECT_EQ(marks.at(2000), false);

    marks = Ruler::mergeBeatMarks(engines, {}, {});
    EXPECT_EQ(marks.count(3000), 1u);
}

TEST_F(RulerBeatMarks, LostRhythmLosesMarks)
{
    Clip* clip = addClip(0, 0, 5000, 5000, 5000, strong({1000000}));
    Ruler::ClipBeats engine(clip);
    engine.map();
    EXPECT_FALSE(engine.marks().empty());
    clip->rhythm = nullptr;
    engine.map();
    EXPECT_TRUE(engine.marks().empty());
}

} // namespace
