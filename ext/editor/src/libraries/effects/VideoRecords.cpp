#include "VideoRecords.h"

#include "Serialize/Archive.h"

namespace Effect {

// In the order the effect archive names are registered.
Serialize::Registrator Sharpen::s_registrator("Effect::Sharpen", new Sharpen::Creator);
Serialize::Registrator RetroArtefacts::s_registrator("Effect::RetroArtefacts", new RetroArtefacts::Creator);
Serialize::Registrator RetroColors::s_registrator("Effect::RetroColors", new RetroColors::Creator);
Serialize::Registrator Flip::s_registrator("Effect::Flip", new Flip::Creator);
Serialize::Registrator Mirror::s_registrator("Effect::Mirror", new Mirror::Creator);
Serialize::Registrator Blur::s_registrator("Effect::Blur", new Blur::Creator);
Serialize::Registrator CameraShake::s_registrator("Effect::CameraShake", new CameraShake::Creator);
Serialize::Registrator AddNoize::s_registrator("Effect::AddNoize", new AddNoize::Creator);
Serialize::Registrator Invert::s_registrator("Effect::Invert", new Invert::Creator);
Serialize::Registrator FlyingObjects::s_registrator("Effect::FlyingObjects", new FlyingObjects::Creator);
Serialize::Registrator BokehBlur::s_registrator("Effect::BokehBlur", new BokehBlur::Creator);
Serialize::Registrator PopArt::s_registrator("Effect::PopArt", new PopArt::Creator);
Serialize::Registrator Twirl::s_registrator("Effect::Twirl", new Twirl::Creator);
Serialize::Registrator Vertigo::s_registrator("Effect::Vertigo", new Vertigo::Creator);
Serialize::Registrator VHS::s_registrator("Effect::VHS", new VHS::Creator);
Serialize::Registrator Stripes::s_registrator("Effect::Stripes", new Stripes::Creator);
Serialize::Registrator Mosaic::s_registrator("Effect::Mosaic", new Mosaic::Creator);
Serialize::Registrator Posterize::s_registrator("Effect::Posterize", new Posterize::Creator);
Serialize::Registrator FindEdges::s_registrator("Effect::FindEdges", new FindEdges::Creator);
Serialize::Registrator OilPaint::s_registrator("Effect::OilPaint", new OilPaint::Creator);
Serialize::Registrator GlassMosaic::s_registrator("Effect::GlassMosaic", new GlassMosaic::Creator);
Serialize::Registrator Erosion::s_registrator("Effect::Erosion", new Erosion::Creator);
Serialize::Registrator Diffuse::s_registrator("Effect::Diffuse", new Diffuse::Creator);
Serialize::Registrator TiltShift::s_registrator("Effect::TiltShift", new TiltShift::Creator);
Serialize::Registrator FishEye::s_registrator("Effect::FishEye", new FishEye::Creator);
Serialize::Registrator ColorBrush::s_registrator("Effect::ColorBrush", new ColorBrush::Creator);
Serialize::Registrator FilmStrip::s_registrator("Effect::FilmStrip", new FilmStrip::Creator);
Serialize::Registrator ColorFilter::s_registrator("Effect::ColorFilter", new ColorFilter::Creator);
Serialize::Registrator ColorMixBurn::s_registrator("Effect::ColorMixBurn", new ColorMixBurn::Creator);
Serialize::Registrator ColorSelect::s_registrator("Effect::ColorSelect", new ColorSelect::Creator);
Serialize::Registrator ColorMixExchange::s_registrator("Effect::ColorMixExchange", new ColorMixExchange::Creator);
Serialize::Registrator MotionBlur::s_registrator("Effect::MotionBlur", new MotionBlur::Creator);
Serialize::Registrator HalfTone::s_registrator("Effect::HalfTone", new HalfTone::Creator);
Serialize::Registrator LensFlare::s_registrator("Effect::LensFlare", new LensFlare::Creator);
Serialize::Registrator LightLeaks::s_registrator("Effect::LightLeaks", new LightLeaks::Creator);
Serialize::Registrator VignetteFilter::s_registrator("Effect::VignetteFilter", new VignetteFilter::Creator);
Serialize::Registrator FixVertVideo::s_registrator("Effect::FixVertVideo", new FixVertVideo::Creator);

Sharpen::Sharpen()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_sharpen";
}

