#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Animation/Item.h"
#include "Animation/Requests.h"
#include "Envelope/Envelope.h"
#include "Envelope/TransformationInterpolator.h"
#include "Transformation/Object.h"

#include <procbase/Matrix3x3.h>

#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using Animation::TransformationEnvelope;
using Animation::VolumeEnvelope;
using RecordBodies::create;
using RecordBodies::identityMatrixLines;
using RecordBodies::maskedBodyOf;

namespace {

using DoubleKey = Animation::KeyValue<double>;
using TransformKey = Animation::KeyValue<Transformation::Object>;

Transformation::Object transformation(QTransform const& matrix, int opacity = 100)
{
    Transformation::Object value;
    value.matrix = Types::Transform::fromQTransform(matrix);
    value.opacity = opacity;
    return value;
}

VolumeEnvelope volumeItem(std::initializer_list<std::pair<double, double>> keys)
{
    VolumeEnvelope item;
    for (auto const& [step, value] : keys)
        item.addKeyValue(DoubleKey(step, value));
    return item;
}

// Rotation of a matrix in degrees, in [0, 360).
double rotationOf(QTransform const& m)
{
    double angle = std::atan2(m.m12(), m.m11()) * 180 / M_PI;
    return angle < 0 ? angle + 360 : angle;
}

QStringList prefixed(QString const& prefix, QStringList lines)
{
    for (QString& line : lines)
        line.prepend(prefix);
    return lines;
}

} // namespace

