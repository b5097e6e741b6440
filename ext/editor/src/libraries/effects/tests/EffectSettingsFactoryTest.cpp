#include "EffectTestSupport.h"

#include "effects/AudioRecords.h"
#include "effects/SettingsFactory.h"
#include "effects/VideoRecords.h"

#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/AutoEnhance.h"
#include "Effect/ChromaKey.h"
#include "Effect/Crop.h"
#include "Effect/Cutaway.h"
#include "Effect/Details/SettingsMessages.h"
#include "Effect/ManualEnhance.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/Opacity.h"
#include "Effect/PictureInPicture.h"
#include "Effect/SideBySide.h"
#include "Effect/Transpose.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <glog/logging.h>
#include <testsupport/LogLines.h>

#include <gtest/gtest.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsTransform.h>
#include <procbase/ImplNames.h>

#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using EffectTests::Requester;

namespace Proc = Vorlix::Proc;
using Values = std::vector<double>;
using Record = std::unique_ptr<Effect::Object>;

template <class T> std::function<Record()> record(std::function<void(T&)> edit = {})
{
    return [edit] {
        auto made = std::make_unique<T>();
        if (edit)
            edit(*made);
        return Record(std::move(made));
    };
}

std::function<Record()> plain(uint32_t id)
{
    return [id] {
        auto made = std::make_unique<Effect::Object>();
        made->id = id;
        return made;
    };
}

template <class S> S const* as(Proc::Settings const& settings)
{
    return dynamic_cast<S const*>(&settings);
}

Values colour(Proc::Color const& c)
{
    return {double(c.red), double(c.green), double(c.blue), double(c.alpha)};
}

