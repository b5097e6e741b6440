#include "ArchiveTestRecords.h"
#include "RecordBodies.h"

#include "Serialize/ILogger.h"
#include "Types/ClipInfo.h"
#include "Types/Pen.h"
#include "Types/Rect.h"
#include "Types/Transform.h"

#include <QPen>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

using RecordBodies::create;
using RecordBodies::maskedBodyOf;

namespace {

std::string logOf(Serialize::ISerializable const& record)
{
    std::ostringstream out;
    Serialize::ILogger::hashDump(out, &record);
    return out.str();
}

template <class T> std::unique_ptr<T> roundTrip(T const& record, Serialize::ObjectStorage& storage)
{
    Serialize::ISerializable* back = ArchiveTest::read(ArchiveTest::write(&record), storage);
    auto* typed = dynamic_cast<T*>(back);
    if (!typed)
        delete back;
    return std::unique_ptr<T>(typed);
}

} // namespace

TEST(TypesRecords, RegisteredValueTypesWriteTheirDefaultsInArchiveOrder)
{
    RecordBodies::DefaultBody const cases[] = {
        {"Types::Transform", RecordBodies::identityMatrixLines(0)},
        {"Types::Rect",
            {"top type=double value=0 binaryData=AAAAAAAAAAA=", "left type=double value=0 binaryData=AAAAAAAAAAA=",
                "bottom type=double value=0 binaryData=AAAAAAAAAAA=",
                "right type=double value=0 binaryData=AAAAAAAAAAA="}},
        {"Types::Pen",
            {"color type=uint32_t value=4278190080", "width type=int32_t value=0", "enabled type=bool value=0"}},
        {"Types::ClipInfo", {}},
    };
    for (auto const& c : cases) {
        auto const record = create(c.name);
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(maskedBodyOf(*record), c.body) << c.name;
    }
}

TEST(TypesRecords, TransformConvertsToAndFromQTransform)
{
    EXPECT_TRUE(Types::Transform().toQTransform().isIdentity());

    Types::Transform const moved = Types::Transform::fromQTransform(QTransform::fromTranslate(5, 7));
    EXPECT_EQ(moved.m31, 5);
    EXPECT_EQ(moved.m32, 7);
    EXPECT_EQ(moved.m11, 1);
    EXPECT_EQ(moved.m33, 1);

    // Every element, the projective column included, keeps its place both ways.
    QTransform const full(2, 3, 0.5, 4, 5, 0.25, 6, 7, 8);
    Types::Transform const converted = Types::Transform::fromQTransform(full);
    double const elements[] = {converted.m11, converted.m12, converted.m13, converted.m21, converted.m22,
        converted.m23, converted.m31, converted.m32, converted.m33};
    double const expected[] = {2, 3, 0.5, 4, 5, 0.25, 6, 7, 8};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(elements[i], expected[i]) << i;
    EXPECT_EQ(converted.toQTransform(), full);
}

TEST(TypesRecords, TransformAndRectReadBackIntoTheirPlaces)
{
    Serialize::ObjectStorage storage;
    Types::Transform transform = Types::Transform::fromQTransform(QTransform(2, 3, 0.5, 4, 5, 0.25, 6, 7, 8));
    auto const transformBack = roundTrip(transform, storage);
    ASSERT_NE(transformBack, nullptr);
    EXPECT_EQ(transformBack->toQTransform(), transform.toQTransform());
    EXPECT_NE(transformBack->id, transform.id);

    Types::Rect rect;
    rect.left = 1;
    rect.top = 2;
    rect.right = 3;
    rect.bottom = 4;
    auto const rectBack = roundTrip(rect, storage);
    ASSERT_NE(rectBack, nullptr);
    EXPECT_EQ(rectBack->left, 1);
    EXPECT_EQ(rectBack->top, 2);
    EXPECT_EQ(rectBack->right, 3);
    EXPECT_EQ(rectBack->bottom, 4);
}