TEST(AnimationRecords, RegisteredRecordsWriteTheirDefaultsInArchiveOrder)
{
    QStringList const transformationBody = QStringList {"matrix type=Types::Transform objectId=*"}
        + identityMatrixLines(2) + QStringList {"opacity type=int32_t value=100"};
    RecordBodies::DefaultBody const cases[] = {
        {"Transformation::Object", transformationBody},
        {"AnimationDoubleKeyValue",
            {"step type=double value=0 binaryData=AAAAAAAAAAA=", "value type=double value=0 binaryData=AAAAAAAAAAA="}},
        {"AnimationTransformationKeyValue",
            QStringList {"step type=double value=0 binaryData=AAAAAAAAAAA=",
                "value type=Transformation::Object objectId=*"}
                + prefixed("  ", transformationBody)},
        {"VolumeEnvelope",
            {"defaultValue type=double value=1 binaryData=P/AAAAAAAAA=", "keyValues type=Array size=0"}},
        {"TransformationEnvelope",
            QStringList {"defaultValue type=Transformation::Object objectId=*"} + prefixed("  ", transformationBody)
                + QStringList {"keyValues type=Array size=0"}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
    EXPECT_STREQ(VolumeEnvelope::NameInArchive(), "VolumeEnvelope");
    EXPECT_STREQ(TransformationEnvelope::NameInArchive(), "TransformationEnvelope");
    EXPECT_STREQ(DoubleKey::NameInArchive(), "AnimationDoubleKeyValue");
    EXPECT_STREQ(TransformKey::NameInArchive(), "AnimationTransformationKeyValue");
}

TEST(AnimationRecords, NewItemsStartFromTheTraitDefaults)
{
    EXPECT_EQ(Animation::ValueTypeTrait<double>::s_defaultValue, 1.0);
    Transformation::Object const& identity = Animation::ValueTypeTrait<Transformation::Object>::s_defaultValue;
    EXPECT_TRUE(identity.matrix.toQTransform().isIdentity());
    EXPECT_EQ(identity.opacity, 100);

    EXPECT_EQ(VolumeEnvelope().defaultValue, 1.0);
    TransformationEnvelope const item;
    EXPECT_TRUE(item.defaultValue == identity);
    EXPECT_NE(item.defaultValue.id, identity.id);
    EXPECT_EQ(TransformKey().value.opacity, 100);
    EXPECT_EQ(DoubleKey().value, 0.0);
}

TEST(AnimationRecords, ItemsReadBackWithTheirKeysInOrder)
{
    VolumeEnvelope volume = volumeItem({{0.1, 0.5}, {0.9, 2.0}});
    volume.defaultValue = 0.75;
    TransformationEnvelope move;
    move.defaultValue = transformation(QTransform::fromScale(2, 2), 40);
    move.addKeyValue(TransformKey(0.25, transformation(QTransform::fromTranslate(5, 6), 80)));
    move.addKeyValue(TransformKey(0.5, transformation(QTransform().rotate(30), 10)));

    Serialize::ObjectStorage storage;
    std::unique_ptr<Serialize::ISerializable> volumeRead(ArchiveTest::read(ArchiveTest::write(&volume), storage));
    auto const* volumeBack = dynamic_cast<VolumeEnvelope const*>(volumeRead.get());
    ASSERT_NE(volumeBack, nullptr);
    EXPECT_EQ(volumeBack->defaultValue, 0.75);
    ASSERT_EQ(volumeBack->keyValues.size(), 2u);
    EXPECT_EQ(volumeBack->keyValues[0].step, 0.1);
    EXPECT_EQ(volumeBack->keyValues[0].value, 0.5);
    EXPECT_EQ(volumeBack->keyValues[1].step, 0.9);
    EXPECT_EQ(volumeBack->keyValues[1].value, 2.0);

    std::unique_ptr<Serialize::ISerializable> moveRead(ArchiveTest::read(ArchiveTest::write(&move), storage));
    auto const* moveBack = dynamic_cast<TransformationEnvelope const*>(moveRead.get());
    ASSERT_NE(moveBack, nullptr);
    EXPECT_TRUE(moveBack->defaultValue == move.defaultValue);
    ASSERT_EQ(moveBack->keyValues.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(moveBack->keyValues[i].step, move.keyValues[i].step) << i;
        EXPECT_TRUE(moveBack->keyValues[i].value == move.keyValues[i].value) << i;
        EXPECT_NE(moveBack->keyValues[i].id, move.keyValues[i].id) << i;
    }
}

TEST(AnimationRecords, CopiesTakeNewIdsForTheItemItsKeysAndItsDefault)
{
    TransformationEnvelope item;
    item.addKeyValue(TransformKey(0.5, transformation(QTransform::fromTranslate(1, 2))));
    TransformationEnvelope const copy(item);
    EXPECT_NE(copy.id, item.id);
    EXPECT_NE(copy.defaultValue.id, item.defaultValue.id);
    ASSERT_EQ(copy.keyValues.size(), 1u);
    EXPECT_NE(copy.keyValues[0].id, item.keyValues[0].id);
    EXPECT_TRUE(copy.keyValues[0].value == item.keyValues[0].value);

    TransformationEnvelope target;
    Serialize::ObjectId const targetId = target.id;
    target = std::move(item);
    EXPECT_EQ(target.id, targetId);
    EXPECT_EQ(target.keyValues.size(), 1u);
}

TEST(AnimationRecords, IndexIntervalFindsTheKeysAroundAPosition)
{
    using Index = std::optional<std::size_t>;
    std::optional<std::size_t> const none;
    VolumeEnvelope const item = volumeItem({{0.2, 1}, {0.5, 2}, {0.8, 3}});
    struct
    {
        double x;
        Index left;
        Index right;
    } const cases[] = {
        {0.0, none, 0},
        {0.2 - 1e-14, none, 0}, // below the first key by more than the tolerance
        {0.2 - 1e-16, 0, 1}, // within the tolerance: at the key
        {0.2, 0, 1},
        {0.35, 0, 1},
        {0.5, 1, 2},
        {0.79, 1, 2},
        {0.8, 2, none},
        {1.5, 2, none},
    };
    for (auto const& c : cases) {
        auto const interval = item.indexIntervalOf(c.x);
        EXPECT_EQ(interval.first, c.left) << c.x;
        EXPECT_EQ(interval.second, c.right) << c.x;
    }

    EXPECT_EQ(VolumeEnvelope().indexIntervalOf(0.5), (VolumeEnvelope::IndexInterval {none, none}));
    VolumeEnvelope const single = volumeItem({{0.5, 1}});
    EXPECT_EQ(single.indexIntervalOf(0.5), (VolumeEnvelope::IndexInterval {0, none}));
    EXPECT_EQ(single.indexIntervalOf(0.4), (VolumeEnvelope::IndexInterval {none, 0}));

    auto const keys = item.intervalOf(0.35);
    ASSERT_TRUE(keys.first && keys.second);
    EXPECT_EQ(keys.first->step, 0.2);
    EXPECT_EQ(keys.first->value, 1);
    EXPECT_EQ(keys.second->step, 0.5);
    EXPECT_EQ(keys.second->value, 2);
    EXPECT_NE(keys.first->id, item.keyValues[0].id); // copies
}

TEST(AnimationRecords, AddedKeysKeepStepOrderAndGoBeforeEqualSteps)
{
    VolumeEnvelope item;
    VolumeEnvelope& same = item.addKeyValue(DoubleKey(0.5, 1)).addKeyValue(DoubleKey(0.2, 2));
    EXPECT_EQ(&same, &item);
    item.addKeyValue(DoubleKey(0.9, 3)).addKeyValue(DoubleKey(0.5, 4));
    double const steps[] = {0.2, 0.5, 0.5, 0.9};
    double const values[] = {2, 4, 1, 3};
    ASSERT_EQ(item.keyValues.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(item.keyValues[i].step, steps[i]) << i;
        EXPECT_EQ(item.keyValues[i].value, values[i]) << i;
    }
}

TEST(AnimationRecords, RemovedKeysAndTheNeighboursAKeyWouldHaveWithoutItself)
{
    VolumeEnvelope item = volumeItem({{0.2, 0.5}, {0.5, 0.25}, {0.9, 0.75}});
    item.defaultValue = 0.6;
    struct Row
    {
        std::size_t index;
        std::optional<std::pair<double, double>> previous;
        std::optional<std::pair<double, double>> next;
    };
    Row const rows[] = {
        {0, std::nullopt, std::pair(0.5, 0.25)},
        {1, std::pair(0.2, 0.5), std::pair(0.9, 0.75)},
        {2, std::pair(0.5, 0.25), std::nullopt},
        {3, std::pair(0.0, 0.6), std::pair(1.0, 0.6)}, // past the end: the source's ends at the default
    };
    for (Row const& row : rows) {
        VolumeEnvelope::Interval const around = item.envelopeIntervalOf(row.index);
        ASSERT_EQ(around.first.has_value(), row.previous.has_value()) << row.index;
        ASSERT_EQ(around.second.has_value(), row.next.has_value()) << row.index;
        if (row.previous) {
            EXPECT_EQ(std::pair(around.first->step, around.first->value), *row.previous) << row.index;
        }
        if (row.next) {
            EXPECT_EQ(std::pair(around.second->step, around.second->value), *row.next) << row.index;
        }
    }
    EXPECT_EQ(item.keyValues.size(), 3u) << "asking changes nothing";

    DoubleKey const removed = item.removeKeyValue(1);
    EXPECT_EQ(removed.step, 0.5);
    EXPECT_EQ(removed.value, 0.25);
    ASSERT_EQ(item.keyValues.size(), 2u);
    EXPECT_EQ(item.keyValues[1].step, 0.9);
}

TEST(AnimationRecords, KeyRequestsAreRoutedToTheirEnvelopeUnderItsTypeName)
{
    TransformationEnvelope envelope;
    Animation::KeyValueEditRequest<TransformationEnvelope> const edit(&envelope, 2);
    Animation::ClearRequest<TransformationEnvelope> const clear(&envelope);
    EXPECT_EQ(edit.routingObject(), static_cast<PubSub::Object const*>(&envelope));
    EXPECT_EQ(clear.routingObject(), static_cast<PubSub::Object const*>(&envelope));
    EXPECT_EQ(edit.index, 2u);
    EXPECT_STREQ(edit.objectType(),
        "N9Animation4ItemINS_14ValueTypeTraitIN14Transformation6ObjectEEEN8Envelope26TransformationInterpolatorEEE");
    EXPECT_STREQ(clear.objectType(), edit.objectType());
}

TEST(AnimationRecords, TransformationValueAtUsesTheKeysAroundIt)
{
    TransformationEnvelope item;
    item.defaultValue = transformation(QTransform::fromScale(3, 3), 30);
    Transformation::Object const none = item.valueAt(0.5);
    EXPECT_TRUE(none == item.defaultValue);
    EXPECT_NE(none.id, item.defaultValue.id);

    item.addKeyValue(TransformKey(0.2, transformation(QTransform::fromTranslate(0, 0), 0)));
    item.addKeyValue(TransformKey(0.6, transformation(QTransform::fromTranslate(40, 80), 100)));
    struct
    {
        double x;
        double dx;
        double dy;
        int opacity;
    } const cases[] = {
        {0.0, 0, 0, 0}, // before the first key: its value
        {0.2, 0, 0, 0},
        {0.3, 10, 20, 25},
        {0.4, 20, 40, 50},
        {0.6, 40, 80, 100},
        {0.9, 40, 80, 100}, // after the last key: its value
    };
    for (auto const& c : cases) {
        Transformation::Object const value = item.valueAt(c.x);
        EXPECT_NEAR(value.matrix.m31, c.dx, 1e-9) << c.x;
        EXPECT_NEAR(value.matrix.m32, c.dy, 1e-9) << c.x;
        EXPECT_EQ(value.opacity, c.opacity) << c.x;
    }
}

TEST(AnimationRecords, TransformationInterpolationTurnsTheShorterWayRound)
{
    struct
    {
        double fromAngle;
        double toAngle;
        double u;
        double angle;
    } const cases[] = {
        {350, 10, 0.5, 0}, // through 0, not 180
        {350, 10, 0.25, 355},
        {350, 10, 0.75, 5},
        {10, 350, 0.5, 0},
        {10, 350, 0.25, 5},
        {0, 90, 0.5, 45},
        {90, 0, 0.5, 45},
        {0, 180, 0.5, 270}, // half a turn goes backwards: the turn lies in [-180, 180)
    };
    for (auto const& c : cases) {
        Transformation::Object const value = Envelope::TransformationInterpolator::interpolate(0, 1, c.u,
            transformation(QTransform().rotate(c.fromAngle)), transformation(QTransform().rotate(c.toAngle)));
        double const angle = rotationOf(value.matrix.toQTransform());
        double const difference = std::fmod(angle - c.angle + 540, 360) - 180;
        EXPECT_NEAR(difference, 0, 1e-9) << c.fromAngle << " to " << c.toAngle << " at " << c.u << ": " << angle;
    }
}

TEST(AnimationRecords, TransformationInterpolationOfScaleTranslationAndOpacity)
{
    struct
    {
        int fromOpacity;
        int toOpacity;
        double u;
        int opacity;
    } const opacities[] = {
        {0, 100, 0.5, 50},
        {0, 1, 0.5, 1}, // 0.5 + 0.5, truncated
        {100, 0, 0.25, 75},
        {0, 3, 0.5, 2},
        {10, 10, 0.3, 10},
    };
    for (auto const& c : opacities) {
        Transformation::Object const value = Envelope::TransformationInterpolator::interpolate(
            0, 1, c.u, transformation(QTransform(), c.fromOpacity), transformation(QTransform(), c.toOpacity));
        EXPECT_EQ(value.opacity, c.opacity) << c.fromOpacity << " to " << c.toOpacity << " at " << c.u;
    }

    // Steps other than 0 and 1 are mapped first: x = 0.4 lies halfway between 0.2 and 0.6.
    Transformation::Object const from = transformation(QTransform::fromScale(1, 2) * QTransform::fromTranslate(0, 10));
    Transformation::Object const to = transformation(QTransform::fromScale(3, 4) * QTransform::fromTranslate(20, 30));
    QTransform const half = Envelope::TransformationInterpolator::interpolate(0.2, 0.6, 0.4, from, to)
                                .matrix.toQTransform();
    EXPECT_NEAR(half.m11(), 2, 1e-9);
    EXPECT_NEAR(half.m22(), 3, 1e-9);
    EXPECT_NEAR(half.m12(), 0, 1e-9);
    EXPECT_NEAR(half.m21(), 0, 1e-9);
    EXPECT_NEAR(half.dx(), 10, 1e-9);
    EXPECT_NEAR(half.dy(), 20, 1e-9);
}

TEST(AnimationRecords, AKeyIsRebuiltFromScaleRotationAndTranslationOnly)
{
    QTransform const placed = QTransform::fromScale(2, 3) * QTransform().rotate(30) * QTransform::fromTranslate(4, 5);
    Transformation::Object const key = transformation(placed);
    Transformation::Object const other = transformation(QTransform::fromTranslate(100, 100));
    Transformation::Object const atKey
        = Envelope::TransformationInterpolator::interpolate(0.25, 0.75, 0.25, key, other);
    EXPECT_TRUE(atKey == key);

    // Shear is not kept.
    QTransform const sheared = QTransform().shear(0.5, 0);
    Transformation::Object const atShear
        = Envelope::TransformationInterpolator::interpolate(0, 1, 0, transformation(sheared), other);
    EXPECT_FALSE(atShear == transformation(sheared));
}

TEST(AnimationRecords, TransformationValuesCompareMatricesFuzzilyAndOpacitiesExactly)
{
    QTransform const base(2, 0, 0, 0, 3, 0, 10, 20, 1);
    QTransform const nearly(2 * (1 + 1e-13), 0, 0, 0, 3, 0, 10, 20 * (1 + 1e-13), 1);
    EXPECT_TRUE(transformation(base, 50) == transformation(nearly, 50));
    EXPECT_FALSE(transformation(base, 50) == transformation(nearly, 51));
    EXPECT_FALSE(transformation(base) == transformation(QTransform::fromTranslate(10, 20)));
    EXPECT_TRUE(transformation(base) != transformation(QTransform()));
}

TEST(AnimationRecords, FadeFactors)
{
    struct
    {
        long long fadeIn;
        long long fadeOut;
        long long t;
        long long begin;
        long long end;
        double factor;
    } const cases[] = {
        {1000, 2000, 0, 0, 10000, 0.0},
        {1000, 2000, 500, 0, 10000, 0.5},
        {1000, 2000, 1000, 0, 10000, 1.0},
        {1000, 2000, 8000, 0, 10000, 1.0},
        {1000, 2000, 9000, 0, 10000, 0.5},
        {1000, 2000, 10000, 0, 10000, 0.0},
        {800, 800, 500, 0, 1000, 0.390625}, // the fades overlap and multiply
        {1000, 0, -100, 0, 10000, -0.1}, // not clamped before the span
        {0, 0, 0, 0, 10000, 1.0},
        {0, 0, 5000, 0, 10000, 1.0},
        {0, 0, 10000, 0, 10000, 1.0},
        {500, 500, 5250, 5000, 6000, 0.5}, // the span need not start at 0
    };
    for (auto const& c : cases) {
        Envelope::GainFunction const fade = Envelope::fadeFunction(c.fadeIn, c.fadeOut);
        EXPECT_DOUBLE_EQ(fade(c.t, c.begin, c.end), c.factor)
            << c.fadeIn << "/" << c.fadeOut << " at " << c.t << " of [" << c.begin << ", " << c.end << "]";
    }
}

TEST(AnimationRecords, VolumeEnvelopeMapsTheSpanOntoTheSourceSteps)
{
    VolumeEnvelope const item = volumeItem({{0.25, 0.0}, {0.75, 1.0}});
    long long const length = 10000;
    struct
    {
        long long offset;
        long long span;
        long long t;
        long long begin;
        long long end;
        double gain;
    } const cases[] = {
        // The span is the whole source.
        {0, length, 0, 0, length, 0.0},
        {0, length, 2000, 0, length, 0.0},
        {0, length, 5000, 0, length, 0.5},
        {0, length, 8000, 0, length, 1.0},
        {0, length, length, 0, length, 1.0},
        // The span is the middle half of the source, played at [1000, 6000].
        {length / 4, length / 2, 1000, 1000, 6000, 0.0},
        {length / 4, length / 2, 3500, 1000, 6000, 0.5},
        {length / 4, length / 2, 6000, 1000, 6000, 1.0},
    };
    for (auto const& c : cases) {
        Envelope::GainFunction const gain = Envelope::envelopeFunction(c.offset, length, c.span, &item);
        EXPECT_DOUBLE_EQ(gain(c.t, c.begin, c.end), c.gain) << c.offset << "+" << c.span << " at " << c.t;
    }
}

TEST(AnimationRecords, VolumeEnvelopeWithoutItemOrKeysAndOutsideTheUnitRange)
{
    VolumeEnvelope const* const null = nullptr;
    EXPECT_EQ(Envelope::envelopeFunction(0, 1000, 1000, null)(500, 0, 1000), 1.0);

    VolumeEnvelope empty;
    empty.defaultValue = 0.7;
    EXPECT_EQ(Envelope::envelopeFunction(0, 1000, 1000, &empty)(500, 0, 1000), 0.7);

    VolumeEnvelope const loud = volumeItem({{0.0, -1.0}, {1.0, 3.0}});
    EXPECT_DOUBLE_EQ(Envelope::envelopeFunction(0, 1000, 1000, &loud)(500, 0, 1000), 1.0);
    EXPECT_DOUBLE_EQ(Envelope::envelopeFunction(0, 1000, 1000, &loud)(1000, 0, 1000), 3.0);
}

TEST(AnimationRecords, EnvelopesKeepTheirOwnCopyOfTheItem)
{
    VolumeEnvelope item = volumeItem({{0.0, 0.5}});
    Envelope::GainFunction const gain = Envelope::envelopeFunction(0, 1000, 1000, &item);
    item.keyValues[0].value = 0.1;
    item.addKeyValue(DoubleKey(1.0, 0.1));
    EXPECT_EQ(gain(500, 0, 1000), 0.5);

    TransformationEnvelope move;
    move.addKeyValue(TransformKey(0.0, transformation(QTransform::fromTranslate(1, 2), 50)));
    Envelope::TransformFunction const transform = Envelope::envelopeFunction(0, 1000, 1000, &move);
    move.keyValues.clear();
    Vorlix::Proc::Matrix3x3 matrix;
    double opacity = 0;
    transform(0.5, matrix, opacity);
    EXPECT_EQ(matrix[6], 1);
    EXPECT_EQ(opacity, 0.5);
}

TEST(AnimationRecords, CombinedGainIsTheProductAndThrowsWhenCalledEmpty)
{
    VolumeEnvelope const item = volumeItem({{0.0, 0.5}});
    Envelope::GainFunction const both
        = Envelope::combine(Envelope::fadeFunction(1000, 0), Envelope::envelopeFunction(0, 10000, 10000, &item));
    EXPECT_DOUBLE_EQ(both(500, 0, 10000), 0.25);
    EXPECT_DOUBLE_EQ(both(5000, 0, 10000), 0.5);

    Envelope::GainFunction const broken = Envelope::combine(Envelope::fadeFunction(0, 0), Envelope::GainFunction());
    try {
        broken(0, 0, 1);
        ADD_FAILURE() << "no exception";
    } catch (boost::bad_function_call const& error) {
        EXPECT_STREQ(error.what(), "call to empty boost::function");
    }
    EXPECT_THROW(Envelope::combine(Envelope::GainFunction(), Envelope::fadeFunction(0, 0))(0, 0, 1),
        boost::bad_function_call);
}

TEST(AnimationRecords, TransformationEnvelopeFillsTheMatrixInElementOrder)
{
    TransformationEnvelope const* const null = nullptr;
    Vorlix::Proc::Matrix3x3 matrix(9, 9, 9, 9, 9, 9, 9, 9, 9);
    double opacity = 0;
    Envelope::envelopeFunction(0, 1000, 1000, null)(0.5, matrix, opacity);
    EXPECT_EQ(matrix, Vorlix::Proc::Matrix3x3());
    EXPECT_EQ(opacity, 1.0);

    TransformationEnvelope move;
    move.addKeyValue(TransformKey(0.25, transformation(QTransform(1, 0, 0, 0, 1, 0, 0, 0, 1), 0)));
    move.addKeyValue(TransformKey(0.75, transformation(QTransform(1, 0, 0, 0, 1, 0, 40, 80, 1), 100)));
    // The span is the second half of the source: fraction 0.5 is step 0.75.
    Envelope::TransformFunction const transform = Envelope::envelopeFunction(500, 1000, 500, &move);
    transform(0.5, matrix, opacity);
    double const expected[] = {1, 0, 0, 0, 1, 0, 40, 80, 1};
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_NEAR(matrix[i], expected[i], 1e-9) << i;
    EXPECT_EQ(opacity, 1.0);
    transform(0.0, matrix, opacity); // step 0.5, halfway between the keys
    EXPECT_NEAR(matrix(2, 0), 20, 1e-9);
    EXPECT_NEAR(matrix(2, 1), 40, 1e-9);
    EXPECT_EQ(opacity, 0.5);
}

// Keys at the same step, or spans and sources without length, must never hand NaN or infinity to
// the media pipeline: at coinciding steps the right key's value holds.
TEST(AnimationRecords, CoincidingStepsAndEmptyLengthsGiveFiniteValues)
{
    // Set in place: adding keys would put the later one first.
    VolumeEnvelope twin;
    twin.keyValues.push_back(DoubleKey(0.5, 0.25));
    twin.keyValues.push_back(DoubleKey(0.5, 0.8));
    struct
    {
        long long offset;
        long long length;
        long long span;
        long long t;
        long long begin;
        long long end;
        double gain;
    } const cases[] = {
        {500, 1000, 0, 0, 0, 1000, 0.8}, // x = 0.5 exactly: both keys around it share the step
        {0, 1000, 1000, 500, 0, 1000, 0.8},
        {0, 1000, 1000, 250, 0, 1000, 0.25}, // before both keys: the first one's value
        {0, 0, 0, 5, 0, 10, 0.25}, // no source length: read at the source's start
        {0, 1000, 1000, 7, 7, 7, 0.25}, // an empty span reads at its start
    };
    for (auto const& c : cases) {
        double const gain = Envelope::envelopeFunction(c.offset, c.length, c.span, &twin)(c.t, c.begin, c.end);
        EXPECT_TRUE(std::isfinite(gain)) << c.t;
        EXPECT_EQ(gain, c.gain) << c.offset << "/" << c.length << " at " << c.t;
    }

    // Zero fades outside the span: the factor stays 1 instead of infinite.
    Envelope::GainFunction const noFade = Envelope::fadeFunction(0, 0);
    EXPECT_EQ(noFade(-10, 0, 100), 1.0);
    EXPECT_EQ(noFade(110, 0, 100), 1.0);

    TransformationEnvelope move;
    move.keyValues.push_back(TransformKey(0.5, transformation(QTransform::fromTranslate(1, 1), 20)));
    move.keyValues.push_back(TransformKey(0.5, transformation(QTransform::fromTranslate(7, 9), 60)));
    Transformation::Object const atTwin = move.valueAt(0.5);
    EXPECT_TRUE(atTwin == move.keyValues[1].value);

    Vorlix::Proc::Matrix3x3 matrix;
    double opacity = 0;
    Envelope::envelopeFunction(0, 1000, 1000, &move)(0.5, matrix, opacity);
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_TRUE(std::isfinite(matrix[i])) << i;
    EXPECT_EQ(matrix[6], 7);
    EXPECT_EQ(matrix[7], 9);
    EXPECT_EQ(opacity, 0.6);
    Envelope::envelopeFunction(0, 0, 0, &move)(0.5, matrix, opacity);
    EXPECT_TRUE(std::isfinite(matrix[6]) && std::isfinite(opacity));

    // Steps one ulp apart, with x just below the first inside the tolerance.
    VolumeEnvelope const close = volumeItem({{0.5, 0.25}, {std::nextafter(0.5, 1.0), 0.8}});
    double const value = close.valueAt(0.5 - 1e-16);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(value, 0.25);
}
