#include "effects/AudioRecords.h"
#include "effects/Registrator.h"
#include "effects/VideoRecords.h"

#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "PubSub/Subscriber.h"
#include "Types/Image.h"
#include "Types/PictureShelf.h"

#include <glog/logging.h>
#include <testsupport/LogLines.h>

#include <gtest/gtest.h>

#include <QImage>

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using Container = EditorCollection::Container<Effect::Object>;
using Categories = std::set<std::string>;
using Names = std::vector<std::string>;

// What the collection browsers and the audio-effects panel do before the catalogue registers:
// create the collection.
class Browser : public EditorCollection::View<Effect::Object>
{
public:
    explicit Browser(std::string const& collectionId)
    {
        container = new Container;
        container->collectionId = collectionId;
        doAdd(container, false);
    }
    // The controller then deletes the registered items and previews.
    ~Browser() override { doRemove(container); }

    Container* container;
};

// Every registration message about effects, in the order they were sent.
class Traffic : public PubSub::Subscriber<EditorCollection::RegisterItemRequest<Effect::Object>,
                    EditorCollection::RegisterCategoriesRequest<Effect::Object>>
{
public:
    Traffic()
        : PubSub::Agent("EffectRegistrationTraffic")
    {
        subscribeAll(typeid(Effect::Object).name());
    }
    ~Traffic() override { unsubscribeAll(typeid(Effect::Object).name()); }

    void notify(EditorCollection::RegisterItemRequest<Effect::Object> const& request) override
    {
        messages.push_back("item " + request.collectionId + " " + request.object->tag);
    }
    void notify(EditorCollection::RegisterCategoriesRequest<Effect::Object> const& request) override
    {
        messages.push_back("categories " + request.collectionId);
    }

    Names messages;
};

class EffectCatalogue : public ::testing::Test
{
protected:
    static Names tags(Container const& container)
    {
        Names result;
        for (Effect::Object const* item : container.items)
            result.push_back(item->tag);
        return result;
    }

    static Effect::Object const* item(Container const& container, std::string const& tag)
    {
        for (Effect::Object const* item : container.items) {
            if (item->tag == tag)
                return item;
        }
        return nullptr;
    }

    EditorCollection::Controller<Effect::Object> controller;
    Browser video {EditorCollection::CollectionID::EFFECTS_VIDEO};
    Browser audio {EditorCollection::CollectionID::EFFECTS_AUDIO};
};

} // namespace