Sharpen::~Sharpen() = default;

template <class Archive> void Sharpen::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "level", level);
}

SERIALIZE_RECORD_DEFINITIONS(Sharpen, "Effect::Sharpen")

RetroArtefacts::RetroArtefacts()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_retro_artefacts";
}

RetroArtefacts::~RetroArtefacts() = default;

template <class Archive> void RetroArtefacts::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "shake", shake);
    Serialize::field(archive, "vignetting", vignetting);
    Serialize::field(archive, "grain", grain);
    Serialize::field(archive, "scratches", scratches);
    Serialize::field(archive, "rollerTrack", rollerTrack);
}

SERIALIZE_RECORD_DEFINITIONS(RetroArtefacts, "Effect::RetroArtefacts")

RetroColors::RetroColors()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effet_retro_colors";
}

RetroColors::~RetroColors() = default;

template <class Archive> void RetroColors::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(RetroColors, "Effect::RetroColors")

Flip::Flip()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_flip";
}

Flip::~Flip() = default;

template <class Archive> void Flip::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "vertical", vertical);
    Serialize::field(archive, "horizontal", horizontal);
}

SERIALIZE_RECORD_DEFINITIONS(Flip, "Effect::Flip")

Mirror::Mirror()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_mirror";
}

Mirror::~Mirror() = default;

template <class Archive> void Mirror::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "vertical", vertical);
    Serialize::field(archive, "horizontal", horizontal);
}

SERIALIZE_RECORD_DEFINITIONS(Mirror, "Effect::Mirror")

Blur::Blur()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_blur";
}

Blur::~Blur() = default;

template <class Archive> void Blur::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "scale", scale);
}

SERIALIZE_RECORD_DEFINITIONS(Blur, "Effect::Blur")

CameraShake::CameraShake()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_camera_shake";
}

CameraShake::~CameraShake() = default;

template <class Archive> void CameraShake::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "shuft_x", shuft_x);
    Serialize::field(archive, "shuft_y", shuft_y);
    Serialize::field(archive, "rotate", rotate);
    Serialize::field(archive, "frequency", frequency);
    Serialize::field(archive, "persistence", persistence);
}

SERIALIZE_RECORD_DEFINITIONS(CameraShake, "Effect::CameraShake")

AddNoize::AddNoize()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_add_noize";
}

AddNoize::~AddNoize() = default;

template <class Archive> void AddNoize::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "level", level);
}

SERIALIZE_RECORD_DEFINITIONS(AddNoize, "Effect::AddNoize")

Invert::Invert()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_invert";
}

Invert::~Invert() = default;

template <class Archive> void Invert::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(Invert, "Effect::Invert")

FlyingObjects::FlyingObjects()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_flying_objects";
}

FlyingObjects::~FlyingObjects() = default;

template <class Archive> void FlyingObjects::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(FlyingObjects, "Effect::FlyingObjects")

BokehBlur::BokehBlur()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_bokeh_blur";
}

BokehBlur::~BokehBlur() = default;

template <class Archive> void BokehBlur::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(BokehBlur, "Effect::BokehBlur")

PopArt::PopArt()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_pop_art";
}

PopArt::~PopArt() = default;

template <class Archive> void PopArt::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(PopArt, "Effect::PopArt")

Twirl::Twirl()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_twirl";
}

Twirl::~Twirl() = default;

template <class Archive> void Twirl::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "startRotate", startRotate);
    Serialize::field(archive, "speedRotate", speedRotate);
    Serialize::field(archive, "startTwirl", startTwirl);
    Serialize::field(archive, "speedTwirl", speedTwirl);
}

SERIALIZE_RECORD_DEFINITIONS(Twirl, "Effect::Twirl")

Vertigo::Vertigo()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_vertigo";
}

