#include "SettingsFactory.h"

#include "AudioRecords.h"
#include "SettingsFactoryPresets.h"
#include "VideoRecords.h"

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

#include <glog/logging.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsTransform.h>
#include <procbase/ImplNames.h>

#include <QColor>

#include <cstdint>
#include <memory>
#include <typeinfo>

namespace Effect {

namespace {

namespace Proc = Vorlix::Proc;

using SettingsPointer = std::unique_ptr<Proc::Settings>;

using Answer = SettingsRows::Answer;

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

// 0xAARRGGBB as a colour whose fourth component is 0.
Proc::Color colourOf(std::uint32_t argb)
{
    return Proc::Color {static_cast<std::uint8_t>(argb >> 16), static_cast<std::uint8_t>(argb >> 8),
        static_cast<std::uint8_t>(argb), 0};
}

// The key colour takes only the red, green and blue of the stored value; its alpha stays.
void setKeyColour(std::uint32_t argb, Proc::Color& colour)
{
    QColor const qt(static_cast<QRgb>(argb));
    colour.red = static_cast<std::uint8_t>(qt.red());
    colour.green = static_cast<std::uint8_t>(qt.green());
    colour.blue = static_cast<std::uint8_t>(qt.blue());
}

// The record as the class its type id names, or null (logged) when it is of another class.
template <class Record> Record const* view(Effect::Object const& record)
{
    auto const* viewed = dynamic_cast<Record const*>(&record);
    if (!viewed) {
        LOG(WARNING) << "Effect record " << record.GetNameInArchive() << " carries the type id " << record.id
                     << " of another class; it gets no settings";
    }
    return viewed;
}

// Settings made in their default state and filled by `fill` from the record viewed as its class;
// none when the view fails.
template <class Record, class Settings, class Fill>
Answer make(Effect::Object const& record, Fill fill, char const* implName = Proc::ImplNames::OGL)
{
    Record const* viewed = view<Record>(record);
    if (!viewed)
        return {};
    auto settings = std::make_unique<Settings>();
    fill(*viewed, *settings);
    return {std::move(settings), implName};
}

// The transform of a picture in picture (placement) or of a crop (zoom), without a time function.
template <class Record> Answer transform(Effect::Object const& record, bool crop)
{
    return make<Record, Proc::SettingsEffectTransform>(record, [crop](Record const& r, auto& s) {
        s.mode = 0;
        s.function = nullptr;
        Types::Transform const& t = r.transform;
        s.matrix = Proc::Matrix3x3(t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.m31, t.m32, t.m33);
        s.scalar = 1.0;
        s.crop = crop;
    });
}

// Both keys: the tolerance, then the record's integer scales turned into fractions.
template <class Record, class Settings> void fillKey(Record const& r, Settings& s, double startReal)
{
    s.hueTolerance = 80;
    s.noise = 0.0;
    s.harshness = startReal;
    s.transparency = startReal;
    s.color = Proc::Color {0, 0, 0, s.color.alpha};
    s.SetParams(r.hueTolerance, r.noiseLevel / 256.0, r.harshness / 100.0, r.transparency / 100.0);
    setKeyColour(r.color, s.color);
}

// 1 when only one of the two is set, 2 when both are; both clear keep the settings' value.
void setMode(bool magic, bool own, int& mode)
{
    if (magic && own)
        mode = 2;
    else if (magic != own)
        mode = 1;
}

// Enumerations out of their range keep the settings' own value; every other value passes unchanged
// (the processing keeps it in safe bounds).
Answer answerFor(Effect::Object const& record, Vorlix::Conf::FrameInfo const& frameInfo)
{
    switch (record.id) {
    case AutoEnhance::TYPE_ID:
        return make<AutoEnhance, Proc::SettingsEffectMagicEnhance>(
            record,
            [](AutoEnhance const& r, auto& s) {
                setMode(r.magicEnhance, r.autoContrast, s.contrastMode);
                setMode(r.magicEnhance, r.autoSaturation, s.saturationMode);
                s.SetWhiteBalance(r.autoWhiteBalance ? 1 : 0);
            },
            Proc::ImplNames::DEFAULT);
    case Sharpen::TYPE_ID:
        return make<Sharpen, Proc::SettingsEffectSharpen>(
            record, [](Sharpen const& r, auto& s) { s.SetLevel(r.level); });
    case RetroArtefacts::TYPE_ID:
        return make<RetroArtefacts, Proc::SettingsEffectRetroArtefacts>(record, [](RetroArtefacts const& r, auto& s) {
            s.SetShake(r.shake);
            s.SetVignetting(r.vignetting);
            s.SetGrain(static_cast<int>(r.grain));
            s.SetScratches(static_cast<int>(r.scratches));
            s.SetRollerTrack(static_cast<int>(r.rollerTrack));
        });
    case RetroColors::TYPE_ID:
        return make<RetroColors, Proc::SettingsEffectRetroColors>(record, [](RetroColors const& r, auto& s) {
            s.SetType(0);
            if (within(r.type, 0, 3))
                s.SetType(r.type);
        });
    case Flip::TYPE_ID:
        return make<Flip, Proc::SettingsEffectFlip>(record, [](Flip const& r, auto& s) {
            s.horizontal = r.horizontal;
            s.vertical = r.vertical;
        });
    case Mirror::TYPE_ID:
        return make<Mirror, Proc::SettingsEffectMirror>(record, [](Mirror const& r, auto& s) {
            s.SetVerticalMode(0);
            s.SetHorizontalMode(2);
            if (within(r.vertical, 0, 2))
                s.SetVerticalMode(r.vertical);
            if (within(r.horizontal, 0, 2))
                s.SetHorizontalMode(r.horizontal);
        });
    case Blur::TYPE_ID:
        return make<Blur, Proc::SettingsEffectBlurGaussian>(record, [](Blur const& r, auto& s) {
            s.SetScale(0.02);
            s.SetScale(r.scale);
        });
    case CameraShake::TYPE_ID:
        return make<CameraShake, Proc::SettingsEffectCameraShake>(record, [](CameraShake const& r, auto& s) {
            s.SetSettings(0.35, 0.35, 0.2, 0.2, 0.8);
            s.SetSettings(r.shuft_x, r.shuft_y, r.rotate, r.frequency, r.persistence);
        });
    case AddNoize::TYPE_ID:
        return make<AddNoize, Proc::SettingsEffectAddNoize>(record, [](AddNoize const& r, auto& s) {
            s.SetLevel(0.15);
            s.SetType(1);
            if (within(r.type, 0, 1))
                s.SetType(r.type);
            s.SetLevel(r.level);
        });
    case Invert::TYPE_ID:
        return make<Invert, Proc::SettingsEffectInvert>(record, [](Invert const&, auto&) {});
    case PictureInPicture::TYPE_ID:
        return transform<PictureInPicture>(record, false);
    case ChromaKey::TYPE_ID:
        return make<ChromaKey, Proc::SettingsEffectChromakey>(
            record, [](ChromaKey const& r, auto& s) { fillKey(r, s, 0.5); });
    case Opacity::TYPE_ID:
        return make<Opacity, Proc::SettingsEffectOpacity>(
            record, [](Opacity const& r, auto& s) { s.SetOpacity(r.opacity); });
    case Twirl::TYPE_ID:
        return make<Twirl, Proc::SettingsEffectTwirl>(record, [](Twirl const& r, auto& s) {
            s.SetParams(0, 0.1, 0, 0.2);
            s.SetParams(r.startRotate, r.speedRotate, r.startTwirl, r.speedTwirl);
        });
    case Vertigo::TYPE_ID:
        return make<Vertigo, Proc::SettingsEffectVertigo>(record, [](Vertigo const& r, auto& s) {
            s.SetParams(0.07, 0.05);
            s.SetParams(r.scale, r.speed);
        });
    case VHS::TYPE_ID:
        return make<VHS, Proc::SettingsEffectVHS>(record, [](VHS const& r, auto& s) {
            s.SetParams(0.2, 0.05, 1.0, 0.5);
            s.SetParams(r.speed, r.shift, r.smoothness, r.relief);
        });
    case Stripes::TYPE_ID:
        return make<Stripes, Proc::SettingsEffectStripes>(record, [](Stripes const& r, auto& s) {
            s.SetCount(128);
            s.SetDeep(0.999);
            s.SetCount(r.count);
            s.SetDeep(r.deep);
        });
    case Mosaic::TYPE_ID:
        return make<Mosaic, Proc::SettingsEffectMosaic>(record, [](Mosaic const& r, auto& s) {
            s.SetType(0);
            if (within(r.type, 0, 1))
                s.SetType(r.type);
            s.SetAmountHor(r.amountHor);
            s.SetAmountVer(r.amountVer);
        });
    case ManualEnhance::TYPE_ID:
        return make<ManualEnhance, Proc::SettingsEffectMagicEnhance>(
            record,
            [](ManualEnhance const& r, auto& s) {
                s.SetGamma(r.gamma);
                s.highlights = r.highlights;
                s.shadows = r.shadows;
                s.SetBrightness(r.brightness);
                s.SetContrast(r.contrast);
                s.SetSaturation(r.saturation);
                // Any stored hue, INT_MIN included, becomes 0 to 359.
                s.hue = (r.hue % 360 + 360) % 360;
                s.SetTemperature(r.temperature);
                s.SetTint(r.tint);
            },
            Proc::ImplNames::DEFAULT);
    case Posterize::TYPE_ID:
        return make<Posterize, Proc::SettingsEffectPosterize>(record, [](Posterize const& r, auto& s) {
            s.colorsNumber = 15;
            s.grey = false;
            s.channel = -1;
            s.SetColorsNumber(r.colorsNumber);
        });
    case FindEdges::TYPE_ID:
        return make<FindEdges, Proc::SettingsEffectFindEdges>(record, [](FindEdges const& r, auto& s) {
            s.SetParams(0, 1.0, 1.0);
            if (within(r.type, 0, 1))
                s.SetParams(r.type, r.blend, r.sensibility);
        });
    case OilPaint::TYPE_ID:
        return make<OilPaint, Proc::SettingsEffectOilPaint>(
            record, [](OilPaint const& r, auto& s) { s.SetRadius(r.radius); });
    case GlassMosaic::TYPE_ID:
        return make<GlassMosaic, Proc::SettingsEffectGlassMosaic>(record, [](GlassMosaic const& r, auto& s) {
            s.SetParams(0.5, 0.1, 0.25, 0.25);
            s.SetParams(r.angle, r.curve, r.repeatsh, r.repeatsv);
        });
    case Erosion::TYPE_ID:
        return make<Erosion, Proc::SettingsEffectErosion>(record, [](Erosion const& r, auto& s) {
            s.SetParams(0.01, 0);
            if (within(r.type, 0, 1))
                s.SetParams(r.radius, r.type);
        });
    case Diffuse::TYPE_ID:
        return make<Diffuse, Proc::SettingsEffectDiffuse>(record, [](Diffuse const& r, auto& s) {
            s.SetParams(0.05, 0.33);
            s.SetParams(r.level, r.prob);
        });
    case TiltShift::TYPE_ID:
        return make<TiltShift, Proc::SettingsEffectTiltShiftKWM>(record, [](TiltShift const& r, auto& s) {
            s.SetUpperLine(1, 2, -0.3333);
            s.SetLowerLine(2, 1, -0.6666);
            s.SetParams(0.05, 0.01);
            s.SetParams(r.smns, r.brns);
            s.SetUpperLine(r.a1, r.b1, r.c1);
            s.SetLowerLine(r.a2, r.b2, r.c2);
        });
    case Crop::TYPE_ID:
        return transform<Crop>(record, true);
    case Transpose::TYPE_ID:
        return make<Transpose, Proc::SettingsEffectTranspose>(record, [](Transpose const& r, auto& s) {
            s.angle = 0;
            // Quarter turns from the record's degrees, kept to 0..3 whatever the stored angle.
            for (int turns = ((r.angle / 90) % 4 + 4) % 4; turns > 0; --turns)
                s.AddAngle90();
        });
    case FishEye::TYPE_ID:
        return make<FishEye, Proc::SettingsEffectFishEye>(record, [](FishEye const& r, auto& s) {
            s.SetDeviation(-0.04);
            s.SetDeviation(r.deviation);
        });
    case ColorBrush::TYPE_ID:
        return make<ColorBrush, Proc::SettingsEffectColorBrush>(record, [](ColorBrush const& r, auto& s) {
            s.SetAngle(r.angle);
            s.SetSize(r.size);
            s.SetRough(r.rough);
            s.SetType(0);
            if (within(r.pType, 0, 1))
                s.SetType(r.pType);
        });
    case FilmStrip::TYPE_ID:
        return make<FilmStrip, Proc::SettingsEffectFilmStrip>(record, [](FilmStrip const& r, auto& s) {
            s.SetType(1);
            if (within(r.type, 0, 2))
                s.SetType(r.type + 1);
        });
    case ColorMixBurn::TYPE_ID:
        return make<ColorMixBurn, Proc::SettingsEffectColorMixBurn>(record, [](ColorMixBurn const& r, auto& s) {
            s.SetStrength(1.0);
            s.SetStrength(r.strength);
        });
    case ColorSelect::TYPE_ID:
        return make<ColorSelect, Proc::SettingsEffectColorSelect>(
            record, [](ColorSelect const& r, auto& s) { fillKey(r, s, 0.0); });
    case ColorMixExchange::TYPE_ID:
        return make<ColorMixExchange, Proc::SettingsEffectColorMixExchange>(
            record, [](ColorMixExchange const& r, auto& s) { s.SetColor(colourOf(r.color)); });
    case MotionBlur::TYPE_ID:
        return make<MotionBlur, Proc::SettingsEffectMotionBlur>(record, [](MotionBlur const& r, auto& s) {
            s.SetScale(0.02);
            s.SetScale(r.scale);
        });
    case HalfTone::TYPE_ID:
        return make<HalfTone, Proc::SettingsEffectHalfTone>(record, [](HalfTone const& r, auto& s) {
            s.SetBackgroundColor(colourOf(r.bkgnd));
            s.SetDotColor(colourOf(r.dtclr));
            s.SetParam((r.dtclr >> 24) / 255.0, r.threshold, r.scale, r.angle);
        });
    case FixVertVideo::TYPE_ID:
        return make<FixVertVideo, Proc::SettingsEffectFixVertVideo>(
            record, [&frameInfo](FixVertVideo const&, auto& s) { s.SetFrameInfo(frameInfo); });
    case FlyingObjects::TYPE_ID:
    case SideBySide::TYPE_ID:
    case Cutaway::TYPE_ID:
    case PopArt::TYPE_ID:
    case BokehBlur::TYPE_ID:
    case LensFlare::TYPE_ID:
    case LightLeaks::TYPE_ID:
    case VignetteFilter::TYPE_ID:
    case ColorFilter::TYPE_ID:
    case AudioEcho::TYPE_ID:
    case AudioReverberation::TYPE_ID:
    case AudioMuffle::TYPE_ID:
    case AudioPhone::TYPE_ID:
    case AudioRadio::TYPE_ID:
    case AudioPitch::TYPE_ID:
    case AudioRobot::TYPE_ID:
    case AudioNoiseSuppress::TYPE_ID:
    case AudioEqualizer::TYPE_ID:
    case MaskConceal::TYPE_ID:
    case MaskHighlight::TYPE_ID:
        return SettingsRows::answerFor(record, frameInfo);
    default:
        return {};
    }
}

} // namespace

SettingsFactory::SettingsFactory()
    : PubSub::Agent("Effect::SettingsFactory")
{
    subscribeAll(typeid(Effect::Object).name());
}

SettingsFactory::~SettingsFactory() = default;

void SettingsFactory::notify(Details::SettingsRequest const& request)
{
    if (!request.object)
        return;
    Answer answer = answerFor(*request.object, request.frameInfo);
    if (!answer.settings)
        return;
    // The receiver owns the record.
    publish(Details::SettingsNotification(request.object, answer.settings.release(), answer.implName));
}

} // namespace Effect
