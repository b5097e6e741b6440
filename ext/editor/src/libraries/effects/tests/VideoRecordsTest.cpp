#include "ArchiveSupport.h"

#include "effects/VideoRecords.h"

#include "Serialize/Cloner.h"
#include "Serialize/ILogger.h"
#include "Serialize/ObjectFactory.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace {

using ArchiveSupport::masked;
using ArchiveSupport::rootBody;

// Readable QStringList values in failures.
std::string text(QStringList const& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::unique_ptr<Serialize::ISerializable> create(char const* name)
{
    return std::unique_ptr<Serialize::ISerializable>(Serialize::ObjectFactory().CreateObject(name));
}

Effect::Object const& effectOf(Serialize::ISerializable const& record)
{
    return dynamic_cast<Effect::Object const&>(record);
}

// The base bodies of a video effect, both under the record's object id, then its own values.
QStringList expectedBody(
    Serialize::ISerializable const& record, uint32_t typeId, char const* tag, QStringList const& own)
{
    QStringList lines {QStringLiteral("BaseOfObject type=Effect::VideoEffect objectId=%1").arg(record.id),
        QStringLiteral("  BaseOfObject type=Effect::Object objectId=%1").arg(record.id),
        QStringLiteral("    id type=uint32_t value=%1").arg(typeId),
        QStringLiteral("    tag type=String value=%1").arg(QLatin1String(tag)),
        QStringLiteral("    uniqueId type=uint32_t value=%1").arg(typeId),
        QStringLiteral("    description type=String value=")};
    return lines + own;
}

// The written record with one element's line replaced (removed when `to` is empty).
QByteArray edited(Serialize::ISerializable const& record, QByteArray const& from, QByteArray const& to)
{
    QByteArray bytes = ArchiveSupport::write(record);
    EXPECT_TRUE(bytes.contains(from)) << bytes.toStdString();
    return bytes.replace(from, to);
}

// The written edge finder with its type moved in front of the other values.
QByteArray typeFirst(Effect::FindEdges const& edges)
{
    QByteArray const line = QByteArray(R"(<type type="int32_t" value=")") + QByteArray::number(edges.type) + "\"/>";
    QByteArray bytes = edited(edges, line, "");
    int const blend = bytes.indexOf("<blend ");
    EXPECT_GE(blend, 0);
    return bytes.insert(blend, line);
}

} // namespace