Values join(Values values, Values const& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

// Every parameter of a settings record, in a fixed order per class.
Values valuesOf(Proc::Settings const& settings)
{
    using namespace Proc;
    if (auto const* s = as<SettingsEffectMagicEnhance>(settings))
        return {double(s->contrastMode), double(s->saturationMode), double(s->whiteBalance), s->gamma,
            double(s->highlights), double(s->shadows), double(s->brightness), double(s->contrast), s->saturation,
            double(s->hue), double(s->temperature), double(s->tint)};
    if (auto const* s = as<SettingsEffectSharpen>(settings))
        return {s->level};
    if (auto const* s = as<SettingsEffectRetroArtefacts>(settings))
        return {
            double(s->shake), double(s->vignetting), double(s->grain), double(s->scratches), double(s->rollerTrack)};
    if (auto const* s = as<SettingsEffectRetroColors>(settings))
        return {double(s->type)};
    if (auto const* s = as<SettingsEffectFlip>(settings))
        return {double(s->horizontal), double(s->vertical)};
    if (auto const* s = as<SettingsEffectMirror>(settings))
        return {double(s->verticalMode), double(s->horizontalMode)};
    if (auto const* s = as<SettingsEffectBlurGaussian>(settings))
        return {s->scale};
    if (auto const* s = as<SettingsEffectCameraShake>(settings))
        return {s->shiftX, s->shiftY, s->rotate, s->frequency, s->persistence};
    if (auto const* s = as<SettingsEffectAddNoize>(settings))
        return {s->level, double(s->type)};
    if (as<SettingsEffectInvert>(settings))
        return {};
    if (auto const* s = as<SettingsEffectTransform>(settings)) {
        Values values {double(s->mode), double(bool(s->function))};
        for (std::size_t i = 0; i < Matrix3x3::Size; ++i)
            values.push_back(s->matrix[i]);
        return join(values, {s->scalar, double(s->crop)});
    }
    if (auto const* s = as<SettingsEffectChromakey>(settings))
        return join({double(s->hueTolerance), s->noise, s->harshness, s->transparency}, colour(s->color));
    if (auto const* s = as<SettingsEffectOpacity>(settings))
        return {s->opacity};
    if (auto const* s = as<SettingsEffectTwirl>(settings))
        return {s->startRotate, s->speedRotate, s->startTwirl, s->speedTwirl};
    if (auto const* s = as<SettingsEffectVertigo>(settings))
        return {s->scale, s->speed};
    if (auto const* s = as<SettingsEffectVHS>(settings))
        return {s->speed, s->shift, s->smoothness, s->relief};
    if (auto const* s = as<SettingsEffectStripes>(settings))
        return {double(s->count), s->deep};
    if (auto const* s = as<SettingsEffectMosaic>(settings))
        return {double(s->type), double(s->amountHor), double(s->amountVer)};
    if (auto const* s = as<SettingsEffectPosterize>(settings))
        return {double(s->colorsNumber), double(s->grey), double(s->channel)};
    if (auto const* s = as<SettingsEffectFindEdges>(settings))
        return {double(s->type), s->blend, s->sensibility};
    if (auto const* s = as<SettingsEffectOilPaint>(settings))
        return {double(s->radius)};
    if (auto const* s = as<SettingsEffectGlassMosaic>(settings))
        return {s->angle, s->curve, s->repeatsh, s->repeatsv};
    if (auto const* s = as<SettingsEffectErosion>(settings))
        return {s->radius, double(s->type)};
    if (auto const* s = as<SettingsEffectDiffuse>(settings))
        return {s->level, s->prob};
    if (auto const* s = as<SettingsEffectTiltShiftKWM>(settings))
        return {s->smns, s->brns, s->a1, s->b1, s->c1, s->a2, s->b2, s->c2};
    if (auto const* s = as<SettingsEffectTranspose>(settings))
        return {double(s->GetAngle())};
    if (auto const* s = as<SettingsEffectFishEye>(settings))
        return {s->deviation};
    if (auto const* s = as<SettingsEffectColorBrush>(settings))
        return {double(s->angle), double(s->size), double(s->rough), double(s->type)};
    if (auto const* s = as<SettingsEffectFilmStrip>(settings))
        return {double(s->GetType())};
    if (auto const* s = as<SettingsEffectColorMixBurn>(settings))
        return {s->strength};
    if (auto const* s = as<SettingsEffectColorSelect>(settings))
        return join({double(s->hueTolerance), s->noise, s->harshness, s->transparency}, colour(s->color));
    if (auto const* s = as<SettingsEffectColorMixExchange>(settings))
        return colour(s->color);
    if (auto const* s = as<SettingsEffectMotionBlur>(settings))
        return {s->scale};
    if (auto const* s = as<SettingsEffectHalfTone>(settings))
        return join(join(colour(s->backgroundColor), colour(s->dotColor)),
            {s->opacity, s->threshold, s->scale, double(s->angle)});
    if (auto const* s = as<SettingsEffectFixVertVideo>(settings))
        return {double(s->frameInfo.width), double(s->frameInfo.height), double(s->frameInfo.aspectX),
            double(s->frameInfo.aspectY)};
    ADD_FAILURE() << "no values for settings class " << settings.GetClassId();
    return {};
}

Values magic(int contrastMode, int saturationMode, int whiteBalance)
{
    return {double(contrastMode), double(saturationMode), double(whiteBalance), 1, 0, 0, 0, 0, 1, 0, 0, 0};
}

Values unitTransform(bool crop)
{
    return {0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, double(crop)};
}

// A transform record whose matrix holds 1..9, so that every element's place shows.
template <class T> std::function<Record()> numberedTransform()
{
    return record<T>([](T& r) {
        Types::Transform& t = r.transform;
        t.m11 = 1, t.m12 = 2, t.m13 = 3, t.m21 = 4, t.m22 = 5, t.m23 = 6, t.m31 = 7, t.m32 = 8, t.m33 = 9;
    });
}

} // namespace