TEST(TypesRecords, RectsCompareFuzzily)
{
    struct
    {
        double a;
        double b;
        bool equal;
    } const cases[] = {
        {1.0, 1.0 + 1e-13, true}, // one part in 10^13
        {1000.0, 1000.0 * (1 + 1e-13), true},
        {1e-13, 0.0, true}, // both counted as zero
        {0.001, 0.002, false},
        {1e-11, 0.0, false}, // too large to be zero
        {-1.0, 1.0, false},
    };
    for (auto const& c : cases) {
        for (int edge = 0; edge < 4; ++edge) {
            Types::Rect x, y;
            double* const xs[] = {&x.left, &x.top, &x.right, &x.bottom};
            double* const ys[] = {&y.left, &y.top, &y.right, &y.bottom};
            *xs[edge] = c.a;
            *ys[edge] = c.b;
            EXPECT_EQ(x == y, c.equal) << c.a << " vs " << c.b << " on edge " << edge;
            EXPECT_EQ(x != y, !c.equal);
        }
    }

    // The same rectangle is equal to itself even when NaN makes its copy unequal.
    Types::Rect odd;
    odd.left = std::numeric_limits<double>::quiet_NaN();
    Types::Rect const copy(odd);
    EXPECT_TRUE(odd == odd);
    EXPECT_FALSE(odd == copy);
}

TEST(TypesRecords, PenConvertsToAndFromQPen)
{
    Types::Pen const fromNoBrush = Types::Pen::fromQPen(QPen(QBrush(Qt::NoBrush), 4));
    EXPECT_FALSE(fromNoBrush.enabled);
    EXPECT_EQ(fromNoBrush.width, 4);
    EXPECT_EQ(fromNoBrush.toQPen().brush().style(), Qt::NoBrush);

    Types::Pen const drawn = Types::Pen::fromQPen(QPen(QColor(10, 20, 30, 40), 3));
    EXPECT_TRUE(drawn.enabled);
    EXPECT_EQ(drawn.width, 3);
    EXPECT_EQ(drawn.color, qRgba(10, 20, 30, 40));

    QPen const pen = drawn.toQPen();
    EXPECT_EQ(pen.brush().style(), Qt::SolidPattern);
    EXPECT_EQ(pen.color().rgba(), qRgba(10, 20, 30, 40));
    EXPECT_EQ(pen.width(), 3);
    EXPECT_EQ(pen.style(), Qt::SolidLine);
    EXPECT_EQ(pen.capStyle(), Qt::SquareCap);
    EXPECT_EQ(pen.joinStyle(), Qt::BevelJoin);

    // Black, opaque, nothing drawn.
    EXPECT_EQ(Types::Pen().toQPen().brush().style(), Qt::NoBrush);
    EXPECT_EQ(Types::Pen().color, qRgba(0, 0, 0, 255));
}

TEST(TypesRecords, PenReadsBack)
{
    Types::Pen pen;
    pen.color = 0x80ff0010u;
    pen.width = 7;
    pen.enabled = true;
    Serialize::ObjectStorage storage;
    auto const back = roundTrip(pen, storage);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->color, 0x80ff0010u);
    EXPECT_EQ(back->width, 7);
    EXPECT_TRUE(back->enabled);
}

TEST(TypesRecords, ClipInfoKeepsNothingThroughAnArchiveButLogsItsFields)
{
    Types::ClipInfo info;
    info.type = Timeline::Clip::VideoClip;
    info.trackLevel = 2;
    info.position = Types::ClipInfo::BottomLeft;
    info.pipScale = 0.25;
    EXPECT_TRUE(maskedBodyOf(info).isEmpty());

    Serialize::ObjectStorage storage;
    auto const back = roundTrip(info, storage);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, Timeline::Clip::NoClip);
    EXPECT_EQ(back->trackLevel, 0);
    EXPECT_EQ(back->position, Types::ClipInfo::TopLeft);
    EXPECT_EQ(back->pipScale, 0.0);

    std::string const log = logOf(info);
    EXPECT_NE(log.find("type: 1 trackLevel: 2 position: 4 pipScale: 0.25"), std::string::npos) << log;
}