TEST_F(EffectCatalogue, ShippedListsPublishTwentySixVideoPresetsInTableOrderSixOfThemFeatured)
{
    Effect::Registrator registrator;
    registrator.registerVideoEffects();

    struct Expected
    {
        char const* tag;
        char const* archiveName;
        uint32_t id;
        Categories categories;
    };
    Expected const expected[] = {
        {"SharpenHigh", "Effect::Sharpen", 2, {"category_adjust", "category_featured"}},
        {"RetroArtefactsLow", "Effect::RetroArtefacts", 3, {"category_retro_movie", "category_featured"}},
        {"RetroArtefactsHigh", "Effect::RetroArtefacts", 3, {"category_retro_movie", "category_featured"}},
        {"RetroColorsRetro", "Effect::RetroColors", 4, {"category_retro_movie"}},
        {"RetroColorsS70", "Effect::RetroColors", 4, {"category_retro_movie"}},
        {"RetroColorsGrayscale", "Effect::RetroColors", 4, {"category_retro_movie", "category_featured"}},
        {"FlipHorizontal", "Effect::Flip", 5, {"category_adjust"}},
        {"FlipVertical", "Effect::Flip", 5, {"category_adjust"}},
        {"FlipBoth", "Effect::Flip", 5, {"category_adjust"}},
        {"CameraShake", "Effect::CameraShake", 8, {"category_artistic"}},
        {"VHS", "Effect::VHS", 20, {"category_retro_movie"}},
        {"LightLeaks1", "Effect::LightLeaks", 46, {"category_light_leaks"}},
        {"LightLeaks6", "Effect::LightLeaks", 46, {"category_light_leaks"}},
        {"LightLeaks16", "Effect::LightLeaks", 46, {"category_light_leaks"}},
        {"ColorFilter_06", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_08", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_13", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_15", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_19", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_29", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_31", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_32", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorFilter_34", "Effect::ColorFilter", 59, {"category_color_filters"}},
        {"ColorBrushSketch", "Effect::ColorBrush", 37, {"category_artistic", "category_featured"}},
        {"ColorMixBurn", "Effect::ColorMixBurn", 39, {"category_artistic"}},
        {"FixVertVideo", "Effect::FixVertVideo", 60, {"category_adjust", "category_featured"}},
    };
    Container const& effects = *video.container;
    EXPECT_EQ(effects.categories,
        (std::deque<std::string> {"category_featured", "category_adjust", "category_artistic", "category_color_filters",
            "category_light_leaks", "category_retro_movie"}));
    EXPECT_EQ(effects.defaultCategory, "category_featured");
    ASSERT_EQ(effects.items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        Effect::Object const* item = effects.items[i];
        SCOPED_TRACE(expected[i].tag);
        EXPECT_EQ(item->tag, expected[i].tag);
        EXPECT_EQ(item->description, std::string("Desc ") + expected[i].tag);
        EXPECT_EQ(item->GetNameInArchive(), expected[i].archiveName);
        EXPECT_EQ(item->id, expected[i].id);
        EXPECT_EQ(item->uniqueId, expected[i].id);
        EXPECT_EQ(item->type(), Effect::Video);
        EXPECT_EQ(effects.item2categories.at(item), expected[i].categories);
        EXPECT_EQ(effects.item2status.at(item), 22);
        // Looked up under the preset's name; no picture ships with the catalogue itself.
        Types::Image const* preview = effects.item2preview.at(item);
        ASSERT_NE(preview, nullptr);
        QByteArray const shipped = Types::PictureShelf(QStringLiteral(":/effects/")).file(QString::fromUtf8(expected[i].tag));
        EXPECT_EQ(preview->size(), QImage::fromData(shipped).size());
    }
    EXPECT_TRUE(audio.container->items.empty());
}

