#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include <libSettings/SettingsPictureEffects.h>

using namespace Vorlix::Proc;

namespace {

ImageHandle picture(int w, int h)
{
    const std::size_t size = static_cast<std::size_t>(w) * h * 4;
    return std::make_shared<BufferImageHandler>(w, h, std::unique_ptr<std::uint8_t[]>(new std::uint8_t[size]()), size);
}

} // namespace

TEST(SettingsPictureEffectsTest, PictureHandlesDescribeOnePremultipliedFormat)
{
    const ImageHandle readable = picture(5, 3);
    EXPECT_TRUE(readable->IsValid());
    EXPECT_EQ(readable->GetWidth(), 5);
    EXPECT_EQ(readable->GetHeight(), 3);
    EXPECT_EQ(readable->GetStride(), 20);
    EXPECT_EQ(readable->GetPixelFormat(), ImageHandler::PixelFormat::Bgra32Premultiplied);

    // What a picture that cannot be read gives, and buffers too short for their size.
    const std::vector<std::shared_ptr<ImageHandler>> empty {std::make_shared<BufferImageHandler>(),
        std::make_shared<BufferImageHandler>(4, 4, std::unique_ptr<std::uint8_t[]>(new std::uint8_t[63]), 63),
        std::make_shared<BufferImageHandler>(0, 4, std::unique_ptr<std::uint8_t[]>(new std::uint8_t[64]), 64),
        std::make_shared<BufferImageHandler>(4, 4, nullptr, 64)};
    for (const auto& handler : empty) {
        EXPECT_FALSE(handler->IsValid());
        EXPECT_EQ(handler->GetWidth(), 0);
        EXPECT_EQ(handler->GetHeight(), 0);
        EXPECT_EQ(handler->GetPixels(), nullptr);
    }
}

TEST(SettingsPictureEffectsTest, ClonesShareThePictureAndKeepItAlive)
{
    SettingsEffectFlyingObjects flying;
    flying.SetImage(picture(8, 8));
    flying.SetFrameInfo(Vorlix::Conf::FrameInfo(1920, 1080, 4, 3));
    flying.SetObjectsCount(50);
    flying.sizeSpread = 80;
    const ImageHandler* shared = flying.GetImage().get();
    std::unique_ptr<Settings> copy = flying.Clone();
    flying.SetImage(nullptr);
    const auto& cloned = dynamic_cast<const SettingsEffectFlyingObjects&>(*copy);
    EXPECT_EQ(cloned.GetImage().get(), shared);
    EXPECT_TRUE(cloned.GetImage()->IsValid());
    EXPECT_EQ(cloned.frameInfo, Vorlix::Conf::FrameInfo(1920, 1080, 4, 3));
    EXPECT_EQ(cloned.count, 50);
    EXPECT_EQ(cloned.sizeSpread, 80);

    SettingsEffectBokehBlur bokeh;
    bokeh.SetImage(picture(4, 4));
    bokeh.SetParams(0.045, 5.0, 0.575);
    const std::unique_ptr<Settings> bokehCopy = bokeh.Clone();
    const auto& b = dynamic_cast<const SettingsEffectBokehBlur&>(*bokehCopy);
    EXPECT_EQ(b.GetImage(), bokeh.GetImage());
    EXPECT_EQ(bokeh.GetImage().use_count(), 2);
    EXPECT_DOUBLE_EQ(b.size, 0.045);
    EXPECT_DOUBLE_EQ(b.gain, 5.0);
    EXPECT_DOUBLE_EQ(b.threshold, 0.575);
}

