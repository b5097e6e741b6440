#include "ArchiveSupport.h"

#include "effects/AudioRecords.h"
#include "effects/VideoRecords.h"

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Cutaway.h"
#include "Effect/ManualEnhance.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Effect/Transpose.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ObjectFactory.h"
#include "Serialize/ObjectStorage.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include <testsupport/TempDir.h>

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace {

struct Row
{
    char const* name;
    std::type_index type;
    // Of an effect; an area of a mask is no effect and has none of them (kind -1).
    uint32_t id;
    uint32_t uniqueId;
    char const* tag;
    int kind; // type() and impl()
};

template <class T> Row effect(char const* name, uint32_t id, uint32_t uniqueId, char const* tag, int kind)
{
    return Row {name, typeid(T), id, uniqueId, tag, kind};
}

template <class T> Row video(char const* name, uint32_t id, char const* tag)
{
    return effect<T>(name, id, id, tag, 0);
}

template <class T> Row voice(char const* name, uint32_t id, char const* tag)
{
    return effect<T>(name, id, 32772, tag, 1);
}

template <class T> Row area(char const* name)
{
    return Row {name, typeid(T), 0, 0, "", -1};
}

// Every archive name of an effect record or mask area, in the order they are registered.
std::vector<Row> const& rows()
{
    static std::vector<Row> const table {
        effect<Effect::AutoEnhance>("Effect::AutoEnhance", 1, 32770, "effect_auto_enhance", 0),
        video<Effect::Sharpen>("Effect::Sharpen", 2, "effect_sharpen"),
        video<Effect::RetroArtefacts>("Effect::RetroArtefacts", 3, "effect_retro_artefacts"),
        video<Effect::RetroColors>("Effect::RetroColors", 4, "effet_retro_colors"),
        video<Effect::Flip>("Effect::Flip", 5, "effect_flip"),
        video<Effect::Mirror>("Effect::Mirror", 6, "effect_mirror"),
        video<Effect::Blur>("Effect::Blur", 7, "effect_blur"),
        video<Effect::CameraShake>("Effect::CameraShake", 8, "effect_camera_shake"),
        video<Effect::AddNoize>("Effect::AddNoize", 9, "effect_add_noize"),
        video<Effect::Invert>("Effect::Invert", 10, "effect_invert"),
        video<Effect::FlyingObjects>("Effect::FlyingObjects", 11, "effect_flying_objects"),
        video<Effect::BokehBlur>("Effect::BokehBlur", 44, "effect_bokeh_blur"),
        effect<Effect::PictureInPicture>("Effect::PictureInPicture", 12, 32769, "effect_picture_in_picture", 0),
        effect<Effect::SideBySide>("Effect::SideBySide", 13, 32769, "effect_side_by_side", 0),
        effect<Effect::Cutaway>("Effect::Cutaway", 14, 32769, "effet_cutaway", 0),
        video<Effect::ChromaKey>("Effect::ChromaKey", 15, "effect_chroma_key"),
        video<Effect::PopArt>("Effect::PopArt", 17, "effect_pop_art"),
        video<Effect::Twirl>("Effect::Twirl", 18, "effect_twirl"),
        video<Effect::Vertigo>("Effect::Vertigo", 19, "effect_vertigo"),
        video<Effect::VHS>("Effect::VHS", 20, "effect_vhs"),
        video<Effect::Stripes>("Effect::Stripes", 21, "effect_stripes"),
        video<Effect::Mosaic>("Effect::Mosaic", 22, "effect_mosaic"),
        effect<Effect::ManualEnhance>("Effect::ManualEnhance", 23, 32770, "effect_manual_enhance", 0),
        video<Effect::Opacity>("Effect::Opacity", 16, "effect_opacity"),
        video<Effect::Posterize>("Effect::Posterize", 24, "effect_posterize"),
        video<Effect::FindEdges>("Effect::FindEdges", 25, "effect_find_edges"),
        video<Effect::OilPaint>("Effect::OilPaint", 26, "effect_oil_paint"),
        video<Effect::GlassMosaic>("Effect::GlassMosaic", 27, "effect_glass_mosaic"),
        video<Effect::Erosion>("Effect::Erosion", 28, "effect_errosion"),
        video<Effect::Diffuse>("Effect::Diffuse", 29, "effect_diffuse"),
        video<Effect::TiltShift>("Effect::TiltShift", 30, "effect_tilt_shift"),
        video<Effect::Crop>("Effect::Crop", 31, "effect_crop"),
        video<Effect::Transpose>("Effect::Transpose", 35, "effect_transpose"),
        video<Effect::FishEye>("Effect::FishEye", 36, "effect_fishEye"),
        video<Effect::ColorBrush>("Effect::ColorBrush", 37, "effect_colorBrush"),
        video<Effect::FilmStrip>("Effect::FilmStrip", 38, "effect_filmStrip"),
        video<Effect::ColorFilter>("Effect::ColorFilter", 59, "effect_colorFilter"),
        video<Effect::ColorMixBurn>("Effect::ColorMixBurn", 39, "effect_colorMixBurn"),
        video<Effect::ColorSelect>("Effect::ColorSelect", 40, "effect_colorSelect"),
        video<Effect::ColorMixExchange>("Effect::ColorMixExchange", 41, "effect_colorMixExchange"),
        video<Effect::MotionBlur>("Effect::MotionBlur", 43, "effect_motionBlur"),
        video<Effect::HalfTone>("Effect::HalfTone", 47, "effect_halfTone"),
        video<Effect::LensFlare>("Effect::LensFlare", 45, "effect_lensFlare"),
        video<Effect::LightLeaks>("Effect::LightLeaks", 46, "effect_lightLeaks"),
        video<Effect::VignetteFilter>("Effect::VignetteFilter", 58, "effect_vignette"),
        video<Effect::FixVertVideo>("Effect::FixVertVideo", 60, "effect_fixVerticalVideo"),
        effect<Effect::AudioEqualizer>("Effect::AudioEqualizer", 62, 62, "effect_audioequalizer", 1),
        video<Effect::MaskConceal>("Effect::MaskConceal", 63, "effect_mask_conceal"),
        area<Effect::FrameConceal>("Effect::FrameConceal"),
        video<Effect::MaskHighlight>("Effect::MaskHighlight", 64, "effect_mask_highlight"),
        area<Effect::FrameHighlight>("Effect::FrameHighlight"),
        voice<Effect::AudioRadio>("Effect::AudioRadio", 52, "effect_radio"),
        voice<Effect::AudioEcho>("Effect::AudioEcho", 48, "effect_echo"),
        voice<Effect::AudioReverberation>("Effect::AudioReverberation", 49, "effect_reverberation"),
        voice<Effect::AudioMuffle>("Effect::AudioMuffle", 50, "effect_muffle"),
        voice<Effect::AudioPhone>("Effect::AudioPhone", 51, "effect_phone"),
        voice<Effect::AudioPitch>("Effect::AudioPitch", 53, "effect_pitch"),
        voice<Effect::AudioRobot>("Effect::AudioRobot", 54, "effect_robot"),
        effect<Effect::AudioNoiseSuppress>("Effect::AudioNoiseSuppress", 57, 32773, "effect_noisesuppress", 1),
    };
    return table;
}

std::unique_ptr<Serialize::ISerializable> create(char const* name)
{
    return std::unique_ptr<Serialize::ISerializable>(Serialize::ObjectFactory().CreateObject(name));
}

std::string text(QStringList const& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(EffectRecordsTable, EveryArchiveNameCreatesItsOwnClassWithItsIdsTagAndKind)
{
    ASSERT_EQ(rows().size(), 59u);
    std::set<std::string> names;
    std::set<std::type_index> classes;
    for (Row const& row : rows()) {
        SCOPED_TRACE(row.name);
        names.insert(row.name);
        classes.insert(row.type);
        std::unique_ptr<Serialize::ISerializable> const record = create(row.name);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(std::type_index(typeid(*record)), row.type);
        EXPECT_EQ(record->GetNameInArchive(), row.name);
        auto const* effect = dynamic_cast<Effect::Object const*>(record.get());
        if (row.kind < 0) {
            EXPECT_EQ(effect, nullptr);
            continue;
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->id, row.id);
        EXPECT_EQ(effect->uniqueId, row.uniqueId);
        EXPECT_EQ(effect->tag, row.tag);
        EXPECT_TRUE(effect->description.empty());
        EXPECT_EQ(static_cast<int>(effect->type()), row.kind);
        EXPECT_EQ(effect->impl(), row.kind);
        // Video effects and audio filters come from their own bases.
        EXPECT_EQ(dynamic_cast<Effect::AudioFilter const*>(effect) != nullptr, row.kind == 1);
        EXPECT_EQ(dynamic_cast<Effect::VideoEffect const*>(effect) != nullptr, row.kind == 0);
    }
    EXPECT_EQ(names.size(), 59u);
    EXPECT_EQ(classes.size(), 59u);
}

namespace {

using EffectProjectBundle = Klipwerk::Test::TempDir;

// One record of every effect class with values of its own: a preset-like tag and description, areas
// in the masks and elements in every list.
std::vector<std::unique_ptr<Serialize::ISerializable>> oneOfEveryClass()
{
    std::vector<std::unique_ptr<Serialize::ISerializable>> records;
    for (Row const& row : rows()) {
        if (row.kind < 0)
            continue;
        std::unique_ptr<Serialize::ISerializable> record = create(row.name);
        auto& effect = dynamic_cast<Effect::Object&>(*record);
        effect.tag = std::string(row.name + 8) + "Preset";
        effect.description = "Desc " + effect.tag;
        if (auto* conceal = dynamic_cast<Effect::MaskConceal*>(record.get())) {
            conceal->frames.resize(2);
            conceal->frames[1].method = Effect::FrameConceal::Blur;
            conceal->frames[1].transform.m31 = 0.25;
        } else if (auto* highlight = dynamic_cast<Effect::MaskHighlight*>(record.get())) {
            highlight->frames.resize(2);
            highlight->frames[0].outline = true;
            highlight->opacity = 0.75;
        } else if (auto* equalizer = dynamic_cast<Effect::AudioEqualizer*>(record.get())) {
            equalizer->multiband.emplace_back(31, -20.0);
            equalizer->multiband.emplace_back(16000, 5.5);
        } else if (auto* echo = dynamic_cast<Effect::AudioEcho*>(record.get())) {
            echo->Add(300, 0.5);
            echo->Add(600, 0.2);
        } else if (auto* reverberation = dynamic_cast<Effect::AudioReverberation*>(record.get())) {
            reverberation->voices.emplace_back(100, 0.4, 0.25, 1.5);
            reverberation->voices.emplace_back(150, 0.4, 0.25, 2.5);
        }
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace

TEST_F(EffectProjectBundle, AProjectWithOneRecordOfEveryClassIsReopenedEqual)
{
    std::vector<std::unique_ptr<Serialize::ISerializable>> const records = oneOfEveryClass();
    ASSERT_EQ(records.size(), 57u);
    Timeline::Clip clip;
    clip.type = Timeline::Clip::VideoClip;
    for (auto const& record : records)
        clip.effects.push_back(&dynamic_cast<Effect::Object const&>(*record));
    Timeline::Object project;
    project.clips[&clip] = Timeline::ClipTiming();
    QString const path = filePath(QStringLiteral("every-effect.kwp"));
    ASSERT_TRUE(State::WriteBundle(path, &project));

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* read = nullptr;
    {
        State::DeserializeHolder holder(path, storage);
        static_cast<Serialize::IDeserializer&>(holder) & read;
    }
    std::unique_ptr<Timeline::Object> const reopened(dynamic_cast<Timeline::Object*>(read));
    ASSERT_NE(reopened, nullptr);
    ASSERT_EQ(reopened->clips.size(), 1u);
    std::unique_ptr<Timeline::Clip const> const reopenedClip(reopened->clips.begin()->first);
    std::vector<std::unique_ptr<Effect::Object const>> const effects(
        reopenedClip->effects.begin(), reopenedClip->effects.end());
    ASSERT_EQ(effects.size(), records.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        Serialize::ISerializable const& original = *records[k];
        Serialize::ISerializable const& back = *effects[k];
        SCOPED_TRACE(original.GetNameInArchive());
        EXPECT_EQ(std::type_index(typeid(back)), std::type_index(typeid(original)));
        EXPECT_NE(back.id, original.id);
        QStringList const body = ArchiveSupport::masked(ArchiveSupport::rootBody(ArchiveSupport::write(back)));
        EXPECT_EQ(body, ArchiveSupport::masked(ArchiveSupport::rootBody(ArchiveSupport::write(original))))
            << text(body);
        if (auto const* conceal = dynamic_cast<Effect::MaskConceal const*>(&back)) {
            EXPECT_TRUE(*conceal == dynamic_cast<Effect::MaskConceal const&>(original));
        }
        if (auto const* highlight = dynamic_cast<Effect::MaskHighlight const*>(&back)) {
            EXPECT_TRUE(*highlight == dynamic_cast<Effect::MaskHighlight const&>(original));
        }
    }
}