TEST_F(EffectCatalogue, AudioPresetsAreNineInOrderWithoutCategoriesOrFavouriteButton)
{
    Effect::Registrator registrator;
    registrator.registerAudioEffects();

    using Check = std::function<void(Effect::Object const&)>;
    struct Expected
    {
        char const* tag;
        char const* archiveName;
        uint32_t id;
        Check parameters;
    };
    Expected const expected[] = {
        {"Radio", "Effect::AudioRadio", 52,
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AudioRadio const&>(o);
                EXPECT_EQ(r.gainUp, 20);
                EXPECT_EQ(r.gainDown, 50);
                EXPECT_EQ(r.lBound, 200);
                EXPECT_EQ(r.rBound, 8000);
                EXPECT_EQ(r.crackleP, 8);
                EXPECT_DOUBLE_EQ(r.noise, 0.05);
            }},
        {"Echo", "Effect::AudioEcho", 48,
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AudioEcho const&>(o);
                EXPECT_DOUBLE_EQ(r.gainIn, 1.0);
                EXPECT_DOUBLE_EQ(r.gainOut, 1.0);
                ASSERT_EQ(r.echos.size(), 2u);
                EXPECT_EQ(r.echos[0].delay, 300);
                EXPECT_DOUBLE_EQ(r.echos[0].decay, 0.5);
                EXPECT_EQ(r.echos[1].delay, 600);
                EXPECT_DOUBLE_EQ(r.echos[1].decay, 0.2);
            }},
        {"Muffle", "Effect::AudioMuffle", 50,
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AudioMuffle const&>(o);
                EXPECT_EQ(r.gainUp, 10);
                EXPECT_EQ(r.gainDown, 50);
                EXPECT_EQ(r.mean, 500);
                EXPECT_DOUBLE_EQ(r.dispersion, 3.0);
            }},
        {"Phone", "Effect::AudioPhone", 51,
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AudioPhone const&>(o);
                EXPECT_EQ(r.gainUp, 20);
                EXPECT_EQ(r.gainDown, 50);
                EXPECT_EQ(r.lBound, 200);
                EXPECT_EQ(r.rBound, 8000);
            }},
        // The higher the voice, the smaller the factor.
        {"PitchVeryHigh", "Effect::AudioPitch", 53,
            [](Effect::Object const& o) { EXPECT_DOUBLE_EQ(dynamic_cast<Effect::AudioPitch const&>(o).pitch, 0.67); }},
        {"PitchHigh", "Effect::AudioPitch", 53,
            [](Effect::Object const& o) { EXPECT_DOUBLE_EQ(dynamic_cast<Effect::AudioPitch const&>(o).pitch, 0.8); }},
        {"PitchLow", "Effect::AudioPitch", 53,
            [](Effect::Object const& o) { EXPECT_DOUBLE_EQ(dynamic_cast<Effect::AudioPitch const&>(o).pitch, 1.25); }},
        {"PitchVeryLow", "Effect::AudioPitch", 53,
            [](Effect::Object const& o) { EXPECT_DOUBLE_EQ(dynamic_cast<Effect::AudioPitch const&>(o).pitch, 1.5); }},
        {"Robot", "Effect::AudioRobot", 54,
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AudioRobot const&>(o);
                EXPECT_DOUBLE_EQ(r.level, 1.0);
                EXPECT_DOUBLE_EQ(r.pitch, 1.1);
            }},
    };
    Container const& effects = *audio.container;
    EXPECT_TRUE(effects.categories.empty());
    EXPECT_EQ(effects.defaultCategory, "");
    ASSERT_EQ(effects.items.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        Effect::Object const* item = effects.items[i];
        SCOPED_TRACE(expected[i].tag);
        EXPECT_EQ(item->tag, expected[i].tag);
        EXPECT_EQ(item->description, std::string("Desc ") + expected[i].tag);
        EXPECT_EQ(item->GetNameInArchive(), expected[i].archiveName);
        EXPECT_EQ(item->id, expected[i].id);
        EXPECT_EQ(item->uniqueId, 32772u);
        EXPECT_EQ(item->type(), Effect::Audio);
        EXPECT_TRUE(effects.item2categories.at(item).empty());
        EXPECT_EQ(effects.item2status.at(item), 6);
        ASSERT_NE(effects.item2preview.at(item), nullptr);
        expected[i].parameters(*item);
    }
    EXPECT_TRUE(video.container->items.empty());
}

TEST_F(EffectCatalogue, EachCollectionGetsItsCategoriesBeforeAnyOfItsItems)
{
    Traffic const traffic;
    Effect::Registrator registrator;
    registrator.registerVideoEffects();
    registrator.registerAudioEffects();

    std::string const videoCategories = "categories " + EditorCollection::CollectionID::EFFECTS_VIDEO;
    std::string const audioCategories = "categories " + EditorCollection::CollectionID::EFFECTS_AUDIO;
    Names const& sent = traffic.messages;
    ASSERT_EQ(sent.size(), 1u + 26u + 1u + 9u);
    EXPECT_EQ(sent[0], videoCategories);
    EXPECT_EQ(sent[1], "item Effects SharpenHigh");
    EXPECT_EQ(sent[26], "item Effects FixVertVideo");
    EXPECT_EQ(sent[27], audioCategories);
    EXPECT_EQ(sent[28], "item EffectsAudio Radio");
    EXPECT_EQ(sent[36], "item EffectsAudio Robot");
}