TEST(EffectSettingsFactory, AnswersEveryDirectlyConvertedKindWithItsSettingsAndImplementation)
{
    using namespace Effect;
    using namespace Proc;
    SettingsFactory const factory;
    char const* const ogl = ImplNames::OGL;
    char const* const processor = ImplNames::DEFAULT;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
        unsigned classId;
        char const* implName;
        Values values;
    };
    Case const cases[] = {
        {"automatic enhancement, magic only", record<AutoEnhance>([](auto& r) { r.magicEnhance = true; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, magic(1, 1, 0)},
        {"automatic enhancement, magic and contrast",
            record<AutoEnhance>([](auto& r) { r.magicEnhance = r.autoContrast = r.autoWhiteBalance = true; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, magic(2, 1, 1)},
        {"automatic enhancement, saturation only", record<AutoEnhance>([](auto& r) { r.autoSaturation = true; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, magic(0, 1, 0)},
        {"automatic enhancement, all clear", record<AutoEnhance>(), SettingsEffectMagicEnhance::CLASS_ID, processor,
            magic(0, 0, 0)},
        {"sharpen", record<Sharpen>([](auto& r) { r.level = 0.7; }), SettingsEffectSharpen::CLASS_ID, ogl, {0.7}},
        {"old film",
            record<RetroArtefacts>([](auto& r) { r.shake = true, r.grain = 40, r.scratches = 3, r.rollerTrack = 70; }),
            SettingsEffectRetroArtefacts::CLASS_ID, ogl, {1, 0, 40, 3, 70}},
        {"old film, vignetting only", record<RetroArtefacts>([](auto& r) { r.vignetting = true; }),
            SettingsEffectRetroArtefacts::CLASS_ID, ogl, {0, 1, 0, 0, 0}},
        {"sepia", record<RetroColors>([](auto& r) { r.type = 3; }), SettingsEffectRetroColors::CLASS_ID, ogl, {3}},
        {"old colours, type 4", record<RetroColors>([](auto& r) { r.type = 4; }), SettingsEffectRetroColors::CLASS_ID,
            ogl, {0}},
        {"old colours, type -1", record<RetroColors>([](auto& r) { r.type = -1; }), SettingsEffectRetroColors::CLASS_ID,
            ogl, {0}},
        {"flip left to right", record<Flip>([](auto& r) { r.horizontal = true; }), SettingsEffectFlip::CLASS_ID, ogl,
            {1, 0}},
        {"flip top to bottom", record<Flip>([](auto& r) { r.vertical = true; }), SettingsEffectFlip::CLASS_ID, ogl,
            {0, 1}},
        {"mirror 5 and 1", record<Mirror>([](auto& r) { r.vertical = 5, r.horizontal = 1; }),
            SettingsEffectMirror::CLASS_ID, ogl, {0, 1}},
        {"mirror 2 and 0", record<Mirror>([](auto& r) { r.vertical = 2, r.horizontal = 0; }),
            SettingsEffectMirror::CLASS_ID, ogl, {2, 0}},
        {"mirror -1 and 3", record<Mirror>([](auto& r) { r.vertical = -1, r.horizontal = 3; }),
            SettingsEffectMirror::CLASS_ID, ogl, {0, 2}},
        {"blur", record<Blur>([](auto& r) { r.scale = 0.05; }), SettingsEffectBlurGaussian::CLASS_ID, ogl, {0.05}},
        {"blur of a negative scale", record<Blur>([](auto& r) { r.scale = -3; }), SettingsEffectBlurGaussian::CLASS_ID,
            ogl, {-3}},
        {"camera shake", record<CameraShake>([](auto& r) {
             r.shuft_x = 0.1, r.shuft_y = 0.2, r.rotate = 0.3, r.frequency = 0.4, r.persistence = 0.5;
         }),
            SettingsEffectCameraShake::CLASS_ID, ogl, {0.1, 0.2, 0.3, 0.4, 0.5}},
        {"grey noise", record<AddNoize>([](auto& r) { r.type = 0, r.level = 0.4; }), SettingsEffectAddNoize::CLASS_ID,
            ogl, {0.4, 0}},
        {"noise of type 5", record<AddNoize>([](auto& r) { r.type = 5, r.level = 0.3; }),
            SettingsEffectAddNoize::CLASS_ID, ogl, {0.3, 1}},
        {"invert", record<Invert>(), SettingsEffectInvert::CLASS_ID, ogl, {}},
        {"picture in picture", numberedTransform<PictureInPicture>(), SettingsEffectTransform::CLASS_ID, ogl,
            {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 0}},
        {"default crop", record<Crop>(), SettingsEffectTransform::CLASS_ID, ogl, unitTransform(true)},
        {"crop", numberedTransform<Crop>(), SettingsEffectTransform::CLASS_ID, ogl,
            {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1}},
        {"chroma key 128, 50, 100", record<ChromaKey>([](auto& r) {
             r.color = 0x80FF8040, r.hueTolerance = 30, r.noiseLevel = 128, r.harshness = 50, r.transparency = 100;
         }),
            SettingsEffectChromakey::CLASS_ID, ogl, {30, 0.5, 0.5, 1.0, 0xFF, 0x80, 0x40, 255}},
        {"half opacity", record<Opacity>([](auto& r) { r.opacity = 0.5; }), SettingsEffectOpacity::CLASS_ID, ogl,
            {0.5}},
        {"twirl",
            record<Twirl>([](auto& r) { r.startRotate = 1, r.speedRotate = 2, r.startTwirl = 3, r.speedTwirl = 4; }),
            SettingsEffectTwirl::CLASS_ID, ogl, {1, 2, 3, 4}},
        {"vertigo", record<Vertigo>([](auto& r) { r.scale = 0.3, r.speed = 0.4; }), SettingsEffectVertigo::CLASS_ID,
            ogl, {0.3, 0.4}},
        {"tape", record<VHS>([](auto& r) { r.speed = 0.1, r.shift = 0.2, r.smoothness = 0.3, r.relief = 0.4; }),
            SettingsEffectVHS::CLASS_ID, ogl, {0.1, 0.2, 0.3, 0.4}},
        {"stripes", record<Stripes>([](auto& r) { r.count = 64, r.deep = 0.5; }), SettingsEffectStripes::CLASS_ID, ogl,
            {64, 0.5}},
        {"stripes of count -1", record<Stripes>([](auto& r) { r.count = -1; }), SettingsEffectStripes::CLASS_ID, ogl,
            {-1, 0.999}},
        {"mosaic 12 across, 7 down", record<Mosaic>([](auto& r) { r.type = 1, r.amountHor = 12, r.amountVer = 7; }),
            SettingsEffectMosaic::CLASS_ID, ogl, {1, 12, 7}},
        {"mosaic of type 2", record<Mosaic>([](auto& r) { r.type = 2, r.amountHor = 0, r.amountVer = -4; }),
            SettingsEffectMosaic::CLASS_ID, ogl, {0, 0, -4}},
        {"manual enhancement", record<ManualEnhance>([](auto& r) {
             r.gamma = 1.5, r.highlights = 20, r.shadows = -30, r.brightness = 40, r.contrast = -50;
             r.saturation = 0.5, r.hue = 120, r.temperature = 60, r.tint = -70;
         }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, {0, 0, 0, 1.5, 20, -30, 40, -50, 0.5, 120, 60, -70}},
        {"manual enhancement, hue -30", record<ManualEnhance>([](auto& r) { r.hue = -30; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, {0, 0, 0, 1, 0, 0, 0, 0, 1, 330, 0, 0}},
        {"manual enhancement, hue 725", record<ManualEnhance>([](auto& r) { r.hue = 725; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, {0, 0, 0, 1, 0, 0, 0, 0, 1, 5, 0, 0}},
        {"manual enhancement, the lowest hue", record<ManualEnhance>([](auto& r) { r.hue = INT_MIN; }),
            SettingsEffectMagicEnhance::CLASS_ID, processor, {0, 0, 0, 1, 0, 0, 0, 0, 1, 232, 0, 0}},
        {"posterize", record<Posterize>([](auto& r) { r.colorsNumber = 4; }), SettingsEffectPosterize::CLASS_ID, ogl,
            {4, 0, -1}},
        {"posterize to one colour", record<Posterize>([](auto& r) { r.colorsNumber = 1; }),
            SettingsEffectPosterize::CLASS_ID, ogl, {1, 0, -1}},
        {"pencil edges", record<FindEdges>([](auto& r) { r.type = 1, r.blend = 0.3, r.sensibility = 0.6; }),
            SettingsEffectFindEdges::CLASS_ID, ogl, {1, 0.3, 0.6}},
        {"edges of type 2", record<FindEdges>([](auto& r) { r.type = 2, r.blend = 0.3, r.sensibility = 0.6; }),
            SettingsEffectFindEdges::CLASS_ID, ogl, {0, 1, 1}},
        {"oil paint", record<OilPaint>([](auto& r) { r.radius = 9; }), SettingsEffectOilPaint::CLASS_ID, ogl, {9}},
        {"ribbed glass",
            record<GlassMosaic>([](auto& r) { r.angle = 1, r.curve = 0.2, r.repeatsh = 0.3, r.repeatsv = 0.4; }),
            SettingsEffectGlassMosaic::CLASS_ID, ogl, {1, 0.2, 0.3, 0.4}},
        {"dilation", record<Erosion>([](auto& r) { r.type = 1, r.radius = 0.03; }), SettingsEffectErosion::CLASS_ID,
            ogl, {0.03, 1}},
        {"morphology of type 2", record<Erosion>([](auto& r) { r.type = 2, r.radius = 0.03; }),
            SettingsEffectErosion::CLASS_ID, ogl, {0.01, 0}},
        {"diffuse", record<Diffuse>([](auto& r) { r.level = 0.1, r.prob = 0.9; }), SettingsEffectDiffuse::CLASS_ID, ogl,
            {0.1, 0.9}},
        {"tilt shift", record<TiltShift>([](auto& r) {
             r.a1 = 1, r.b1 = 2, r.c1 = 3, r.a2 = 4, r.b2 = 5, r.c2 = 6, r.smns = 0.07, r.brns = 0.08;
         }),
            SettingsEffectTiltShiftKWM::CLASS_ID, ogl, {0.07, 0.08, 1, 2, 3, 4, 5, 6}},
        {"turn by 270", record<Transpose>([](auto& r) { r.angle = 270; }), SettingsEffectTranspose::CLASS_ID, ogl,
            {270}},
        {"turn by 0", record<Transpose>(), SettingsEffectTranspose::CLASS_ID, ogl, {0}},
        {"turn by 90", record<Transpose>([](auto& r) { r.angle = 90; }), SettingsEffectTranspose::CLASS_ID, ogl, {90}},
        {"turn by -90", record<Transpose>([](auto& r) { r.angle = -90; }), SettingsEffectTranspose::CLASS_ID, ogl,
            {270}},
        {"turn by 450", record<Transpose>([](auto& r) { r.angle = 450; }), SettingsEffectTranspose::CLASS_ID, ogl,
            {90}},
        {"turn by the lowest angle", record<Transpose>([](auto& r) { r.angle = INT_MIN; }),
            SettingsEffectTranspose::CLASS_ID, ogl, {270}},
        {"fish eye", record<FishEye>([](auto& r) { r.deviation = 0.3; }), SettingsEffectFishEye::CLASS_ID, ogl, {0.3}},
        {"underpainting", record<ColorBrush>([](auto& r) { r.pType = 1, r.angle = 10, r.size = 20, r.rough = 30; }),
            SettingsEffectColorBrush::CLASS_ID, ogl, {10, 20, 30, 1}},
        {"brush of type 3", record<ColorBrush>([](auto& r) { r.pType = 3; }), SettingsEffectColorBrush::CLASS_ID, ogl,
            {45, 10, 10, 0}},
        {"film strip inline", record<FilmStrip>(), SettingsEffectFilmStrip::CLASS_ID, ogl, {1}},
        {"film strip spread", record<FilmStrip>([](auto& r) { r.type = 1; }), SettingsEffectFilmStrip::CLASS_ID, ogl,
            {2}},
        {"film strip 2", record<FilmStrip>([](auto& r) { r.type = 2; }), SettingsEffectFilmStrip::CLASS_ID, ogl, {3}},
        {"film strip 3", record<FilmStrip>([](auto& r) { r.type = 3; }), SettingsEffectFilmStrip::CLASS_ID, ogl, {1}},
        {"colour burn", record<ColorMixBurn>([](auto& r) { r.strength = 0.4; }), SettingsEffectColorMixBurn::CLASS_ID,
            ogl, {0.4}},
        {"colour selection of the record's defaults", record<ColorSelect>(), SettingsEffectColorSelect::CLASS_ID, ogl,
            {80, 0, 0.03, 0.1, 0, 200, 0, 255}},
        {"colour selection", record<ColorSelect>([](auto& r) {
             r.color = 0x00123456, r.hueTolerance = 5, r.noiseLevel = 64, r.harshness = 25, r.transparency = 75;
         }),
            SettingsEffectColorSelect::CLASS_ID, ogl, {5, 0.25, 0.25, 0.75, 0x12, 0x34, 0x56, 255}},
        {"colour exchange", record<ColorMixExchange>([](auto& r) { r.color = 0xFF336699; }),
            SettingsEffectColorMixExchange::CLASS_ID, ogl, {0x33, 0x66, 0x99, 0}},
        {"motion blur", record<MotionBlur>(), SettingsEffectMotionBlur::CLASS_ID, ogl, {0.5}},
        {"halftone", record<HalfTone>([](auto& r) {
             r.bkgnd = 0xFF102030, r.dtclr = 0x80405060, r.threshold = 0.7, r.scale = 0.01, r.angle = 15;
         }),
            SettingsEffectHalfTone::CLASS_ID, ogl, {16, 32, 48, 0, 64, 80, 96, 0, 128 / 255.0, 0.7, 0.01, 15}},
        {"vertical video", record<FixVertVideo>(), SettingsEffectFixVertVideo::CLASS_ID, ogl, {1080, 1920, 3, 4}},
    };
    Vorlix::Conf::FrameInfo const frame {1080, 1920, 3, 4};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const effect = c.make();
        Requester const requester(effect.get(), frame);
        ASSERT_EQ(requester.answers.size(), 1u);
        ASSERT_NE(requester.answers[0], nullptr);
        EXPECT_EQ(requester.answers[0]->GetClassId(), c.classId);
        EXPECT_EQ(requester.implNames[0], c.implName);
        Values const values = valuesOf(*requester.answers[0]);
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(values[i], c.values[i], 1e-12) << "value " << i;
    }
}

TEST(EffectSettingsFactory, IdsOfNoConvertedKindGetNoAnswer)
{
    using namespace Effect;
    SettingsFactory const factory;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
    };
    Case const cases[] = {
        {"id 0", plain(0)},
        {"id 32", plain(32)},
        {"id 33", plain(33)},
        {"id 34", plain(34)},
        {"id 42", plain(42)},
        {"id 55", plain(55)},
        {"id 56", plain(56)},
        {"id 61", plain(61)},
        {"id 65", plain(65)},
        {"the highest id", plain(UINT32_MAX)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const effect = c.make();
        Klipwerk::Test::LogLines const log;
        Requester const requester(effect.get());
        EXPECT_TRUE(requester.answers.empty());
        EXPECT_TRUE(log.lines(google::GLOG_WARNING).empty());
    }
}

TEST(EffectSettingsFactory, ARecordWhoseTypeIdNamesAnotherClassGetsNoAnswerAndIsLogged)
{
    using namespace Effect;
    SettingsFactory const factory;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
    };
    Case const cases[] = {
        {"a sharpen with the blur's id", record<Sharpen>([](auto& r) { r.id = Blur::TYPE_ID; })},
        {"a chroma key with the colour selection's id",
            record<ChromaKey>([](auto& r) { r.id = ColorSelect::TYPE_ID; })},
        {"a crop with the picture in picture's id", record<Crop>([](auto& r) { r.id = PictureInPicture::TYPE_ID; })},
        {"a turn with the vertical video's id", record<Transpose>([](auto& r) { r.id = FixVertVideo::TYPE_ID; })},
        {"a plain effect with the invert's id", plain(Invert::TYPE_ID)},
        {"a plain effect with the colour filter's id", plain(ColorFilter::TYPE_ID)},
        {"a sharpen with the echo's id", record<Sharpen>([](auto& r) { r.id = AudioEcho::TYPE_ID; })},
        {"a highlight mask with the conceal mask's id",
            record<MaskHighlight>([](auto& r) { r.id = MaskConceal::TYPE_ID; })},
        {"a plain effect with the flying objects' id", plain(FlyingObjects::TYPE_ID)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const effect = c.make();
        Klipwerk::Test::LogLines const log;
        Requester const requester(effect.get());
        EXPECT_TRUE(requester.answers.empty());
        ASSERT_EQ(log.lines(google::GLOG_WARNING).size(), 1u);
        EXPECT_NE(log.lines(google::GLOG_WARNING)[0].find(effect->GetNameInArchive()), std::string::npos)
            << log.lines(google::GLOG_WARNING)[0];
    }
}

TEST(EffectSettingsFactory, EveryRequestGetsARecordOfItsOwn)
{
    Effect::SettingsFactory const factory;
    Effect::Sharpen sharpen;
    sharpen.level = 0.4;
    Requester const first(&sharpen);
    Requester const second(&sharpen);
    ASSERT_EQ(first.answers.size(), 1u);
    ASSERT_EQ(second.answers.size(), 1u);
    EXPECT_NE(first.answers[0].get(), second.answers[0].get());
    EXPECT_TRUE(first.answers[0]->IsEqualTo(*second.answers[0]));
    sharpen.level = 0.9;
    Requester const third(&sharpen);
    ASSERT_EQ(third.answers.size(), 1u);
    EXPECT_FALSE(first.answers[0]->IsEqualTo(*third.answers[0]));
}