TEST(VideoEffectRecords, EveryClassIsCreatedByItsArchiveNameWithItsIdsTagAndDefaultBody)
{
    struct Case
    {
        char const* name;
        std::type_index created;
        uint32_t id; // also the uniqueId
        char const* tag;
        QStringList own;
    };
    // In registration order.
    Case const cases[] = {
        {"Effect::Sharpen", typeid(Effect::Sharpen), 2, "effect_sharpen", {"level type=double value=0"}},
        {"Effect::RetroArtefacts", typeid(Effect::RetroArtefacts), 3, "effect_retro_artefacts",
            {"shake type=bool value=0", "vignetting type=bool value=0", "grain type=uint32_t value=0",
                "scratches type=uint32_t value=0", "rollerTrack type=uint32_t value=0"}},
        {"Effect::RetroColors", typeid(Effect::RetroColors), 4, "effet_retro_colors", {"type type=int32_t value=0"}},
        {"Effect::Flip", typeid(Effect::Flip), 5, "effect_flip",
            {"vertical type=bool value=0", "horizontal type=bool value=0"}},
        {"Effect::Mirror", typeid(Effect::Mirror), 6, "effect_mirror",
            {"vertical type=int32_t value=0", "horizontal type=int32_t value=0"}},
        {"Effect::Blur", typeid(Effect::Blur), 7, "effect_blur", {"scale type=double value=0"}},
        {"Effect::CameraShake", typeid(Effect::CameraShake), 8, "effect_camera_shake",
            {"shuft_x type=double value=0", "shuft_y type=double value=0", "rotate type=double value=0",
                "frequency type=double value=0", "persistence type=double value=0"}},
        {"Effect::AddNoize", typeid(Effect::AddNoize), 9, "effect_add_noize",
            {"type type=int32_t value=0", "level type=double value=0"}},
        {"Effect::Invert", typeid(Effect::Invert), 10, "effect_invert", {}},
        {"Effect::FlyingObjects", typeid(Effect::FlyingObjects), 11, "effect_flying_objects",
            {"preset type=int32_t value=0"}},
        {"Effect::BokehBlur", typeid(Effect::BokehBlur), 44, "effect_bokeh_blur", {"preset type=int32_t value=2"}},
        {"Effect::PopArt", typeid(Effect::PopArt), 17, "effect_pop_art", {"preset type=int32_t value=0"}},
        {"Effect::Twirl", typeid(Effect::Twirl), 18, "effect_twirl",
            {"startRotate type=double value=0", "speedRotate type=double value=0.1", "startTwirl type=double value=0",
                "speedTwirl type=double value=0.2"}},
        {"Effect::Vertigo", typeid(Effect::Vertigo), 19, "effect_vertigo",
            {"scale type=double value=0.07", "speed type=double value=0.05"}},
        {"Effect::VHS", typeid(Effect::VHS), 20, "effect_vhs",
            {"speed type=double value=0.07", "shift type=double value=0.05", "smoothness type=double value=0.07",
                "relief type=double value=0.05"}},
        {"Effect::Stripes", typeid(Effect::Stripes), 21, "effect_stripes",
            {"count type=int32_t value=32", "deep type=double value=0.999"}},
        {"Effect::Mosaic", typeid(Effect::Mosaic), 22, "effect_mosaic",
            {"type type=int32_t value=0", "amountVer type=int32_t value=10", "amountHor type=int32_t value=10"}},
        {"Effect::Posterize", typeid(Effect::Posterize), 24, "effect_posterize", {"colorsNumber type=int32_t value=5"}},
        {"Effect::FindEdges", typeid(Effect::FindEdges), 25, "effect_find_edges",
            {"blend type=double value=1", "sensibility type=double value=1", "type type=int32_t value=0"}},
        {"Effect::OilPaint", typeid(Effect::OilPaint), 26, "effect_oil_paint", {"radius type=int32_t value=5"}},
        {"Effect::GlassMosaic", typeid(Effect::GlassMosaic), 27, "effect_glass_mosaic",
            {"angle type=double value=0.5", "curve type=double value=0.1", "repeatsh type=double value=0.25",
                "repeatsv type=double value=0.25"}},
        {"Effect::Erosion", typeid(Effect::Erosion), 28, "effect_errosion",
            {"radius type=double value=0.01", "type type=int32_t value=0"}},
        {"Effect::Diffuse", typeid(Effect::Diffuse), 29, "effect_diffuse",
            {"level type=double value=0.05", "prob type=double value=0.25"}},
        {"Effect::TiltShift", typeid(Effect::TiltShift), 30, "effect_tilt_shift",
            {"a1 type=double value=0", "b1 type=double value=1", "c1 type=double value=0.1", "a2 type=double value=0",
                "b2 type=double value=1", "c2 type=double value=0.9", "smns type=double value=0.2",
                "brns type=double value=0.01"}},
        {"Effect::FishEye", typeid(Effect::FishEye), 36, "effect_fishEye", {"deviation type=double value=-0.04"}},
        {"Effect::ColorBrush", typeid(Effect::ColorBrush), 37, "effect_colorBrush",
            {"pType type=int32_t value=0", "angle type=int32_t value=45", "size type=int32_t value=10",
                "rough type=int32_t value=10"}},
        {"Effect::FilmStrip", typeid(Effect::FilmStrip), 38, "effect_filmStrip", {"type type=int32_t value=0"}},
        {"Effect::ColorFilter", typeid(Effect::ColorFilter), 59, "effect_colorFilter", {"preset type=int32_t value=0"}},
        {"Effect::ColorMixBurn", typeid(Effect::ColorMixBurn), 39, "effect_colorMixBurn",
            {"strength type=double value=1"}},
        // 4278241280 is 0xFF00C800: opaque, red 0, green 200, blue 0.
        {"Effect::ColorSelect", typeid(Effect::ColorSelect), 40, "effect_colorSelect",
            {"color type=uint32_t value=4278241280", "hueTolerance type=int32_t value=80",
                "noiseLevel type=int32_t value=0", "harshness type=int32_t value=3",
                "transparency type=int32_t value=10"}},
        {"Effect::ColorMixExchange", typeid(Effect::ColorMixExchange), 41, "effect_colorMixExchange",
            {"color type=uint32_t value=0"}},
        {"Effect::MotionBlur", typeid(Effect::MotionBlur), 43, "effect_motionBlur", {"scale type=double value=0.5"}},
        {"Effect::HalfTone", typeid(Effect::HalfTone), 47, "effect_halfTone",
            {"bkgnd type=uint32_t value=0", "dtclr type=uint32_t value=0", "threshold type=double value=0.6",
                "scale type=double value=0.001", "angle type=int32_t value=30"}},
        {"Effect::LensFlare", typeid(Effect::LensFlare), 45, "effect_lensFlare", {"Presets type=int32_t value=0"}},
        {"Effect::LightLeaks", typeid(Effect::LightLeaks), 46, "effect_lightLeaks", {"Presets type=int32_t value=0"}},
        {"Effect::VignetteFilter", typeid(Effect::VignetteFilter), 58, "effect_vignette",
            {"preset type=int32_t value=0"}},
        {"Effect::FixVertVideo", typeid(Effect::FixVertVideo), 60, "effect_fixVerticalVideo", {}},
    };
    ASSERT_EQ(std::size(cases), 37u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record = create(c.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::type_index(typeid(*record)), c.created);
        Effect::Object const& effect = effectOf(*record);
        EXPECT_EQ(record->GetNameInArchive(), c.name);
        EXPECT_EQ(effect.id, c.id);
        EXPECT_EQ(effect.uniqueId, c.id);
        EXPECT_EQ(effect.tag, c.tag);
        EXPECT_TRUE(effect.description.empty());
        EXPECT_EQ(effect.type(), Effect::Video);
        EXPECT_EQ(effect.impl(), 0);
        QStringList const body = rootBody(ArchiveSupport::write(*record));
        EXPECT_EQ(body, expectedBody(*record, c.id, c.tag, c.own)) << text(body);
    }
}

