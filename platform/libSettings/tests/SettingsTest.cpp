#include <stdexcept>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include <libSettings/ExportResize.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>

using namespace Vorlix::Proc;

TEST(SettingsTest, ComparisonsByValueAndClass)
{
    EXPECT_TRUE(SettingsEffectFlip(true, false).IsEqualTo(SettingsEffectFlip(true, false)));
    EXPECT_FALSE(SettingsEffectFlip(true, false).IsEqualTo(SettingsEffectFlip(true, true)));
    EXPECT_THROW(SettingsEffectFlip().IsEqualTo(SettingsEffectTranspose()), std::bad_cast);
    EXPECT_THROW(SettingsEffectTranspose().IsEqualTo(SettingsEffectFlip()), std::bad_cast);

    SettingsEffectTranspose turned;
    turned.AddAngle90();
    SettingsEffectTranspose back;
    back.SubAngle90();
    EXPECT_FALSE(turned.IsEqualTo(back));
    back.AddAngle90();
    back.AddAngle90();
    EXPECT_TRUE(turned.IsEqualTo(back));
}

TEST(SettingsTest, TransposeAngleStaysInOneTurn)
{
    SettingsEffectTranspose transpose;
    EXPECT_EQ(transpose.GetAngle(), 0);
    transpose.AddAngle90();
    transpose.AddAngle90();
    EXPECT_EQ(transpose.GetAngle(), 180);
    transpose.AddAngle90();
    transpose.AddAngle90();
    EXPECT_EQ(transpose.GetAngle(), 0);
    transpose.SubAngle90();
    EXPECT_EQ(transpose.GetAngle(), 270);
}

TEST(SettingsTest, BaseComparisonIsNotImplemented)
{
    const SettingsFrameDownloader downloader(0);
    const SettingsStreamOneFrame oneFrame(1);
    const SettingsAudioGenerator generator;
    for (const Settings* record : {static_cast<const Settings*>(&downloader), static_cast<const Settings*>(&oneFrame),
             static_cast<const Settings*>(&generator)}) {
        try {
            record->IsEqualTo(*record);
            ADD_FAILURE() << "no failure for " << record->GetClassId();
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()),
                "Not implemented comparison for settings CLASS_ID=" + std::to_string(record->GetClassId()));
        }
    }
}

TEST(SettingsTest, ClonesKeepClassAndValues)
{
    const SettingsResizer resizer(110, 110, 1, 1, 2, 4, 9);
    std::unique_ptr<Settings> copy = resizer.Clone();
    EXPECT_EQ(copy->GetClassId(), SettingsResizer::CLASS_ID);
    EXPECT_TRUE(copy->IsEqualTo(resizer));
    EXPECT_EQ(IResize::CLASS_ID, SettingsResizer::CLASS_ID);

    const SettingsFilterFrameRate rate(60, 2);
    EXPECT_EQ(rate.numerator, 30);
    EXPECT_EQ(rate.denominator, 1);
    EXPECT_TRUE(SettingsFilterFrameRate(30000, 1001).IsEqualTo(*SettingsFilterFrameRate(60000, 2002).Clone()));
}

