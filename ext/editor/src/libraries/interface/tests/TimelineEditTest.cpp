#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

Timeline::ClipTiming startingAt(long long timestamp)
{
    Timeline::ClipTiming timing;
    timing.track = TrackTypes::MainVideo;
    timing.timestamp = timestamp;
    timing.duration = 1000;
    return timing;
}

// Each step sets a clip to a start, or takes it out (no start); the edit then reads what the last step of each clip
// left, over the timeline's own timings for the others.
TEST(TimelineEdit, ReadsBackWhatItSetInWhateverOrderTheClipsCome)
{
    Timeline::Clip clips[5];
    Timeline::Object timeline;
    timeline.clips.emplace(&clips[1], startingAt(100));
    timeline.clips.emplace(&clips[3], startingAt(300));
    struct Step
    {
        int clip;
        std::optional<long long> start;
    };
    struct Case
    {
        std::string name;
        std::vector<Step> steps;
    };
    Case const cases[] = {
        {"in the order of the clips", {{0, 5}, {1, 15}, {2, 25}, {3, 35}, {4, 45}}},
        {"backwards", {{4, 45}, {3, 35}, {2, 25}, {1, 15}, {0, 5}}},
        {"set again after later clips", {{1, 15}, {3, 35}, {1, 16}, {4, 45}, {3, std::nullopt}}},
        {"taken out, then set", {{0, std::nullopt}, {2, std::nullopt}, {2, 27}, {4, 47}}},
        {"set, then taken out", {{3, 30}, {4, 40}, {4, std::nullopt}}},
    };
    for (Case const& each : cases) {
        Timeline::Edit edit(nullptr, &timeline);
        std::map<int, std::optional<long long>> expected;
        for (int clip = 0; clip < 5; ++clip) {
            auto const stored = timeline.clips.find(&clips[clip]);
            if (stored != timeline.clips.end())
                expected[clip] = stored->second.timestamp;
            else
                expected[clip] = std::nullopt;
        }
        for (Step const& step : each.steps) {
            if (step.start)
                edit.setTiming(&clips[step.clip], startingAt(*step.start));
            else
                edit.removeClip(&clips[step.clip]);
            expected[step.clip] = step.start;
        }
        for (auto const& [clip, start] : expected) {
            Timeline::ClipTiming const* const read = edit.timing(&clips[clip]);
            ASSERT_EQ(read != nullptr, start.has_value()) << each.name << ", clip " << clip;
            if (read) {
                EXPECT_EQ(read->timestamp, *start) << each.name << ", clip " << clip;
            }
        }
        std::size_t proposed = 0;
        for (auto const& [clip, start] : expected)
            proposed += std::any_of(each.steps.begin(), each.steps.end(),
                [&](Step const& step) { return step.clip == clip; });
        EXPECT_EQ(edit.proposal().clips.size(), proposed) << each.name;
    }
}

// Applied with the timings asked for, a proposal says where each clip it set now has its timing in the timeline, in its
// own order, and none for each clip it took out, whether the timeline held it or not.
TEST(TimelineEdit, AppliedProposalSaysWhereEachOfItsClipsNowIs)
{
    Timeline::Clip clips[5];
    Timeline::Object timeline;
    timeline.clips.emplace(&clips[1], startingAt(100));
    timeline.clips.emplace(&clips[3], startingAt(300));
    Timeline::ProposedChanges proposal;
    proposal.clips.emplace(&clips[0], startingAt(5));
    proposal.clips.emplace(&clips[1], startingAt(15));
    proposal.clips.emplace(&clips[3], std::nullopt);
    proposal.clips.emplace(&clips[4], std::nullopt);
    std::vector<Timeline::ClipTiming*> timings;
    Timeline::Changes const changes = Timeline::Changes::applyTo(timeline, proposal, &timings);
    std::vector<Timeline::ClipTiming*> const expected {
        &timeline.clips.at(&clips[0]), &timeline.clips.at(&clips[1]), nullptr, nullptr};
    EXPECT_EQ(timings, expected);
    EXPECT_EQ(timeline.clips.at(&clips[1]).timestamp, 15);
    EXPECT_EQ(timeline.clips.count(&clips[3]), 0u);
    EXPECT_EQ(changes.clips.size(), proposal.clips.size());
}

} // namespace