TEST(VideoEffectRecords, NamedVariantsHaveTheNumbersThePresetsStore)
{
    struct Case
    {
        char const* what;
        int32_t named;
        int32_t stored;
    };
    Case const cases[] = {
        {"sepia colours", Effect::RetroColors::Sepia, 3},
        {"colourful noise", Effect::AddNoize::Colourful, 1},
        {"paper planes", Effect::FlyingObjects::PaperPlanes, 8},
        {"the second winter", Effect::FlyingObjects::Winter2, 15},
        {"sixteen pop-art tiles", Effect::PopArt::Tiles16, 2},
        {"interpolated mosaic", Effect::Mosaic::Interpolated, 1},
        {"sketched edges", Effect::FindEdges::Sketch, 1},
        {"dilation", Effect::Erosion::Dilate, 1},
        {"underpainting", Effect::ColorBrush::Underpainting, 1},
        {"film panels", Effect::FilmStrip::Panels, 2},
        {"bokeh blossom", Effect::BokehBlur::Blossom, 1},
        {"the default bokeh", Effect::BokehBlur().preset, 2},
        {"red stars", Effect::BokehBlur::Redstar, 8},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.named, c.stored) << c.what;
}

TEST(VideoEffectRecords, EveryClassRoundTripsItsValuesUnderANewObjectId)
{
    struct Case
    {
        char const* name;
        std::function<void(Serialize::ISerializable&)> set; // every own field off its default; null for none
    };
    Case const cases[] = {
        {"Effect::Sharpen",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Sharpen&>(record);
                r.level = 3.425;
            }},
        {"Effect::RetroArtefacts",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::RetroArtefacts&>(record);
                r.shake = true;
                r.vignetting = true;
                r.grain = 4000000006u;
                r.scratches = 4000000007u;
                r.rollerTrack = 4000000008u;
            }},
        {"Effect::RetroColors",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::RetroColors&>(record);
                r.type = -63;
            }},
        {"Effect::Flip",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Flip&>(record);
                r.vertical = true;
                r.horizontal = true;
            }},
        {"Effect::Mirror",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Mirror&>(record);
                r.vertical = -84;
                r.horizontal = -91;
            }},
        {"Effect::Blur",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Blur&>(record);
                r.scale = 14.1525;
            }},
        {"Effect::CameraShake",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::CameraShake&>(record);
                r.shuft_x = 15.1625;
                r.shuft_y = 16.1725;
                r.rotate = 17.1825;
                r.frequency = 18.1925;
                r.persistence = 19.2025;
            }},
        {"Effect::AddNoize",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::AddNoize&>(record);
                r.type = -140;
                r.level = 21.2225;
            }},
        {"Effect::Invert", nullptr},
        {"Effect::FlyingObjects",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::FlyingObjects&>(record);
                r.preset = -154;
            }},
        {"Effect::BokehBlur",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::BokehBlur&>(record);
                r.preset = -161;
            }},
        {"Effect::PopArt",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::PopArt&>(record);
                r.preset = -168;
            }},
        {"Effect::Twirl",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Twirl&>(record);
                r.startRotate = 25.2625;
                r.speedRotate = 26.2725;
                r.startTwirl = 27.2825;
                r.speedTwirl = 28.2925;
            }},
        {"Effect::Vertigo",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Vertigo&>(record);
                r.scale = 29.3025;
                r.speed = 30.3125;
            }},
        {"Effect::VHS",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::VHS&>(record);
                r.speed = 31.3225;
                r.shift = 32.3325;
                r.smoothness = 33.3425;
                r.relief = 34.3525;
            }},
        {"Effect::Stripes",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Stripes&>(record);
                r.count = -245;
                r.deep = 36.3725;
            }},
        {"Effect::Mosaic",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Mosaic&>(record);
                r.type = -259;
                r.amountVer = -266;
                r.amountHor = -273;
            }},
        {"Effect::Posterize",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Posterize&>(record);
                r.colorsNumber = -280;
            }},
        {"Effect::FindEdges",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::FindEdges&>(record);
                r.blend = 41.4225;
                r.sensibility = 42.4325;
                r.type = -301;
            }},
        {"Effect::OilPaint",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::OilPaint&>(record);
                r.radius = -308;
            }},
        {"Effect::GlassMosaic",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::GlassMosaic&>(record);
                r.angle = 45.4625;
                r.curve = 46.4725;
                r.repeatsh = 47.4825;
                r.repeatsv = 48.4925;
            }},
        {"Effect::Erosion",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Erosion&>(record);
                r.radius = 49.5025;
                r.type = -350;
            }},
        {"Effect::Diffuse",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::Diffuse&>(record);
                r.level = 51.5225;
                r.prob = 52.5325;
            }},
        {"Effect::TiltShift",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::TiltShift&>(record);
                r.a1 = 53.5425;
                r.b1 = 54.5525;
                r.c1 = 55.5625;
                r.a2 = 56.5725;
                r.b2 = 57.5825;
                r.c2 = 58.5925;
                r.smns = 59.6025;
                r.brns = 60.6125;
            }},
        {"Effect::FishEye",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::FishEye&>(record);
                r.deviation = 61.6225;
            }},
        {"Effect::ColorBrush",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::ColorBrush&>(record);
                r.pType = -434;
                r.angle = -441;
                r.size = -448;
                r.rough = -455;
            }},
        {"Effect::FilmStrip",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::FilmStrip&>(record);
                r.type = -462;
            }},
        {"Effect::ColorFilter",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::ColorFilter&>(record);
                r.preset = -469;
            }},
        {"Effect::ColorMixBurn",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::ColorMixBurn&>(record);
                r.strength = 68.6925;
            }},
        {"Effect::ColorSelect",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::ColorSelect&>(record);
                r.color = 4000000069u;
                r.hueTolerance = -490;
                r.noiseLevel = -497;
                r.harshness = -504;
                r.transparency = -511;
            }},
        {"Effect::ColorMixExchange",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::ColorMixExchange&>(record);
                r.color = 4000000074u;
            }},
        {"Effect::MotionBlur",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::MotionBlur&>(record);
                r.scale = 75.7625;
            }},
        {"Effect::HalfTone",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::HalfTone&>(record);
                r.bkgnd = 4000000076u;
                r.dtclr = 4000000077u;
                r.threshold = 78.7925;
                r.scale = 79.8025;
                r.angle = -560;
            }},
        {"Effect::LensFlare",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::LensFlare&>(record);
                r.Presets = -567;
            }},
        {"Effect::LightLeaks",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::LightLeaks&>(record);
                r.Presets = -574;
            }},
        {"Effect::VignetteFilter",
            [](Serialize::ISerializable& record) {
                auto& r = dynamic_cast<Effect::VignetteFilter&>(record);
                r.preset = -581;
            }},
        {"Effect::FixVertVideo", nullptr},
    };
    ASSERT_EQ(std::size(cases), 37u);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Serialize::ISerializable> record = create(c.name);
        QStringList const defaults = masked(rootBody(ArchiveSupport::write(*record)));
        auto& effect = dynamic_cast<Effect::Object&>(*record);
        effect.tag = std::string("Preset of ") + c.name;
        effect.description = "Desc " + effect.tag;
        if (c.set)
            c.set(*record);
        QByteArray const bytes = ArchiveSupport::write(*record);
        QStringList const written = masked(rootBody(bytes));
        ASSERT_EQ(written.size(), defaults.size());
        // The base body is 6 lines; every own value was changed, so one that is not archived shows.
        for (int i = 6; i < defaults.size(); ++i)
            EXPECT_NE(written[i], defaults[i]);

        std::unique_ptr<Serialize::ISerializable> const back = ArchiveSupport::read(bytes);
        Serialize::Cloner cloner;
        std::unique_ptr<Serialize::ISerializable> const copy(cloner.clone(record.get()));
        for (Serialize::ISerializable const* again : {back.get(), copy.get()}) {
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(typeid(*again), typeid(*record));
            EXPECT_NE(again->id, record->id);
            Effect::Object const& read = effectOf(*again);
            EXPECT_EQ(read.id, effect.id);
            EXPECT_EQ(read.uniqueId, effect.uniqueId);
            EXPECT_EQ(read.tag, effect.tag);
            EXPECT_EQ(read.description, effect.description);
            EXPECT_EQ(masked(rootBody(ArchiveSupport::write(*again))), written);
        }
    }
}

