#include "Animation/Item.h"
#include "Transformation/Object.h"

#include <QTransform>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using Animation::TransformationEnvelope;
using Animation::VolumeEnvelope;

namespace {

using TransformKey = Animation::KeyValue<Transformation::Object>;

Transformation::Object transformation(QTransform const& matrix, int opacity = 100)
{
    Transformation::Object value;
    value.matrix = Types::Transform::fromQTransform(matrix);
    value.opacity = opacity;
    return value;
}

// Keys at the steps, each scaled by its position + 2 so that the keys can be told apart.
TransformationEnvelope envelopeAt(std::vector<double> const& steps)
{
    TransformationEnvelope envelope;
    envelope.defaultValue = transformation(QTransform::fromScale(3, 3), 60);
    for (std::size_t i = 0; i < steps.size(); ++i)
        envelope.addKeyValue(TransformKey(steps[i], transformation(QTransform::fromScale(i + 2, i + 2))));
    return envelope;
}

std::vector<double> stepsOf(TransformationEnvelope const& envelope)
{
    std::vector<double> steps;
    for (TransformKey const& key : envelope.keyValues)
        steps.push_back(key.step);
    return steps;
}

} // namespace

TEST(KeyValueOperations, RemovingPastTheLastKeyRemovesNothingAndGivesAnIdentityKeyAtZero)
{
    struct Row
    {
        std::vector<double> steps;
        std::size_t index;
    };
    Row const rows[] = {{{}, 0}, {{0.2, 0.6}, 2}, {{0.2, 0.6}, 7}};
    for (Row const& row : rows) {
        TransformationEnvelope envelope = envelopeAt(row.steps);
        TransformKey const removed = envelope.removeKeyValue(row.index);
        EXPECT_EQ(removed.step, 0.0) << row.index;
        // The default of the value type, not the envelope's own default value.
        EXPECT_TRUE(removed.value.matrix.toQTransform().isIdentity()) << row.index;
        EXPECT_EQ(removed.value.opacity, 100) << row.index;
        EXPECT_EQ(stepsOf(envelope), row.steps) << row.index;
    }
    VolumeEnvelope volume;
    volume.defaultValue = 0.7;
    EXPECT_EQ(volume.removeKeyValue(0).value, 0.0);
}

TEST(KeyValueOperations, RemovingAKeyMovesTheLaterKeysDown)
{
    TransformationEnvelope envelope = envelopeAt({0.2, 0.5, 0.8});
    TransformKey const removed = envelope.removeKeyValue(1);
    EXPECT_EQ(removed.step, 0.5);
    EXPECT_EQ(removed.value, transformation(QTransform::fromScale(3, 3)));
    EXPECT_EQ(stepsOf(envelope), (std::vector<double> {0.2, 0.8}));
}

TEST(KeyValueOperations, TheNeighboursOfAKeyLeaveTheKeyItselfOut)
{
    struct Row
    {
        char const* what;
        std::vector<double> steps;
        std::size_t index;
        std::optional<double> previous;
        std::optional<double> next;
        bool defaults; // the neighbours carry the envelope's default value
    };
    Row const rows[] = {
        {"past the end: the source's ends", {0.2, 0.5, 0.8}, 5, 0.0, 1.0, true},
        {"past the end of no keys", {}, 0, 0.0, 1.0, true},
        {"the only key has none", {0.4}, 0, std::nullopt, std::nullopt, false},
        {"a middle key", {0.2, 0.5, 0.8}, 1, 0.2, 0.8, false},
        {"the first key", {0.2, 0.5, 0.8}, 0, std::nullopt, 0.5, false},
        {"the last key", {0.2, 0.5, 0.8}, 2, 0.5, std::nullopt, false},
        {"a key of the same step can be one", {0.2, 0.5, 0.5}, 2, 0.5, std::nullopt, false},
    };
    for (Row const& row : rows) {
        TransformationEnvelope const envelope = envelopeAt(row.steps);
        TransformationEnvelope::Interval const around = envelope.envelopeIntervalOf(row.index);
        ASSERT_EQ(around.first.has_value(), row.previous.has_value()) << row.what;
        ASSERT_EQ(around.second.has_value(), row.next.has_value()) << row.what;
        if (row.previous) {
            EXPECT_EQ(around.first->step, *row.previous) << row.what;
        }
        if (row.next) {
            EXPECT_EQ(around.second->step, *row.next) << row.what;
        }
        if (row.defaults) {
            EXPECT_EQ(around.first->value, envelope.defaultValue) << row.what;
            EXPECT_EQ(around.second->value, envelope.defaultValue) << row.what;
        }
        EXPECT_EQ(stepsOf(envelope), row.steps) << row.what << ": asking changes nothing";
    }
    // The neighbours are the other keys, not copies of the asked one.
    TransformationEnvelope const envelope = envelopeAt({0.2, 0.5, 0.8});
    auto const around = envelope.envelopeIntervalOf(1);
    EXPECT_EQ(around.first->value, transformation(QTransform::fromScale(2, 2)));
    EXPECT_EQ(around.second->value, transformation(QTransform::fromScale(4, 4)));
}

TEST(KeyValueOperations, ReplacingAKeyOverwritesItAndKeepsTheKeysInStepOrder)
{
    Transformation::Object const moved = transformation(QTransform::fromTranslate(0.25, 0.5), 40);
    struct Row
    {
        char const* what;
        std::size_t index;
        double step;
        std::vector<double> after;
        std::size_t newIndex; // where the replaced key is then; past the end: nothing replaced
    };
    Row const rows[] = {
        {"in place", 1, 0.55, {0.2, 0.55, 0.8}, 1},
        {"past the last key", 0, 0.9, {0.5, 0.8, 0.9}, 2},
        {"before the first key", 2, 0.1, {0.1, 0.2, 0.5}, 0},
        // Equal steps keep the order they had: the replaced key stays after the key it reaches.
        {"onto a later key's step", 0, 0.8, {0.5, 0.8, 0.8}, 1},
        {"onto an earlier key's step", 2, 0.2, {0.2, 0.2, 0.5}, 1},
        {"an index past the end", 3, 0.9, {0.2, 0.5, 0.8}, 3},
    };
    for (Row const& row : rows) {
        TransformationEnvelope envelope = envelopeAt({0.2, 0.5, 0.8});
        TransformationEnvelope const before = envelope;
        envelope.replaceKeyValue(row.index, TransformKey(row.step, moved));
        EXPECT_EQ(stepsOf(envelope), row.after) << row.what;
        if (row.newIndex < envelope.keyValues.size()) {
            EXPECT_EQ(envelope.keyValues[row.newIndex].value, moved) << row.what;
            EXPECT_EQ(envelope.keyValues[row.newIndex].value.opacity, 40) << row.what;
        } else {
            for (std::size_t i = 0; i < before.keyValues.size(); ++i)
                EXPECT_EQ(envelope.keyValues[i].value, before.keyValues[i].value) << row.what;
        }
    }

    // A later lookup sees the new order.
    TransformationEnvelope envelope = envelopeAt({0.2, 0.5, 0.8});
    envelope.replaceKeyValue(0, TransformKey(0.9, moved));
    auto const around = envelope.intervalOf(0.85);
    ASSERT_TRUE(around.first && around.second);
    EXPECT_EQ(around.first->step, 0.8);
    EXPECT_EQ(around.second->value, moved);
}