TEST_F(EffectCatalogue, WithoutListsEveryVideoRowIsPublishedUnderItsNameWithItsOwnParameters)
{
    Effect::Registrator registrator;
    registrator.registerVideoEffects({}, {});

    Container const& effects = *video.container;
    Names const names = tags(effects);
    ASSERT_EQ(names.size(), 165u);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 165u) << "preset names repeat";
    for (Effect::Object const* each : effects.items) {
        EXPECT_EQ(effects.item2categories.at(each).size(), 1u) << each->tag;
        EXPECT_EQ(effects.item2categories.at(each).count("category_featured"), 0u) << each->tag;
        EXPECT_EQ(effects.item2status.at(each), 22) << each->tag;
    }

    using Check = std::function<void(Effect::Object const&)>;
    struct Case
    {
        char const* tag;
        size_t row; // from 1, in the order of publication
        char const* archiveName;
        char const* description;
        char const* category;
        Check parameters;
    };
    Case const cases[] = {
        // The kind tag gives way to the preset name.
        {"RetroColorsGrayscale", 7, "Effect::RetroColors", "Desc RetroColorsGrayscale", "category_retro_movie",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::RetroColors const&>(o).type, 2); }},
        {"RetroArtefactsLow", 3, "Effect::RetroArtefacts", "Desc RetroArtefactsLow", "category_retro_movie",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::RetroArtefacts const&>(o);
                EXPECT_FALSE(r.shake);
                EXPECT_FALSE(r.vignetting);
                EXPECT_EQ(r.grain, 3u);
                EXPECT_EQ(r.scratches, 5u);
                EXPECT_EQ(r.rollerTrack, 30u);
            }},
        {"RetroArtefactsHigh", 4, "Effect::RetroArtefacts", "Desc RetroArtefactsHigh", "category_retro_movie",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::RetroArtefacts const&>(o);
                EXPECT_TRUE(r.shake);
                EXPECT_TRUE(r.vignetting);
            }},
        // The names say which way the picture is mirrored, not which flag is set.
        {"MirrorHorizontal", 12, "Effect::Mirror", "Desc MirrorHorizontal", "category_adjust",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::Mirror const&>(o);
                EXPECT_EQ(r.vertical, 1);
                EXPECT_EQ(r.horizontal, 0);
            }},
        {"MirrorKaledoscope", 13, "Effect::Mirror", "Desc MirrorKaledoscope", "category_adjust",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::Mirror const&>(o);
                EXPECT_EQ(r.vertical, 1);
                EXPECT_EQ(r.horizontal, 1);
            }},
        {"MirrorVertical", 14, "Effect::Mirror", "Desc MirrorVertical", "category_adjust",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::Mirror const&>(o);
                EXPECT_EQ(r.vertical, 0);
                EXPECT_EQ(r.horizontal, 1);
            }},
        // Class spelled with a z, presets with an s.
        {"AddNoiseColorfulHigh", 19, "Effect::AddNoize", "Desc AddNoiseColorfulHigh", "category_add_noise",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::AddNoize const&>(o);
                EXPECT_EQ(r.type, 1);
                EXPECT_DOUBLE_EQ(r.level, 0.35);
            }},
        {"Invert", 24, "Effect::Invert", "Desc Invert", "category_adjust",
            [](Effect::Object const& o) { EXPECT_EQ(o.id, 10u); }},
        {"FlyingObjectsBaloons", 26, "Effect::FlyingObjects", "Desc FlyingObjectsBaloons", "category_flying_objects",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::FlyingObjects const&>(o).preset, 1); }},
        {"MosaicSmallIntrpl", 51, "Effect::Mosaic", "Desc MosaicSmallIntrpl", "category_mosaic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::Mosaic const&>(o);
                EXPECT_EQ(r.type, 1);
                EXPECT_EQ(r.amountVer, 80);
                EXPECT_EQ(r.amountHor, 80);
            }},
        // The two edge presets lie far apart in the table.
        {"FindEdges", 57, "Effect::FindEdges", "Desc FindEdges", "category_artistic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::FindEdges const&>(o);
                EXPECT_DOUBLE_EQ(r.sensibility, 2.0);
                EXPECT_EQ(r.type, 0);
            }},
        {"FindEdgesSketch", 150, "Effect::FindEdges", "Desc FindEdgesSketch", "category_artistic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::FindEdges const&>(o);
                EXPECT_DOUBLE_EQ(r.sensibility, 0.5);
                EXPECT_EQ(r.type, 1);
            }},
        {"TiltShiftUpper", 65, "Effect::TiltShift", "Desc TiltShiftUpper", "category_blur",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::TiltShift const&>(o);
                EXPECT_DOUBLE_EQ(r.c1, 0.1);
                EXPECT_DOUBLE_EQ(r.c2, -0.43);
                EXPECT_DOUBLE_EQ(r.smns, 0.1);
            }},
        // Of the colours, only this one has an alpha byte.
        {"HalfToneColour", 72, "Effect::HalfTone", "Desc HalfToneColour", "category_artistic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::HalfTone const&>(o);
                EXPECT_EQ(r.dtclr, 0xFF000000u);
                EXPECT_EQ(r.angle, 60);
            }},
        {"BokehBlurRedstar", 80, "Effect::BokehBlur", "Desc BokehBlurRedstar", "category_blur",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::BokehBlur const&>(o).preset, 8); }},
        {"BokehBlurBlossom", 82, "Effect::BokehBlur", "Desc BokehBlurBlossom", "category_blur",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::BokehBlur const&>(o).preset, 1); }},
        {"LensFlare5", 87, "Effect::LensFlare", "Desc LensFlare5", "category_light_leaks",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::LensFlare const&>(o).Presets, 6); }},
        {"LightLeaks16", 104, "Effect::LightLeaks", "Desc LightLeaks16", "category_light_leaks",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::LightLeaks const&>(o).Presets, 15); }},
        // Named with an underscore, described by the identifier.
        {"_Vignette_3", 107, "Effect::VignetteFilter", "Desc VignetteFilter3", "Vignettes",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::VignetteFilter const&>(o).preset, 2); }},
        {"ColorFilter_36", 149, "Effect::ColorFilter", "Desc ColorFilter_36", "category_color_filters",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::ColorFilter const&>(o).preset, 35); }},
        {"FishEyeBack", 152, "Effect::FishEye", "Desc FishEyeBack", "category_adjust",
            [](Effect::Object const& o) {
                EXPECT_DOUBLE_EQ(dynamic_cast<Effect::FishEye const&>(o).deviation, -0.04);
            }},
        {"ColorBrushSketch", 153, "Effect::ColorBrush", "Desc ColorBrushSketch", "category_artistic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::ColorBrush const&>(o);
                EXPECT_EQ(r.pType, 0);
                EXPECT_EQ(r.angle, -45);
                EXPECT_EQ(r.size, 45);
                EXPECT_EQ(r.rough, 30);
            }},
        // The noise level is left at its default; the colour has no alpha byte.
        {"ColorSelectGreen", 160, "Effect::ColorSelect", "Desc ColorSelectGreen", "category_artistic",
            [](Effect::Object const& o) {
                auto const& r = dynamic_cast<Effect::ColorSelect const&>(o);
                EXPECT_EQ(r.color, 0x00FF00u);
                EXPECT_EQ(r.hueTolerance, 60);
                EXPECT_EQ(r.noiseLevel, Effect::ColorSelect().noiseLevel);
                EXPECT_EQ(r.harshness, 0);
                EXPECT_EQ(r.transparency, 0);
            }},
        {"ColorMixExchangeBlue", 164, "Effect::ColorMixExchange", "Desc ColorMixExchangeBlue", "category_artistic",
            [](Effect::Object const& o) { EXPECT_EQ(dynamic_cast<Effect::ColorMixExchange const&>(o).color, 0xFFu); }},
        {"FixVertVideo", 165, "Effect::FixVertVideo", "Desc FixVertVideo", "category_adjust",
            [](Effect::Object const& o) { EXPECT_EQ(o.id, 60u); }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tag);
        ASSERT_EQ(names[c.row - 1], c.tag);
        Effect::Object const* found = effects.items[c.row - 1];
        EXPECT_EQ(found->GetNameInArchive(), c.archiveName);
        EXPECT_EQ(found->description, c.description);
        EXPECT_EQ(effects.item2categories.at(found), Categories {c.category});
        c.parameters(*found);
    }

    // Bokeh pictures are not numbered in the order of their names.
    std::vector<int> bokeh;
    for (size_t row = 74; row <= 82; ++row)
        bokeh.push_back(dynamic_cast<Effect::BokehBlur const&>(*effects.items[row - 1]).preset);
    EXPECT_EQ(bokeh, (std::vector<int> {2, 0, 3, 4, 5, 6, 8, 7, 1}));
}