// Records that differ in any one value are not equal: a changed margin, motion file or stabilizer
// value must reach the filter that compares its settings before it rebuilds.
TEST(SettingsTest, ResizerStabilizerAndConverterCompareEveryValue)
{
    const SettingsResizer margins("ffmpeg", 0, 1, 0, 1, 0);
    EXPECT_TRUE(margins.IsEqualTo(SettingsResizer("ffmpeg", 0, 1, 0, 1, 0)));
    EXPECT_EQ(margins.method, SettingsResizer::SourceSize);
    for (const SettingsResizer& other :
        {SettingsResizer("ffmpeg", 1, 1, 0, 1, 0), SettingsResizer("ffmpeg", 0, 0, 0, 1, 0),
            SettingsResizer("ffmpeg", 0, 1, 1, 1, 0), SettingsResizer("ffmpeg", 0, 1, 0, 0, 0),
            SettingsResizer("default", 0, 1, 0, 1, 0), SettingsResizer("ffmpeg", 0, 1, 0, 1, 4)})
        EXPECT_FALSE(margins.IsEqualTo(other));
    // The older form has no margins.
    EXPECT_FALSE(SettingsResizer(0, 0, 1, 1, SettingsResizer::SourceSize, 0, 0).HasMargins());
    EXPECT_TRUE(margins.HasMargins());

    const SettingsEffectStabilizer base(true, true, "m.trf", 5, 15, 15, 6, 0, 25, 1, 1, 1, 2);
    EXPECT_TRUE(base.IsEqualTo(*base.Clone()));
    const SettingsEffectStabilizer changed[] = {
        {false, true, "m.trf", 5, 15, 15, 6, 0, 25, 1, 1, 1, 2},
        {true, false, "m.trf", 5, 15, 15, 6, 0, 25, 1, 1, 1, 2},
        {true, true, "n.trf", 5, 15, 15, 6, 0, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 4, 15, 15, 6, 0, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 14, 15, 6, 0, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 14, 6, 0, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 5, 0, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 1, 25, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 0, 24, 1, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 0, 25, 0, 1, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 0, 25, 1, 2, 1, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 0, 25, 1, 1, 0, 2},
        {true, true, "m.trf", 5, 15, 15, 6, 0, 25, 1, 1, 1, 3},
    };
    for (const SettingsEffectStabilizer& other : changed)
        EXPECT_FALSE(base.IsEqualTo(other));

    EXPECT_TRUE(SettingsColorspaceConverter(0, true).IsEqualTo(SettingsColorspaceConverter({0}, true, 0)));
    EXPECT_FALSE(SettingsColorspaceConverter(0, true).IsEqualTo(SettingsColorspaceConverter({0, 4}, true)));
    EXPECT_FALSE(SettingsColorspaceConverter(0, true).IsEqualTo(SettingsColorspaceConverter(0, false)));
    EXPECT_FALSE(SettingsColorspaceConverter(0, true).IsEqualTo(SettingsColorspaceConverter(0, true, 0x00FF00)));
    EXPECT_THROW(SettingsColorspaceConverter().IsEqualTo(SettingsEffectStabilizer()), std::bad_cast);
}

namespace {

struct FitCase
{
    Vorlix::Proc::SettingsResizer resizer;
    Vorlix::Conf::FrameInfo source;
    Vorlix::Conf::FrameInfo expected;
};

TEST(GetFittedFrameSize, FitsTheShownPictureInsideTheBoxWithItsProportions)
{
    using Vorlix::Conf::FrameInfo;
    using Vorlix::Proc::SettingsResizer;
    SettingsResizer const box(800, 600, 1, 1, SettingsResizer::SourceSize, 4, 0);
    FitCase const cases[] = {
        {box, FrameInfo(1920, 1080), FrameInfo(800, 450)},
        {box, FrameInfo(1440, 1080), FrameInfo(800, 600)},
        {box, FrameInfo(1080, 1920), FrameInfo(338, 600)},
        {box, FrameInfo(720, 576, 16, 15), FrameInfo(768, 576)}, // shown 768 x 576, square samples
        {box, FrameInfo(1920, 1080, 4, 3), FrameInfo(800, 338)},
        {box, FrameInfo(640, 360), FrameInfo(640, 360)}, // never enlarged
        {box, FrameInfo(1281, 721), FrameInfo(800, 450)},
        {SettingsResizer(0, 0, 1, 1, SettingsResizer::SourceSize, 4, 0), FrameInfo(721, 577, 16, 15),
            FrameInfo(720, 576, 16, 15)},
    };
    for (FitCase const& c : cases) {
        FrameInfo const got = Vorlix::Proc::GetFittedFrameSize(c.resizer, c.source);
        EXPECT_EQ(got.width, c.expected.width) << c.source.width << "x" << c.source.height;
        EXPECT_EQ(got.height, c.expected.height) << c.source.width << "x" << c.source.height;
        EXPECT_EQ(got.aspectX, c.expected.aspectX);
        EXPECT_EQ(got.aspectY, c.expected.aspectY);
    }
    // Export's own answer for the same resizer stays the source size.
    FrameInfo const kept = Vorlix::Proc::GetOutputFrameSize(box, FrameInfo(1920, 1080));
    EXPECT_EQ(kept.width, 1920u);
    EXPECT_EQ(kept.height, 1080u);
}

} // namespace