Vertigo::~Vertigo() = default;

template <class Archive> void Vertigo::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "scale", scale);
    Serialize::field(archive, "speed", speed);
}

SERIALIZE_RECORD_DEFINITIONS(Vertigo, "Effect::Vertigo")

VHS::VHS()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_vhs";
}

VHS::~VHS() = default;

template <class Archive> void VHS::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "speed", speed);
    Serialize::field(archive, "shift", shift);
    Serialize::field(archive, "smoothness", smoothness);
    Serialize::field(archive, "relief", relief);
}

SERIALIZE_RECORD_DEFINITIONS(VHS, "Effect::VHS")

Stripes::Stripes()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_stripes";
}

Stripes::~Stripes() = default;

template <class Archive> void Stripes::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "count", count);
    Serialize::field(archive, "deep", deep);
}

SERIALIZE_RECORD_DEFINITIONS(Stripes, "Effect::Stripes")

Mosaic::Mosaic()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_mosaic";
}

Mosaic::~Mosaic() = default;

template <class Archive> void Mosaic::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "type", type);
    Serialize::field(archive, "amountVer", amountVer);
    Serialize::field(archive, "amountHor", amountHor);
}

SERIALIZE_RECORD_DEFINITIONS(Mosaic, "Effect::Mosaic")

Posterize::Posterize()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_posterize";
}

Posterize::~Posterize() = default;

template <class Archive> void Posterize::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "colorsNumber", colorsNumber);
}

SERIALIZE_RECORD_DEFINITIONS(Posterize, "Effect::Posterize")

FindEdges::FindEdges()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_find_edges";
}

FindEdges::~FindEdges() = default;

template <class Archive> void FindEdges::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "blend", blend);
    Serialize::field(archive, "sensibility", sensibility);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(FindEdges, "Effect::FindEdges")

OilPaint::OilPaint()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_oil_paint";
}

OilPaint::~OilPaint() = default;

template <class Archive> void OilPaint::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "radius", radius);
}

SERIALIZE_RECORD_DEFINITIONS(OilPaint, "Effect::OilPaint")

GlassMosaic::GlassMosaic()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_glass_mosaic";
}

GlassMosaic::~GlassMosaic() = default;

template <class Archive> void GlassMosaic::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "angle", angle);
    Serialize::field(archive, "curve", curve);
    Serialize::field(archive, "repeatsh", repeatsh);
    Serialize::field(archive, "repeatsv", repeatsv);
}

SERIALIZE_RECORD_DEFINITIONS(GlassMosaic, "Effect::GlassMosaic")

Erosion::Erosion()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_errosion";
}

Erosion::~Erosion() = default;

template <class Archive> void Erosion::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "radius", radius);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(Erosion, "Effect::Erosion")

Diffuse::Diffuse()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_diffuse";
}

Diffuse::~Diffuse() = default;

template <class Archive> void Diffuse::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "level", level);
    Serialize::field(archive, "prob", prob);
}

SERIALIZE_RECORD_DEFINITIONS(Diffuse, "Effect::Diffuse")

TiltShift::TiltShift()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_tilt_shift";
}

TiltShift::~TiltShift() = default;

template <class Archive> void TiltShift::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "a1", a1);
    Serialize::field(archive, "b1", b1);
    Serialize::field(archive, "c1", c1);
    Serialize::field(archive, "a2", a2);
    Serialize::field(archive, "b2", b2);
    Serialize::field(archive, "c2", c2);
    Serialize::field(archive, "smns", smns);
    Serialize::field(archive, "brns", brns);
}

SERIALIZE_RECORD_DEFINITIONS(TiltShift, "Effect::TiltShift")

FishEye::FishEye()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_fishEye";
}

FishEye::~FishEye() = default;

template <class Archive> void FishEye::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "deviation", deviation);
}

SERIALIZE_RECORD_DEFINITIONS(FishEye, "Effect::FishEye")

ColorBrush::ColorBrush()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_colorBrush";
}

ColorBrush::~ColorBrush() = default;