TEST_F(EffectCatalogue, ListsMatchWholeCaseSensitiveTagsAndDisabledBeatsFeatured)
{
    Effect::Registrator registrator;
    registrator.registerVideoEffects({"SharpenHigh", "VHS", "_Vignette_2", "invert", "Radio"},
        {"SharpenHigh", "SharpenLow", "VignetteFilter1", "_Vignette_3", "vhs", "Invert ", "Echo"});
    registrator.registerAudioEffects();

    struct Case
    {
        char const* tag;
        bool registered;
        Categories categories;
    };
    Case const cases[] = {
        {"SharpenHigh", false, {}}, // disabled and featured
        {"VHS", false, {}}, // disabled, featured only in other letter case
        {"_Vignette_2", false, {}}, {"SharpenLow", true, {"category_adjust", "category_featured"}},
        {"_Vignette_1", true, {"Vignettes"}}, // the identifier is not the name
        {"_Vignette_3", true, {"Vignettes", "category_featured"}},
        {"Invert", true, {"category_adjust"}}, // disabled in other case, featured with a blank
        {"MirrorHorizontal", true, {"category_adjust"}}, // in no fixture list, so the shipped ones do not count
    };
    Container const& effects = *video.container;
    EXPECT_EQ(effects.items.size(), 162u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.tag);
        Effect::Object const* found = item(effects, c.tag);
        ASSERT_EQ(found != nullptr, c.registered);
        if (found) {
            EXPECT_EQ(effects.item2categories.at(found), c.categories);
        }
    }
    // Audio presets take no part in the lists.
    ASSERT_EQ(audio.container->items.size(), 9u);
    EXPECT_TRUE(audio.container->item2categories.at(item(*audio.container, "Echo")).empty());
}