TEST(VideoEffectRecords, StoredBodiesWithMissingOrMistypedValuesKeepTheDefaultsOfThoseAlone)
{
    Effect::Mosaic mosaic;
    mosaic.type = Effect::Mosaic::Interpolated;
    mosaic.amountVer = 20;
    mosaic.amountHor = 40;
    Effect::ColorSelect select;
    select.color = 0xFFFF0000;
    select.hueTolerance = 12;
    Effect::HalfTone halfTone;
    halfTone.bkgnd = 0xFFFFFF00;
    halfTone.angle = 45;
    Effect::RetroArtefacts retro;
    retro.shake = true;
    retro.vignetting = true;
    Effect::BokehBlur bokeh;
    bokeh.preset = Effect::BokehBlur::Heart;
    Effect::FindEdges edges;
    edges.type = Effect::FindEdges::Sketch;
    edges.blend = 0.5;
    Effect::Stripes stripes;

    struct Case
    {
        char const* what;
        QByteArray stored;
        std::function<void(Serialize::ISerializable const&)> check;
    };
    Case const cases[] = {
        {"a mosaic without amountHor", edited(mosaic, R"(<amountHor type="int32_t" value="40"/>)", ""),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::Mosaic const&>(record);
                EXPECT_EQ(r.amountHor, 10);
                EXPECT_EQ(r.amountVer, 20);
                EXPECT_EQ(r.type, 1);
            }},
        {"a mosaic of an unknown type 7",
            edited(mosaic, R"(<type type="int32_t" value="1"/>)", R"(<type type="int32_t" value="7"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::Mosaic const&>(record);
                EXPECT_EQ(r.type, 7);
                EXPECT_EQ(r.amountHor, 40);
            }},
        {"a bokeh without its preset", edited(bokeh, R"(<preset type="int32_t" value="6"/>)", ""),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Effect::BokehBlur const&>(record).preset, 2);
            }},
        {"a selected colour stored as a signed value",
            edited(
                select, R"(<color type="uint32_t" value="4294901760"/>)", R"(<color type="int32_t" value="-65536"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::ColorSelect const&>(record);
                EXPECT_EQ(r.color, 0xFF00C800u);
                EXPECT_EQ(r.hueTolerance, 12);
            }},
        {"a halftone angle stored as a double",
            edited(halfTone, R"(<angle type="int32_t" value="45"/>)", R"(<angle type="double" value="45"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::HalfTone const&>(record);
                EXPECT_EQ(r.angle, 30);
                EXPECT_EQ(r.bkgnd, 0xFFFFFF00u);
            }},
        {"a shake stored as a number",
            edited(retro, R"(<shake type="bool" value="1"/>)", R"(<shake type="int32_t" value="1"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::RetroArtefacts const&>(record);
                EXPECT_FALSE(r.shake);
                EXPECT_TRUE(r.vignetting);
            }},
        {"an edge type stored first, as the class declares it", typeFirst(edges),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::FindEdges const&>(record);
                EXPECT_EQ(r.type, 1);
                EXPECT_EQ(r.blend, 0.5);
                EXPECT_EQ(r.sensibility, 1.0);
            }},
        {"stripes with a negative count",
            edited(stripes, R"(<count type="int32_t" value="32"/>)", R"(<count type="int32_t" value="-4"/>)"),
            [](Serialize::ISerializable const& record) {
                EXPECT_EQ(dynamic_cast<Effect::Stripes const&>(record).count, -4);
            }},
        {"stripes stored with id 99",
            edited(stripes, R"(<id type="uint32_t" value="21"/>)", R"(<id type="uint32_t" value="99"/>)"),
            [](Serialize::ISerializable const& record) {
                auto const& r = dynamic_cast<Effect::Stripes const&>(record);
                EXPECT_EQ(r.id, 99u);
                EXPECT_EQ(r.uniqueId, 21u);
                EXPECT_EQ(r.deep, 0.999);
            }},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<Serialize::ISerializable> const record = ArchiveSupport::read(c.stored);
        ASSERT_NE(record, nullptr);
        c.check(*record);
    }
}

TEST(VideoEffectRecords, TheLogVisitsTheArchivedKeysInArchiveOrder)
{
    Effect::FindEdges edges;
    edges.type = Effect::FindEdges::Sketch;
    Effect::Invert invert;
    struct Case
    {
        Serialize::ISerializable const* record;
        char const* tail; // what follows the base bodies
    };
    Case const cases[] = {
        {&edges, "/<Effect::VideoEffect> } blend: 1 sensibility: 1 type: 1 /<Effect::FindEdges> }"},
        {&invert, "/<Effect::VideoEffect> } /<Effect::Invert> }"},
    };
    for (Case const& c : cases) {
        std::ostringstream log;
        Serialize::ILogger::fullDump(log, c.record);
        EXPECT_NE(log.str().find(c.tail), std::string::npos) << log.str();
    }
}
