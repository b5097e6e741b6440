#include <stdexcept>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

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
