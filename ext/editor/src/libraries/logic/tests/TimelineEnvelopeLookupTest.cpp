#include "Animation/Item.h"
#include "Animation/ValueTypeInterpolator.h"
#include "Animation/ValueTypeTrait.h"

#include <gtest/gtest.h>

#include <optional>

// Clip envelopes as the timeline reads them: keys by fraction of the source duration.
namespace {

using Envelope = Animation::VolumeEnvelope;
using Index = std::optional<std::size_t>;

Envelope withKeys(std::initializer_list<double> steps)
{
    Envelope envelope;
    for (double step : steps)
        envelope.addKeyValue(Envelope::Key(step, step * 100.0));
    return envelope;
}

struct LookupCase
{
    const char* name;
    std::initializer_list<double> steps;
    double x;
    Index before, after;
};

TEST(TimelineEnvelopeLookup, IntervalsAroundKeys)
{
    const LookupCase cases[] = {
        {"empty", {}, 0.3, std::nullopt, std::nullopt},
        {"before the only key", {0.5}, 0.2, std::nullopt, 0},
        {"at the only key", {0.5}, 0.5, 0, std::nullopt},
        {"after the only key", {0.5}, 0.9, 0, std::nullopt},
        {"between keys", {0, 0.5, 1}, 0.25, 0, 1},
        {"at a middle key", {0, 0.5, 1}, 0.5, 1, 2},
        {"at the last key", {0, 0.5, 1}, 1.0, 2, std::nullopt},
        {"just below a key, within tolerance", {0, 0.5, 1}, 0.5 - 1e-15, 1, 2},
        {"just above a key", {0, 0.5, 1}, 0.5 + 1e-15, 1, 2},
        {"below a key, beyond tolerance", {0, 0.5, 1}, 0.5 - 1e-14, 0, 1},
    };
    for (LookupCase const& c : cases) {
        SCOPED_TRACE(c.name);
        Envelope const envelope = withKeys(c.steps);
        auto const [before, after] = envelope.indexIntervalOf(c.x);
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
        auto const keys = envelope.intervalOf(c.x);
        EXPECT_EQ(keys.first.has_value(), c.before.has_value());
        EXPECT_EQ(keys.second.has_value(), c.after.has_value());
    }
}

TEST(TimelineEnvelopeLookup, EqualStepGoesFirstAndOrderIsKept)
{
    Envelope envelope = withKeys({1, 0, 0.5});
    envelope.addKeyValue(Envelope::Key(0.5, -1.0));
    ASSERT_EQ(envelope.keyValues.size(), 4u);
    EXPECT_EQ(envelope.keyValues[1].value, -1.0);
    EXPECT_EQ(envelope.keyValues[1].step, 0.5);
    for (std::size_t i = 1; i < envelope.keyValues.size(); ++i)
        EXPECT_LE(envelope.keyValues[i - 1].step, envelope.keyValues[i].step);
    auto const [before, after] = envelope.indexIntervalOf(0.5);
    EXPECT_EQ(before, Index(1));
    EXPECT_EQ(after, Index(2));
}

TEST(TimelineEnvelopeLookup, ValueOfEmptyAndOneKeyEnvelopes)
{
    Envelope empty;
    empty.defaultValue = 42.0;
    EXPECT_EQ(empty.valueAt(0.7), 42.0);
    Envelope one = withKeys({0.5});
    EXPECT_EQ(one.valueAt(0.2), 50.0);
    EXPECT_EQ(one.valueAt(0.5), 50.0);
}

} // namespace