TEST(SettingsPictureEffectsTest, ComparingRecordsComparesEveryParameter)
{
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<Settings>(int change)> make; // change 0: the base record
        int changes;
    };
    const Case cases[] = {
        {"pop art",
            [](int change) {
                auto s = std::make_unique<SettingsEffectPopArt>();
                s->SetParams(2, 15, 0.7, 0.96, 0.1, 0.1875);
                switch (change) {
                case 1:
                    s->columns = 3;
                    break;
                case 2:
                    s->rows = 3;
                    break;
                case 3:
                    s->levels = 14;
                    break;
                case 4:
                    s->strength = 0.71;
                    break;
                case 5:
                    s->hue = 0.95;
                    break;
                case 6:
                    s->lift = 0.2;
                    break;
                case 7:
                    s->hueStep = 0.19;
                    break;
                case 8:
                    s->mirrored = true;
                    break;
                case 9:
                    s->hueShift = 1;
                    break;
                }
                return s;
            },
            9},
        {"light leaks",
            [](int change) {
                auto s = std::make_unique<SettingsEffectLightLeaks>();
                s->SetVariant(change ? 6 : 5);
                return s;
            },
            1},
        {"colour filter",
            [](int change) {
                auto s = std::make_unique<SettingsEffectColorFilter>();
                s->SetPreset(change ? 13 : 12);
                return s;
            },
            1},
        {"vignette",
            [](int change) {
                auto s = std::make_unique<SettingsEffectVignetteFilter>();
                s->blend = 4;
                s->shape = 1;
                s->curve = 1;
                s->color = Color {0, 0, 0, 100};
                s->SetParams(0.5, 0.5, 0.5, 0.6);
                switch (change) {
                case 1:
                    s->blend = 5;
                    break;
                case 2:
                    s->shape = 0;
                    break;
                case 3:
                    s->curve = 0;
                    break;
                case 4:
                    s->color.red = 1;
                    break;
                case 5:
                    s->color.green = 1;
                    break;
                case 6:
                    s->color.blue = 1;
                    break;
                case 7:
                    s->color.alpha = 101;
                    break;
                case 8:
                    s->centerX = 0.4;
                    break;
                case 9:
                    s->centerY = 0.4;
                    break;
                case 10:
                    s->radius = 0.45;
                    break;
                case 11:
                    s->softness = 0.65;
                    break;
                }
                return s;
            },
            11},
    };
    const SettingsEffectLensFlare foreign;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Settings> base = c.make(0);
        EXPECT_TRUE(base->IsEqualTo(*c.make(0)));
        EXPECT_TRUE(base->IsEqualTo(*base->Clone()));
        for (int change = 1; change <= c.changes; ++change)
            EXPECT_FALSE(base->IsEqualTo(*c.make(change))) << "change " << change;
        EXPECT_THROW(base->IsEqualTo(foreign), std::bad_cast);
    }
}

TEST(SettingsPictureEffectsTest, RecordsWithoutAComparisonSaySo)
{
    const std::vector<std::shared_ptr<Settings>> records {std::make_shared<SettingsEffectFlyingObjects>(),
        std::make_shared<SettingsEffectBokehBlur>(), std::make_shared<SettingsEffectSubFrame>(),
        std::make_shared<SettingsEffectLensFlare>()};
    for (const auto& record : records) {
        try {
            record->IsEqualTo(*record);
            ADD_FAILURE() << "class " << record->GetClassId() << " compared";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()),
                "Not implemented comparison for settings CLASS_ID=" + std::to_string(record->GetClassId()));
        }
    }
}

TEST(SettingsPictureEffectsTest, RecordsStartAsTheirKindsDefaults)
{
    const SettingsEffectBokehBlur bokeh;
    EXPECT_DOUBLE_EQ(bokeh.size, 0.05);
    EXPECT_DOUBLE_EQ(bokeh.gain, 5.0);
    EXPECT_DOUBLE_EQ(bokeh.threshold, 0.75);
    EXPECT_EQ(bokeh.GetImage(), nullptr);
    const SettingsEffectPopArt pop;
    EXPECT_EQ(
        std::vector<double>({pop.strength, pop.hue, pop.lift, pop.hueStep}), std::vector<double>({0.7, 0.1, 0.3, 0.5}));
    EXPECT_EQ(std::vector<int>({pop.levels, pop.columns, pop.rows, pop.mirrored, pop.hueShift}),
        std::vector<int>({4, 2, 2, 0, 0}));
    const SettingsEffectSubFrame sub;
    EXPECT_EQ(sub.source, (RelativeRect {0, 0, 1, 1}));
    EXPECT_EQ(sub.target, (RelativeRect {0, 0, 1, 1}));
    const SettingsEffectVignetteFilter vignette;
    EXPECT_EQ(std::vector<int>({vignette.blend, vignette.shape, vignette.curve, vignette.color.red,
                  vignette.color.green, vignette.color.blue, vignette.color.alpha}),
        std::vector<int>({0, 0, 0, 0, 0, 0, 255}));
    EXPECT_EQ(std::vector<double>({vignette.centerX, vignette.centerY, vignette.radius, vignette.softness}),
        std::vector<double>({0.5, 0.5, 0.4, 0.5}));
}