TEST_F(EffectCatalogue, PreviewIsTheResourceNamedAfterThePreset)
{
    std::unique_ptr<Types::Image> const picture(Effect::Registrator::preview("_Test_Preview"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(3, 2));
    // A missing picture is an empty one.
    std::unique_ptr<Types::Image> const missing(Effect::Registrator::preview("NoSuchPreset"));
    ASSERT_TRUE(missing);
    EXPECT_TRUE(missing->isNull());
}

TEST(EffectCatalogueWithoutCollections, SendsOnlyTheCategoriesAndWarnsUntilTheCollectionExists)
{
    EditorCollection::Controller<Effect::Object> controller;
    Traffic const traffic;
    Effect::Registrator registrator;
    {
        Klipwerk::Test::LogLines const log;
        registrator.registerVideoEffects();
        registrator.registerAudioEffects();
        ASSERT_EQ(log.lines(google::GLOG_WARNING).size(), 2u);
        EXPECT_NE(log.lines(google::GLOG_WARNING)[0].find("\"Effects\""), std::string::npos)
            << log.lines(google::GLOG_WARNING)[0];
        EXPECT_NE(log.lines(google::GLOG_WARNING)[1].find("\"EffectsAudio\""), std::string::npos)
            << log.lines(google::GLOG_WARNING)[1];
    }
    EXPECT_EQ(traffic.messages,
        (Names {"categories " + EditorCollection::CollectionID::EFFECTS_VIDEO,
            "categories " + EditorCollection::CollectionID::EFFECTS_AUDIO}));

    // A collection created later gets what a second registration brings.
    Browser browser(EditorCollection::CollectionID::EFFECTS_AUDIO);
    registrator.registerAudioEffects();
    EXPECT_EQ(browser.container->items.size(), 9u);
}
