#include <chrono>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libSettings/SettingsEffects.h>

#include "CatalogueEffects.h"
#include "EffectReferenceSupport.h"

using namespace EffectReference;
using namespace Vorlix::Proc;

namespace {

using Record = std::shared_ptr<const Settings>;

template <class T> Record record(const std::function<void(T&)>& fill)
{
    T settings;
    fill(settings);
    return Record(settings.Clone());
}

RefPtr<IEffectVideo> effectFor(const Settings& settings)
{
    RefPtr<IEffectVideo> effect = CatalogueEffects::createColourEffect(settings.GetClassId());
    if (effect)
        effect->SetSettings(settings);
    return effect;
}

struct Kind
{
    std::string name;
    Record settings;
};

const double nan = std::numeric_limits<double>::quiet_NaN();
const double inf = std::numeric_limits<double>::infinity();

Record manualEnhance()
{
    return record<SettingsEffectMagicEnhance>([](auto& s) {
        s.SetGamma(1.3);
        s.SetBrightness(20);
        s.SetContrast(30);
        s.SetSaturation(1.4);
        s.hue = 40;
        s.SetTemperature(100);
        s.SetTint(-80);
        s.highlights = 40;
        s.shadows = -30;
    });
}

Record chromaKey(Color color)
{
    return record<SettingsEffectChromakey>([color](auto& s) {
        s.SetParams(80, 0.0, 0.5, 1.0);
        s.color = color;
    });
}

Record fixVertVideo(unsigned width, unsigned height)
{
    return record<SettingsEffectFixVertVideo>(
        [=](auto& s) { s.SetFrameInfo(Vorlix::Conf::FrameInfo(width, height, 1, 1)); });
}

// Every kind of this file with parameters away from its defaults.
std::vector<Kind> kinds()
{
    return {
        {"auto enhance", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetContrastMode(2);
             s.SetSaturationMode(1);
             s.SetWhiteBalance(1);
         })},
        {"auto enhance mild", record<SettingsEffectMagicEnhance>([](auto& s) {
             s.SetContrastMode(1);
             s.SetSaturationMode(2);
         })},
        {"manual enhance", manualEnhance()},
        {"chroma key", record<SettingsEffectChromakey>([](auto& s) {
             s.SetParams(60, 0.2, 0.3, 0.8);
             s.color = Color {20, 200, 40, 255};
         })},
        {"colour select", record<SettingsEffectColorSelect>([](auto& s) {
             s.SetParams(50, 0.1, 0.4, 0.1);
             s.color = Color {230, 30, 40, 255};
         })},
        {"colour burn", record<SettingsEffectColorMixBurn>([](auto& s) { s.SetStrength(0.6); })},
        {"retro vintage", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(0); })},
        {"retro seventies", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(1); })},
        {"retro grey", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(2); })},
        {"retro sepia", record<SettingsEffectRetroColors>([](auto& s) { s.SetType(3); })},
        {"invert", record<SettingsEffectInvert>([](auto&) {})},
        {"posterize", record<SettingsEffectPosterize>([](auto& s) { s.SetColorsNumber(5); })},
        {"posterize green", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(3);
             s.channel = 1;
         })},
        {"posterize grey", record<SettingsEffectPosterize>([](auto& s) {
             s.SetColorsNumber(4);
             s.grey = true;
         })},
        {"opacity", record<SettingsEffectOpacity>([](auto& s) { s.SetOpacity(0.4); })},
        {"vertical video", fixVertVideo(1080, 1920)},
    };
}

// Opaque colours with gradients, edges and a few pure colours.
Bgra colourful(int x, int y)
{
    const int r = (x * 7 + y * 3) % 256;
    const int g = (x * 2 + 40) % 256;
    const int b = ((x / 8 + y / 8) % 2) ? 220 : (y * 5) % 256;
    return {static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(r), 255};
}

std::uint8_t premultiplied(int value, int alpha)
{
    return static_cast<std::uint8_t>((value * alpha + 127) / 255);
}

bool sameFrames(const IDataVideo& a, const IDataVideo& b)
{
    return compare(a, b).most == 0;
}

} // namespace

// The references below compare pictures: that only means something when the media layer's decoding
// and the tool's conversion to BGRA agree on the untouched clip.
TEST(CatalogueColourEffectsTest, DecodedClipAgreesWithTheToolsBgraConversion)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString path = clip();
    ASSERT_FALSE(path.isEmpty());
    for (int index : {0, 5, clipFrames - 1}) {
        const RefPtr<IDataVideo> ours = decodedFrame(path, index);
        const RefPtr<IDataVideo> theirs = toolFrame(path, index, "");
        ASSERT_TRUE(ours && theirs);
        EXPECT_EQ(ours->GetTimeStamp(), index * 1000000LL / clipRate);
        const Difference difference = compare(*ours, *theirs);
        EXPECT_LE(difference.most, 2) << "frame " << index << ": " << difference.describe();
    }
}

TEST(CatalogueColourEffectsTest, ChainKindsEqualTheToolRunningTheirChainOnTheClip)
{
    if (!toolAvailable())
        GTEST_SKIP() << "no ffmpeg tool";
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        RefPtr<IEffectVideo> effect = effectFor(*kind.settings);
        ASSERT_TRUE(effect);
        if (!dynamic_cast<ChainEffect*>(effect.get()))
            continue;
        const Difference difference = againstTool(*effect, 7);
        EXPECT_LE(difference.most, 2) << chainOf(*effect, clipWidth, clipHeight) << ": " << difference.describe();
    }
}