template <class Archive> void ColorBrush::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "pType", pType);
    Serialize::field(archive, "angle", angle);
    Serialize::field(archive, "size", size);
    Serialize::field(archive, "rough", rough);
}

SERIALIZE_RECORD_DEFINITIONS(ColorBrush, "Effect::ColorBrush")

FilmStrip::FilmStrip()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_filmStrip";
}

FilmStrip::~FilmStrip() = default;

template <class Archive> void FilmStrip::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "type", type);
}

SERIALIZE_RECORD_DEFINITIONS(FilmStrip, "Effect::FilmStrip")

ColorFilter::ColorFilter()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_colorFilter";
}

ColorFilter::~ColorFilter() = default;

template <class Archive> void ColorFilter::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(ColorFilter, "Effect::ColorFilter")

ColorMixBurn::ColorMixBurn()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_colorMixBurn";
}

ColorMixBurn::~ColorMixBurn() = default;

template <class Archive> void ColorMixBurn::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "strength", strength);
}

SERIALIZE_RECORD_DEFINITIONS(ColorMixBurn, "Effect::ColorMixBurn")

ColorSelect::ColorSelect()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_colorSelect";
}

ColorSelect::~ColorSelect() = default;

template <class Archive> void ColorSelect::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "color", color);
    Serialize::field(archive, "hueTolerance", hueTolerance);
    Serialize::field(archive, "noiseLevel", noiseLevel);
    Serialize::field(archive, "harshness", harshness);
    Serialize::field(archive, "transparency", transparency);
}

SERIALIZE_RECORD_DEFINITIONS(ColorSelect, "Effect::ColorSelect")

ColorMixExchange::ColorMixExchange()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_colorMixExchange";
}

ColorMixExchange::~ColorMixExchange() = default;

template <class Archive> void ColorMixExchange::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "color", color);
}

SERIALIZE_RECORD_DEFINITIONS(ColorMixExchange, "Effect::ColorMixExchange")

MotionBlur::MotionBlur()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_motionBlur";
}

MotionBlur::~MotionBlur() = default;

template <class Archive> void MotionBlur::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "scale", scale);
}

SERIALIZE_RECORD_DEFINITIONS(MotionBlur, "Effect::MotionBlur")

HalfTone::HalfTone()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_halfTone";
}

HalfTone::~HalfTone() = default;

template <class Archive> void HalfTone::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "bkgnd", bkgnd);
    Serialize::field(archive, "dtclr", dtclr);
    Serialize::field(archive, "threshold", threshold);
    Serialize::field(archive, "scale", scale);
    Serialize::field(archive, "angle", angle);
}

SERIALIZE_RECORD_DEFINITIONS(HalfTone, "Effect::HalfTone")

LensFlare::LensFlare()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_lensFlare";
}

LensFlare::~LensFlare() = default;

template <class Archive> void LensFlare::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "Presets", Presets);
}

SERIALIZE_RECORD_DEFINITIONS(LensFlare, "Effect::LensFlare")

LightLeaks::LightLeaks()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_lightLeaks";
}

LightLeaks::~LightLeaks() = default;

template <class Archive> void LightLeaks::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "Presets", Presets);
}

SERIALIZE_RECORD_DEFINITIONS(LightLeaks, "Effect::LightLeaks")

VignetteFilter::VignetteFilter()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_vignette";
}

VignetteFilter::~VignetteFilter() = default;

template <class Archive> void VignetteFilter::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
    Serialize::field(archive, "preset", preset);
}

SERIALIZE_RECORD_DEFINITIONS(VignetteFilter, "Effect::VignetteFilter")

FixVertVideo::FixVertVideo()
{
    id = TYPE_ID;
    uniqueId = TYPE_ID;
    tag = "effect_fixVerticalVideo";
}

FixVertVideo::~FixVertVideo() = default;

template <class Archive> void FixVertVideo::InteractionWithArchive(Archive& archive)
{
    Serialize::base<VideoEffect>(archive, *this);
}

SERIALIZE_RECORD_DEFINITIONS(FixVertVideo, "Effect::FixVertVideo")

} // namespace Effect
