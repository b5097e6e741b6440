#include "Registrator.h"

#include "AudioRecords.h"
#include "Presets.h"
#include "VideoRecords.h"

#include "CatalogueLists.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/CollectionProbe.h"
#include "EditorCollection/GlobalItem.h"
#include "EditorCollection/PresetRows.h"
#include "PubSub/Subscriber.h"
#include "Types/Image.h"
#include "Types/PictureShelf.h"

#include <pubsubcore/Dispatcher.h>

#include <QString>

#include <glog/logging.h>

#include <memory>

namespace Effect {

namespace {

using EditorCollection::CollectionID;

// A video tile: a click previews, it can be dragged, it can be a favourite.
constexpr int kVideoStatus
    = EditorCollection::ClickPreviews | EditorCollection::Draggable | EditorCollection::FavouriteEnabled;
// An audio tile has no favourite button.
constexpr int kAudioStatus = EditorCollection::ClickPreviews | EditorCollection::Draggable;

void send(PubSub::Details::Message const& message)
{
    PubSub::Dispatcher::instance().dispatch(message);
}

using CollectionProbe = EditorCollection::CollectionProbe<Effect::Object>;
constexpr char kProbeAgent[] = "EffectCollectionProbe";

bool collectionExists(std::string const& collectionId)
{
    if (CollectionProbe(kProbeAgent, collectionId).found)
        return true;
    LOG(WARNING) << "No \"" << collectionId << "\" collection: its effect presets are not registered";
    return false;
}

using Rows = EditorCollection::PresetRows<Effect::Object>;

Rows::Send const sendRow = [](EditorCollection::RegisterItemRequest<Effect::Object> const& request) { send(request); };

// The video presets, in the order the collection lists them.
void publishVideoTable(Rows& rows)
{
    rows.row<Sharpen>(Preset::SharpenLow, Preset::SharpenLow_Desc, ADJUST, [](auto& r) { r.level = 0.4; });
    rows.row<Sharpen>(Preset::SharpenHigh, Preset::SharpenHigh_Desc, ADJUST, [](auto& r) { r.level = 0.8; });
    rows.row<RetroArtefacts>(Preset::RetroArtefactsLow, Preset::RetroArtefactsLow_Desc, RETRO_MOVIE, [](auto& r) {
        r.grain = 3;
        r.scratches = 5;
        r.rollerTrack = 30;
    });
    rows.row<RetroArtefacts>(Preset::RetroArtefactsHigh, Preset::RetroArtefactsHigh_Desc, RETRO_MOVIE, [](auto& r) {
        r.shake = true;
        r.vignetting = true;
        r.grain = 3;
        r.scratches = 5;
        r.rollerTrack = 30;
    });
    rows.row<RetroColors>(
        Preset::RetroColorsRetro, Preset::RetroColorsRetro_Desc, RETRO_MOVIE, [](auto& r) { r.type = 0; });
    rows.row<RetroColors>(
        Preset::RetroColorsS70, Preset::RetroColorsS70_Desc, RETRO_MOVIE, [](auto& r) { r.type = 1; });
    rows.row<RetroColors>(
        Preset::RetroColorsGrayscale, Preset::RetroColorsGrayscale_Desc, RETRO_MOVIE, [](auto& r) { r.type = 2; });
    rows.row<RetroColors>(
        Preset::RetroColorsSepia, Preset::RetroColorsSepia_Desc, RETRO_MOVIE, [](auto& r) { r.type = 3; });
    rows.row<Flip>(Preset::FlipHorizontal, Preset::FlipHorizontal_Desc, ADJUST, [](auto& r) {
        r.vertical = false;
        r.horizontal = true;
    });
    rows.row<Flip>(Preset::FlipVertical, Preset::FlipVertical_Desc, ADJUST, [](auto& r) {
        r.vertical = true;
        r.horizontal = false;
    });
    rows.row<Flip>(Preset::FlipBoth, Preset::FlipBoth_Desc, ADJUST, [](auto& r) {
        r.vertical = true;
        r.horizontal = true;
    });
    rows.row<Mirror>(Preset::MirrorHorizontal, Preset::MirrorHorizontal_Desc, ADJUST, [](auto& r) {
        r.vertical = 1;
        r.horizontal = 0;
    });
    rows.row<Mirror>(Preset::MirrorKaledoscope, Preset::MirrorKaledoscope_Desc, ADJUST, [](auto& r) {
        r.vertical = 1;
        r.horizontal = 1;
    });
    rows.row<Mirror>(Preset::MirrorVertical, Preset::MirrorVertical_Desc, ADJUST, [](auto& r) {
        r.vertical = 0;
        r.horizontal = 1;
    });
    rows.row<Blur>(Preset::BlurMild, Preset::BlurMild_Desc, BLUR, [](auto& r) { r.scale = 0.0065; });
    rows.row<Blur>(Preset::BlurIntense, Preset::BlurIntense_Desc, BLUR, [](auto& r) { r.scale = 0.01; });
    rows.row<CameraShake>(Preset::CameraShake, Preset::CameraShake_Desc, ARTISTIC, [](auto& r) {
        r.shuft_x = 0.45;
        r.shuft_y = 0.45;
        r.rotate = 0.2;
        r.frequency = 0.2;
        r.persistence = 0.8;
    });
    rows.row<AddNoize>(Preset::AddNoiseColorfulLow, Preset::AddNoiseColorfulLow_Desc, ADD_NOISE, [](auto& r) {
        r.type = 1;
        r.level = 0.25;
    });
    rows.row<AddNoize>(Preset::AddNoiseColorfulHigh, Preset::AddNoiseColorfulHigh_Desc, ADD_NOISE, [](auto& r) {
        r.type = 1;
        r.level = 0.35;
    });
    rows.row<AddNoize>(Preset::AddNoiseColorfulHighest, Preset::AddNoiseColorfulHighest_Desc, ADD_NOISE, [](auto& r) {
        r.type = 1;
        r.level = 0.5;
    });
    rows.row<AddNoize>(Preset::AddNoiseBlackNWhiteLow, Preset::AddNoiseBlackNWhiteLow_Desc, ADD_NOISE, [](auto& r) {
        r.type = 0;
        r.level = 0.25;
    });
    rows.row<AddNoize>(Preset::AddNoiseBlackNWhiteHigh, Preset::AddNoiseBlackNWhiteHigh_Desc, ADD_NOISE, [](auto& r) {
        r.type = 0;
        r.level = 0.35;
    });
    rows.row<AddNoize>(
        Preset::AddNoiseBlackNWhiteHighest, Preset::AddNoiseBlackNWhiteHighest_Desc, ADD_NOISE, [](auto& r) {
            r.type = 0;
            r.level = 0.5;
        });
    rows.row<Invert>(Preset::Invert, Preset::Invert_Desc, ADJUST);
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsAutumn, Preset::FlyingObjectsAutumn_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 0; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsBaloons, Preset::FlyingObjectsBaloons_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 1; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsBunny, Preset::FlyingObjectsBunny_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 2; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsCupids, Preset::FlyingObjectsCupids_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 3; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsGifts, Preset::FlyingObjectsGifts_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 4; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsHalloween, Preset::FlyingObjectsHalloween_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 5; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsHearts, Preset::FlyingObjectsHearts_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 6; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsLoveLetter, Preset::FlyingObjectsLoveLetter_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 7; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsPaperPlanes, Preset::FlyingObjectsPaperPlanes_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 8; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsRainyDay, Preset::FlyingObjectsRainyDay_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 9; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsRoses, Preset::FlyingObjectsRoses_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 10; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsSakura, Preset::FlyingObjectsSakura_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 11; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsStars, Preset::FlyingObjectsStars_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 12; });
    rows.row<FlyingObjects>(
        Preset::FlyingObjectsUp, Preset::FlyingObjectsUp_Desc, FLYING_OBJECTS, [](auto& r) { r.preset = 13; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsWinter1, Preset::FlyingObjectsWinter1_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 14; });
    rows.row<FlyingObjects>(Preset::FlyingObjectsWinter2, Preset::FlyingObjectsWinter2_Desc, FLYING_OBJECTS,
        [](auto& r) { r.preset = 15; });
    rows.row<PopArt>(Preset::PopArt4Tiles, Preset::PopArt4Tiles_Desc, RETRO_MOVIE, [](auto& r) { r.preset = 0; });
    rows.row<PopArt>(Preset::PopArt9Tiles, Preset::PopArt9Tiles_Desc, RETRO_MOVIE, [](auto& r) { r.preset = 1; });
    rows.row<PopArt>(Preset::PopArt16Tiles, Preset::PopArt16Tiles_Desc, RETRO_MOVIE, [](auto& r) { r.preset = 2; });
    rows.row<PopArt>(Preset::PopArt25Tiles, Preset::PopArt25Tiles_Desc, RETRO_MOVIE, [](auto& r) { r.preset = 3; });
    rows.row<VHS>(Preset::VHS, Preset::VHS_Desc, RETRO_MOVIE, [](auto& r) {
        r.speed = 0.2;
        r.shift = 0.05;
        r.smoothness = 1.0;
        r.relief = 0.5;
    });
    rows.row<Twirl>(Preset::Twirl, Preset::Twirl_Desc, ARTISTIC, [](auto& r) {
        r.startRotate = 0.0;
        r.speedRotate = 0.1;
        r.startTwirl = 0.0;
        r.speedTwirl = 0.2;
    });
    rows.row<Vertigo>(Preset::Vertigo, Preset::Vertigo_Desc, ARTISTIC, [](auto& r) {
        r.scale = 0.35;
        r.speed = 0.02;
    });
    rows.row<Stripes>(Preset::StripesNarrow, Preset::StripesNarrow_Desc, ARTISTIC, [](auto& r) {
        r.count = 64;
        r.deep = 0.999;
    });
    rows.row<Stripes>(Preset::StripesVeryNarrow, Preset::StripesVeryNarrow_Desc, ARTISTIC, [](auto& r) {
        r.count = 128;
        r.deep = 0.999;
    });
    rows.row<Mosaic>(Preset::MosaicSmallAvge, Preset::MosaicSmallAvge_Desc, MOSAIC, [](auto& r) {
        r.type = 0;
        r.amountVer = 80;
        r.amountHor = 80;
    });
    rows.row<Mosaic>(Preset::MosaicSmallIntrpl, Preset::MosaicSmallIntrpl_Desc, MOSAIC, [](auto& r) {
        r.type = 1;
        r.amountVer = 80;
        r.amountHor = 80;
    });
    rows.row<Mosaic>(Preset::MosaicMediumAvge, Preset::MosaicMediumAvge_Desc, MOSAIC, [](auto& r) {
        r.type = 0;
        r.amountVer = 20;
        r.amountHor = 20;
    });
    rows.row<Mosaic>(Preset::MosaicMediumIntrpl, Preset::MosaicMediumIntrpl_Desc, MOSAIC, [](auto& r) {
        r.type = 1;
        r.amountVer = 20;
        r.amountHor = 20;
    });
    rows.row<Mosaic>(Preset::MosaicLargeAvge, Preset::MosaicLargeAvge_Desc, MOSAIC, [](auto& r) {
        r.type = 0;
        r.amountVer = 5;
        r.amountHor = 5;
    });
    rows.row<Mosaic>(Preset::MosaicLargeIntrpl, Preset::MosaicLargeIntrpl_Desc, MOSAIC, [](auto& r) {
        r.type = 1;
        r.amountVer = 5;
        r.amountHor = 5;
    });
    rows.row<Posterize>(Preset::Posterize, Preset::Posterize_Desc, ADJUST, [](auto& r) { r.colorsNumber = 5; });
    rows.row<FindEdges>(Preset::FindEdges, Preset::FindEdges_Desc, ARTISTIC, [](auto& r) {
        r.blend = 1.0;
        r.sensibility = 2.0;
        r.type = 0;
    });
    rows.row<OilPaint>(
        Preset::OilPaintSmallBrush, Preset::OilPaintSmallBrush_Desc, ARTISTIC, [](auto& r) { r.radius = 6; });
    rows.row<OilPaint>(
        Preset::OilPaintBigBrush, Preset::OilPaintBigBrush_Desc, ARTISTIC, [](auto& r) { r.radius = 15; });
    rows.row<GlassMosaic>(Preset::GlassMosaic, Preset::GlassMosaic_Desc, MOSAIC, [](auto& r) {
        r.angle = 0.5;
        r.curve = 0.625;
        r.repeatsh = 0.125;
        r.repeatsv = 0.125;
    });
    rows.row<Erosion>(Preset::Erosion, Preset::Erosion_Desc, ARTISTIC, [](auto& r) {
        r.radius = 0.002;
        r.type = 0;
    });
    rows.row<Erosion>(Preset::Dilation, Preset::Dilation_Desc, ARTISTIC, [](auto& r) {
        r.radius = 0.002;
        r.type = 1;
    });
    rows.row<Diffuse>(Preset::DiffuseHigh, Preset::DiffuseHigh_Desc, BLUR, [](auto& r) {
        r.level = 0.08;
        r.prob = 0.2;
    });
    rows.row<Diffuse>(Preset::DiffuseLow, Preset::DiffuseLow_Desc, BLUR, [](auto& r) {
        r.level = 0.02;
        r.prob = 0.25;
    });
    rows.row<TiltShift>(Preset::TiltShiftUpper, Preset::TiltShiftUpper_Desc, BLUR, [](auto& r) {
        r.a1 = 0.0;
        r.b1 = 1.0;
        r.c1 = 0.1;
        r.a2 = 0.0;
        r.b2 = 1.0;
        r.c2 = -0.43;
        r.smns = 0.1;
        r.brns = 0.01;
    });
    rows.row<TiltShift>(Preset::TiltShiftMiddle, Preset::TiltShiftMiddle_Desc, BLUR, [](auto& r) {
        r.a1 = 0.0;
        r.b1 = 1.0;
        r.c1 = -0.23;
        r.a2 = 0.0;
        r.b2 = 1.0;
        r.c2 = -0.77;
        r.smns = 0.1;
        r.brns = 0.01;
    });
    rows.row<TiltShift>(Preset::TiltShiftLower, Preset::TiltShiftLower_Desc, BLUR, [](auto& r) {
        r.a1 = 0.0;
        r.b1 = 1.0;
        r.c1 = -0.57;
        r.a2 = 0.0;
        r.b2 = 1.0;
        r.c2 = -1.1;
        r.smns = 0.1;
        r.brns = 0.01;
    });
    rows.row<HalfTone>(Preset::HalfToneYellow, Preset::HalfToneYellow_Desc, ARTISTIC, [](auto& r) {
        r.bkgnd = 0;
        r.dtclr = 0xFFFF00u;
        r.threshold = 0.75;
        r.scale = 0.0012;
        r.angle = 30;
    });
    rows.row<HalfTone>(Preset::HalfToneBlue, Preset::HalfToneBlue_Desc, ARTISTIC, [](auto& r) {
        r.bkgnd = 0;
        r.dtclr = 0x8F8FFFu;
        r.threshold = 0.75;
        r.scale = 0.001;
        r.angle = 60;
    });
    rows.row<HalfTone>(Preset::HalfTonePurple, Preset::HalfTonePurple_Desc, ARTISTIC, [](auto& r) {
        r.bkgnd = 0;
        r.dtclr = 0xFF00FFu;
        r.threshold = 0.75;
        r.scale = 0.0015;
        r.angle = 30;
    });
    rows.row<HalfTone>(Preset::HalfToneWhite, Preset::HalfToneWhite_Desc, ARTISTIC, [](auto& r) {
        r.bkgnd = 0;
        r.dtclr = 0xFFFFFFu;
        r.threshold = 0.75;
        r.scale = 0.0012;
        r.angle = 30;
    });
    rows.row<HalfTone>(Preset::HalfToneColour, Preset::HalfToneColour_Desc, ARTISTIC, [](auto& r) {
        r.bkgnd = 0;
        r.dtclr = 0xFF000000u;
        r.threshold = 0.75;
        r.scale = 0.001;
        r.angle = 60;
    });
    rows.row<MotionBlur>(Preset::MotionBlur, Preset::MotionBlur_Desc, BLUR, [](auto& r) { r.scale = 0.8; });
    rows.row<BokehBlur>(Preset::BokehBlurBokeh, Preset::BokehBlurBokeh_Desc, BLUR, [](auto& r) { r.preset = 2; });
    rows.row<BokehBlur>(Preset::BokehBlurBang, Preset::BokehBlurBang_Desc, BLUR, [](auto& r) { r.preset = 0; });
    rows.row<BokehBlur>(
        Preset::BokehBlurButterfly, Preset::BokehBlurButterfly_Desc, BLUR, [](auto& r) { r.preset = 3; });
    rows.row<BokehBlur>(Preset::BokehBlurClover, Preset::BokehBlurClover_Desc, BLUR, [](auto& r) { r.preset = 4; });
    rows.row<BokehBlur>(Preset::BokehBlurDiamond, Preset::BokehBlurDiamond_Desc, BLUR, [](auto& r) { r.preset = 5; });
    rows.row<BokehBlur>(Preset::BokehBlurHeart, Preset::BokehBlurHeart_Desc, BLUR, [](auto& r) { r.preset = 6; });
    rows.row<BokehBlur>(Preset::BokehBlurRedstar, Preset::BokehBlurRedstar_Desc, BLUR, [](auto& r) { r.preset = 8; });
    rows.row<BokehBlur>(
        Preset::BokehBlurSnowflake, Preset::BokehBlurSnowflake_Desc, BLUR, [](auto& r) { r.preset = 7; });
    rows.row<BokehBlur>(Preset::BokehBlurBlossom, Preset::BokehBlurBlossom_Desc, BLUR, [](auto& r) { r.preset = 1; });
    rows.row<LensFlare>(Preset::LensFlare1, Preset::LensFlare1_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 0; });
    rows.row<LensFlare>(Preset::LensFlare2, Preset::LensFlare2_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 1; });
    rows.row<LensFlare>(Preset::LensFlare3, Preset::LensFlare3_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 2; });
    rows.row<LensFlare>(Preset::LensFlare4, Preset::LensFlare4_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 3; });
    rows.row<LensFlare>(Preset::LensFlare5, Preset::LensFlare5_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 6; });
    rows.row<LensFlare>(Preset::LensFlare6, Preset::LensFlare6_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 7; });
    rows.row<LightLeaks>(Preset::LightLeaks1, Preset::LightLeaks1_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 0; });
    rows.row<LightLeaks>(Preset::LightLeaks2, Preset::LightLeaks2_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 1; });
    rows.row<LightLeaks>(Preset::LightLeaks3, Preset::LightLeaks3_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 2; });
    rows.row<LightLeaks>(Preset::LightLeaks4, Preset::LightLeaks4_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 3; });
    rows.row<LightLeaks>(Preset::LightLeaks5, Preset::LightLeaks5_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 4; });
    rows.row<LightLeaks>(Preset::LightLeaks6, Preset::LightLeaks6_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 5; });
    rows.row<LightLeaks>(Preset::LightLeaks7, Preset::LightLeaks7_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 6; });
    rows.row<LightLeaks>(Preset::LightLeaks8, Preset::LightLeaks8_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 7; });
    rows.row<LightLeaks>(Preset::LightLeaks9, Preset::LightLeaks9_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 8; });
    rows.row<LightLeaks>(Preset::LightLeaks10, Preset::LightLeaks10_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 9; });
    rows.row<LightLeaks>(Preset::LightLeaks11, Preset::LightLeaks11_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 10; });
    rows.row<LightLeaks>(Preset::LightLeaks12, Preset::LightLeaks12_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 11; });
    rows.row<LightLeaks>(Preset::LightLeaks13, Preset::LightLeaks13_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 12; });
    rows.row<LightLeaks>(Preset::LightLeaks14, Preset::LightLeaks14_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 13; });
    rows.row<LightLeaks>(Preset::LightLeaks15, Preset::LightLeaks15_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 14; });
    rows.row<LightLeaks>(Preset::LightLeaks16, Preset::LightLeaks16_Desc, LIGHT_LEAKS, [](auto& r) { r.Presets = 15; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter1, Preset::VignetteFilter1_Desc, VIGNETTE, [](auto& r) { r.preset = 0; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter2, Preset::VignetteFilter2_Desc, VIGNETTE, [](auto& r) { r.preset = 1; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter3, Preset::VignetteFilter3_Desc, VIGNETTE, [](auto& r) { r.preset = 2; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter4, Preset::VignetteFilter4_Desc, VIGNETTE, [](auto& r) { r.preset = 3; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter5, Preset::VignetteFilter5_Desc, VIGNETTE, [](auto& r) { r.preset = 4; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter6, Preset::VignetteFilter6_Desc, VIGNETTE, [](auto& r) { r.preset = 5; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter7, Preset::VignetteFilter7_Desc, VIGNETTE, [](auto& r) { r.preset = 6; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter8, Preset::VignetteFilter8_Desc, VIGNETTE, [](auto& r) { r.preset = 7; });
    rows.row<VignetteFilter>(
        Preset::VignetteFilter9, Preset::VignetteFilter9_Desc, VIGNETTE, [](auto& r) { r.preset = 8; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_01, Preset::ColorFilter_01_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 0; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_02, Preset::ColorFilter_02_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 1; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_03, Preset::ColorFilter_03_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 2; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_04, Preset::ColorFilter_04_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 3; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_05, Preset::ColorFilter_05_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 4; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_06, Preset::ColorFilter_06_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 5; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_07, Preset::ColorFilter_07_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 6; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_08, Preset::ColorFilter_08_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 7; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_09, Preset::ColorFilter_09_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 8; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_10, Preset::ColorFilter_10_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 9; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_11, Preset::ColorFilter_11_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 10; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_12, Preset::ColorFilter_12_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 11; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_13, Preset::ColorFilter_13_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 12; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_14, Preset::ColorFilter_14_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 13; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_15, Preset::ColorFilter_15_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 14; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_16, Preset::ColorFilter_16_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 15; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_17, Preset::ColorFilter_17_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 16; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_18, Preset::ColorFilter_18_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 17; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_19, Preset::ColorFilter_19_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 18; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_20, Preset::ColorFilter_20_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 19; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_21, Preset::ColorFilter_21_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 20; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_22, Preset::ColorFilter_22_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 21; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_23, Preset::ColorFilter_23_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 22; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_24, Preset::ColorFilter_24_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 23; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_25, Preset::ColorFilter_25_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 24; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_26, Preset::ColorFilter_26_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 25; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_27, Preset::ColorFilter_27_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 26; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_28, Preset::ColorFilter_28_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 27; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_29, Preset::ColorFilter_29_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 28; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_30, Preset::ColorFilter_30_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 29; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_31, Preset::ColorFilter_31_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 30; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_32, Preset::ColorFilter_32_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 31; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_33, Preset::ColorFilter_33_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 32; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_34, Preset::ColorFilter_34_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 33; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_35, Preset::ColorFilter_35_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 34; });
    rows.row<ColorFilter>(
        Preset::ColorFilter_36, Preset::ColorFilter_36_Desc, COLOR_FILTERS, [](auto& r) { r.preset = 35; });
    rows.row<FindEdges>(Preset::FindEdgesSketch, Preset::FindEdgesSketch_Desc, ARTISTIC, [](auto& r) {
        r.blend = 1.0;
        r.sensibility = 0.5;
        r.type = 1;
    });
    rows.row<FishEye>(Preset::FishEyeFront, Preset::FishEyeFront_Desc, ADJUST, [](auto& r) { r.deviation = 0.3; });
    rows.row<FishEye>(Preset::FishEyeBack, Preset::FishEyeBack_Desc, ADJUST, [](auto& r) { r.deviation = -0.04; });
    rows.row<ColorBrush>(Preset::ColorBrushSketch, Preset::ColorBrushSketch_Desc, ARTISTIC, [](auto& r) {
        r.pType = 0;
        r.angle = -45;
        r.size = 45;
        r.rough = 30;
    });
    rows.row<ColorBrush>(Preset::ColorBrushUnderpainting, Preset::ColorBrushUnderpainting_Desc, ARTISTIC, [](auto& r) {
        r.pType = 1;
        r.angle = 45;
        r.size = 45;
        r.rough = 30;
    });
    rows.row<FilmStrip>(Preset::FilmStripInline, Preset::FilmStripInline_Desc, ARTISTIC, [](auto& r) { r.type = 0; });
    rows.row<FilmStrip>(Preset::FilmStripSpider, Preset::FilmStripSpider_Desc, ARTISTIC, [](auto& r) { r.type = 1; });
    rows.row<FilmStrip>(Preset::FilmStripPanels, Preset::FilmStripPanels_Desc, ARTISTIC, [](auto& r) { r.type = 2; });
    rows.row<ColorMixBurn>(
        Preset::ColorMixBurn, Preset::ColorMixBurn_Desc, ARTISTIC, [](auto& r) { r.strength = 1.0; });
    rows.row<ColorSelect>(Preset::ColorSelectRed, Preset::ColorSelectRed_Desc, ARTISTIC, [](auto& r) {
        r.color = 0xFF0000u;
        r.hueTolerance = 60;
        r.harshness = 0;
        r.transparency = 0;
    });
    rows.row<ColorSelect>(Preset::ColorSelectGreen, Preset::ColorSelectGreen_Desc, ARTISTIC, [](auto& r) {
        r.color = 0x00FF00u;
        r.hueTolerance = 60;
        r.harshness = 0;
        r.transparency = 0;
    });
    rows.row<ColorSelect>(Preset::ColorSelectBlue, Preset::ColorSelectBlue_Desc, ARTISTIC, [](auto& r) {
        r.color = 0x0000FFu;
        r.hueTolerance = 60;
        r.harshness = 0;
        r.transparency = 0;
    });
    rows.row<ColorMixExchange>(
        Preset::ColorMixExchangeRed, Preset::ColorMixExchangeRed_Desc, ARTISTIC, [](auto& r) { r.color = 0xFF0000u; });
    rows.row<ColorMixExchange>(Preset::ColorMixExchangeGreen, Preset::ColorMixExchangeGreen_Desc, ARTISTIC,
        [](auto& r) { r.color = 0x00FF00u; });
    rows.row<ColorMixExchange>(Preset::ColorMixExchangeBlue, Preset::ColorMixExchangeBlue_Desc, ARTISTIC,
        [](auto& r) { r.color = 0x0000FFu; });
    rows.row<FixVertVideo>(Preset::FixVertVideo, Preset::FixVertVideo_Desc, ADJUST);
}

void publishAudioTable()
{
    // Audio rows have no category and no list leaves one out.
    Rows rows(CollectionID::EFFECTS_AUDIO, kAudioStatus, Registrator::preview, sendRow);
    rows.row<AudioRadio>(Preset::Radio, Preset::Radio_Desc, {}, [](AudioRadio& r) {
        r.gainUp = 20;
        r.gainDown = 50;
        r.lBound = 200;
        r.rBound = 8000;
        r.crackleP = 8;
        r.noise = 0.05;
    });
    rows.row<AudioEcho>(Preset::Echo, Preset::Echo_Desc, {}, [](AudioEcho& r) {
        r.Add(300, 0.5);
        r.Add(600, 0.2);
    });
    rows.row<AudioMuffle>(Preset::Muffle, Preset::Muffle_Desc, {}, [](AudioMuffle& r) {
        r.gainUp = 10;
        r.gainDown = 50;
        r.mean = 500;
        r.dispersion = 3.0;
    });
    rows.row<AudioPhone>(Preset::Phone, Preset::Phone_Desc, {}, [](AudioPhone& r) {
        r.gainUp = 20;
        r.gainDown = 50;
        r.lBound = 200;
        r.rBound = 8000;
    });
    // The higher the voice, the smaller the factor.
    rows.row<AudioPitch>(Preset::PitchVeryHigh, Preset::PitchVeryHigh_Desc, {}, [](AudioPitch& r) { r.pitch = 0.67; });
    rows.row<AudioPitch>(Preset::PitchHigh, Preset::PitchHigh_Desc, {}, [](AudioPitch& r) { r.pitch = 0.8; });
    rows.row<AudioPitch>(Preset::PitchLow, Preset::PitchLow_Desc, {}, [](AudioPitch& r) { r.pitch = 1.25; });
    rows.row<AudioPitch>(Preset::PitchVeryLow, Preset::PitchVeryLow_Desc, {}, [](AudioPitch& r) { r.pitch = 1.5; });
    rows.row<AudioRobot>(Preset::Robot, Preset::Robot_Desc, {}, [](AudioRobot& r) {
        r.level = 1.0;
        r.pitch = 1.1;
    });
}

} // namespace

Registrator* Registrator::instance()
{
    static Registrator registrator;
    return &registrator;
}

Registrator::Registrator()
    : PubSub::Agent("EffectsRegistrator")
{ }

Registrator::~Registrator() = default;

void Registrator::registerVideoEffects()
{
    registerVideoEffects(Configuration::disabledPresets, Configuration::featuredPresets);
}

void Registrator::registerVideoEffects(std::set<std::string> const& disabled, std::set<std::string> const& featured)
{
    send(EditorCollection::RegisterCategoriesRequest<Effect::Object>(
        CollectionID::EFFECTS_VIDEO, Configuration::effectCategories, FEATURED));
    if (!collectionExists(CollectionID::EFFECTS_VIDEO))
        return;
    Rows rows(CollectionID::EFFECTS_VIDEO, kVideoStatus, preview, sendRow, disabled, featured, FEATURED);
    publishVideoTable(rows);
}

void Registrator::registerAudioEffects()
{
    send(EditorCollection::RegisterCategoriesRequest<Effect::Object>(CollectionID::EFFECTS_AUDIO, {}, std::string()));
    if (!collectionExists(CollectionID::EFFECTS_AUDIO))
        return;
    publishAudioTable();
}

Types::Image* Registrator::preview(std::string const& name)
{
    static Types::PictureShelf pictures(QStringLiteral(":/effects/"));
    return pictures.take(QString::fromUtf8(name.c_str()));
}

} // namespace Effect
