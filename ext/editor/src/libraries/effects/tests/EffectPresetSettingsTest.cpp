#include "EffectTestSupport.h"

// The settings of the kinds whose records name a preset, of the sounds and of the masks, and the
// cache of the pictures two of them draw.

#include "effects/AudioRecords.h"
#include "effects/ImageHolder.h"
#include "effects/SettingsFactory.h"
#include "effects/VideoRecords.h"

#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/Cutaway.h"
#include "Effect/Details/SettingsMessages.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/SideBySide.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <gtest/gtest.h>
#include <libSettings/SettingsAudio.h>
#include <libSettings/SettingsMask.h>
#include <libSettings/SettingsPictureEffects.h>
#include <procbase/ImplNames.h>

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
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

template <class S> S const* as(Proc::Settings const& settings)
{
    return dynamic_cast<S const*>(&settings);
}

Values join(Values values, Values const& more)
{
    values.insert(values.end(), more.begin(), more.end());
    return values;
}

Values rect(Proc::RelativeRect const& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

Values bands(Proc::SettingsAudioEqualizer const& s)
{
    Values values;
    for (auto const& band : s.bands)
        values.insert(values.end(), {double(band.frequency), band.gain});
    return values;
}

// The ten octave bands from 32 Hz with the given gains, as bands() lists them.
Values octaves(Values const& gains)
{
    Values values;
    for (std::size_t i = 0; i < gains.size(); ++i)
        values.insert(values.end(), {double(32 << i), gains[i]});
    return values;
}

Values colourF(Proc::SettingsEffectMask::ColorF const& c)
{
    return {c.red, c.green, c.blue, c.alpha};
}

// Every parameter of a settings record (pictures aside), in a fixed order per class.
Values valuesOf(Proc::Settings const& settings)
{
    using namespace Proc;
    if (auto const* s = as<SettingsEffectFlyingObjects>(settings))
        return {double(s->count), s->scale, double(s->startAngle), double(s->angleSpread), double(s->direction),
            s->moveSpeed, s->rotationSpeed, s->swingSpeed, double(s->sizeSpread), double(s->frameInfo.width),
            double(s->frameInfo.height), double(s->frameInfo.aspectX), double(s->frameInfo.aspectY)};
    if (auto const* s = as<SettingsEffectBokehBlur>(settings))
        return {s->size, s->gain, s->threshold};
    if (auto const* s = as<SettingsEffectPopArt>(settings))
        return {s->strength, s->hue, s->lift, s->hueStep, double(s->levels), double(s->columns), double(s->rows),
            double(s->mirrored), double(s->hueShift)};
    if (auto const* s = as<SettingsEffectSubFrame>(settings))
        return join(rect(s->source), rect(s->target));
    if (auto const* s = as<SettingsEffectLensFlare>(settings))
        return {double(s->variant)};
    if (auto const* s = as<SettingsEffectLightLeaks>(settings))
        return {double(s->variant)};
    if (auto const* s = as<SettingsEffectColorFilter>(settings))
        return {double(s->preset)};
    if (auto const* s = as<SettingsEffectVignetteFilter>(settings))
        return {double(s->blend), double(s->shape), double(s->curve), double(s->color.red), double(s->color.green),
            double(s->color.blue), double(s->color.alpha), s->centerX, s->centerY, s->radius, s->softness};
    if (auto const* s = as<SettingsAudioEqualizer>(settings))
        return bands(*s);
    if (auto const* s = as<SettingsAudioRadio>(settings))
        return join(bands(s->equalizer), {double(s->crackle), s->noise});
    if (auto const* s = as<SettingsAudioEcho>(settings)) {
        Values values;
        for (auto const& e : s->echos)
            values.insert(values.end(), {double(e.delay), e.decay});
        return join(values, {s->gainIn, s->gainOut});
    }
    if (auto const* s = as<SettingsAudioReverberation>(settings)) {
        Values values;
        for (auto const& v : s->voices)
            values.insert(values.end(), {double(v.delay), v.decay, v.speed, v.depth});
        return join(values, {s->gainIn, s->gainOut});
    }
    if (auto const* s = as<SettingsAudioPitch>(settings))
        return {s->pitch};
    if (auto const* s = as<SettingsAudioRobot>(settings))
        return {s->level, s->pitch};
    if (auto const* s = as<SettingsAudioNoiseSuppress>(settings))
        return {double(s->level)};
    if (auto const* s = as<SettingsEffectMask>(settings)) {
        Values values;
        for (auto const& f : s->frames) {
            values.push_back(f.round);
            for (std::size_t i = 0; i < Matrix3x3::Size; ++i)
                values.push_back(f.matrix[i]);
            values.insert(values.end(), {double(f.method), f.opacity, f.reserved, double(f.outline), f.smoothness});
        }
        values.insert(
            values.end(), {double(s->mode), s->pixelSize, s->opacity, s->blurSize, s->smoothness, double(s->method)});
        return join(join(values, colourF(s->backgroundColor)), colourF(s->frameColor));
    }
    ADD_FAILURE() << "no values for settings class " << settings.GetClassId();
    return {};
}

// An area whose placement holds 1..9, so that every element's place shows.
template <class Area> Area numbered(Area area)
{
    Types::Transform& t = area.transform;
    t.m11 = 1, t.m12 = 2, t.m13 = 3, t.m21 = 4, t.m22 = 5, t.m23 = 6, t.m31 = 7, t.m32 = 8, t.m33 = 9;
    return area;
}

Effect::FrameConceal concealArea(int method, int shape, double opacity, double smoothness, bool outline)
{
    Effect::FrameConceal area;
    area.method = method;
    area.shape = shape;
    area.opacity = opacity;
    area.smoothness = smoothness;
    area.outline = outline;
    return numbered(area);
}

Effect::FrameHighlight highlightArea(int shape, bool outline)
{
    Effect::FrameHighlight area;
    area.shape = shape;
    area.outline = outline;
    return numbered(area);
}

Values const numberedMatrix {1, 2, 3, 4, 5, 6, 7, 8, 9};
Values const maskColours {0, 0, 0, 1, 1, 1, 1, 1};
double const notANumber = std::numeric_limits<double>::quiet_NaN();
double const bellSide = 20 * std::exp(-0.5) - 10; // one octave from the centre: about 2.13

// The stock folders of the pictures point into a folder of the test's own while it lives.
class StockFolders
{
public:
    StockFolders()
        : m_saved(qgetenv("KLIPWERK_RESOURCES"))
    {
        qputenv("KLIPWERK_RESOURCES", m_folder.path().toUtf8());
        QDir().mkpath(flyingObjects());
        QDir().mkpath(blurMasks());
    }
    ~StockFolders()
    {
        if (m_saved.isEmpty())
            qunsetenv("KLIPWERK_RESOURCES");
        else
            qputenv("KLIPWERK_RESOURCES", m_saved);
    }
    QString flyingObjects() const { return m_folder.path() + "/resources/samples/stock/flyingObjects/"; }
    QString blurMasks() const { return m_folder.path() + "/resources/samples/stock/blurMasks/"; }

private:
    QTemporaryDir m_folder;
    QByteArray m_saved;
};

// A width x height picture of one straight (not premultiplied) colour, saved as a PNG.
void savePicture(QString const& path, int width, int height, QColor const& colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "PNG")) << path.toStdString();
}

} // namespace

TEST(EffectPresetSettings, PresetsSoundsAndMasksAreAnsweredWithTheirSettingsAndImplementation)
{
    using namespace Effect;
    using namespace Proc;
    SettingsFactory const factory;
    char const* const ogl = ImplNames::OGL;
    char const* const ffmpeg = ImplNames::FFMPEG;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
        unsigned classId;
        char const* implName;
        Values values;
    };
    Values const frame {1280, 720, 1, 1};
    Values const phoneBands = octaves({-20, -20, -20, 0, 6, 6, 6, 0, -20, -20});
    Values const popArtStart {0.7, 0.1, 0.3, 0.5, 4, 2, 2, 0, 0};
    Values const vignetteStart {0, 0, 0, 0, 0, 0, 255, 0.5, 0.5, 0.4, 0.5};
    Values const wholeFrameTwice {0, 0, 1, 1, 0, 0, 1, 1};
    Case const cases[] = {
        {"hearts flying", record<FlyingObjects>([](auto& r) { r.preset = 6; }), SettingsEffectFlyingObjects::CLASS_ID,
            ogl, join({50, 0.58, 0, 30, 100, 0.15, 0, 0.55, 80}, frame)},
        {"autumn leaves flying", record<FlyingObjects>([](auto& r) { r.preset = 0; }),
            SettingsEffectFlyingObjects::CLASS_ID, ogl, join({60, 0.75, 270, 30, -90, 0.0625, 0, 0.15, 45}, frame)},
        {"snowflakes flying", record<FlyingObjects>([](auto& r) { r.preset = 15; }),
            SettingsEffectFlyingObjects::CLASS_ID, ogl, join({83, 0.4, 0, 45, 200, 0.025, 0.25, 0, 45}, frame)},
        {"ice bokeh", record<BokehBlur>([](auto& r) { r.preset = 7; }), SettingsEffectBokehBlur::CLASS_ID, ogl,
            {0.045, 5.0, 0.575}},
        {"bang bokeh", record<BokehBlur>([](auto& r) { r.preset = 0; }), SettingsEffectBokehBlur::CLASS_ID, ogl,
            {0.045, 5.0, 0.575}},
        {"pop art of 4 tiles", record<PopArt>([](auto& r) { r.preset = 0; }), SettingsEffectPopArt::CLASS_ID, ogl,
            {0.7, 0.96, 0.1, 0.1875, 15, 2, 2, 0, 0}},
        {"pop art of 25 tiles", record<PopArt>([](auto& r) { r.preset = 3; }), SettingsEffectPopArt::CLASS_ID, ogl,
            {0.7, 0.17, 0.1, 0.1341, 15, 5, 5, 0, 0}},
        {"pop art preset 4", record<PopArt>([](auto& r) { r.preset = 4; }), SettingsEffectPopArt::CLASS_ID, ogl,
            popArtStart},
        {"pop art preset -1", record<PopArt>([](auto& r) { r.preset = -1; }), SettingsEffectPopArt::CLASS_ID, ogl,
            popArtStart},
        {"side by side, left", record<SideBySide>([](auto& r) { r.mode = 0; }), SettingsEffectSubFrame::CLASS_ID, ogl,
            {0, 0, 0.5, 1, 0, 0, 0.5, 1}},
        {"side by side, top", record<SideBySide>([](auto& r) { r.mode = 1; }), SettingsEffectSubFrame::CLASS_ID, ogl,
            {0, 0, 1, 0.5, 0, 0, 1, 0.5}},
        {"side by side, right", record<SideBySide>([](auto& r) { r.mode = 2; }), SettingsEffectSubFrame::CLASS_ID, ogl,
            {0.5, 0, 1, 1, 0.5, 0, 1, 1}},
        {"side by side, bottom", record<SideBySide>([](auto& r) { r.mode = 3; }), SettingsEffectSubFrame::CLASS_ID, ogl,
            {0, 0.5, 1, 1, 0, 0.5, 1, 1}},
        {"side by side, mode 4", record<SideBySide>([](auto& r) { r.mode = 4; }), SettingsEffectSubFrame::CLASS_ID, ogl,
            wholeFrameTwice},
        {"cutaway", record<Cutaway>(), SettingsEffectSubFrame::CLASS_ID, ogl, wholeFrameTwice},
        {"lens flare 0", record<LensFlare>([](auto& r) { r.Presets = 0; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {0}},
        {"lens flare 1", record<LensFlare>([](auto& r) { r.Presets = 1; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {1}},
        {"lens flare 3", record<LensFlare>([](auto& r) { r.Presets = 3; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {3}},
        {"lens flare 4", record<LensFlare>([](auto& r) { r.Presets = 4; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {0}},
        {"lens flare 5", record<LensFlare>([](auto& r) { r.Presets = 5; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {0}},
        {"lens flare 6", record<LensFlare>([](auto& r) { r.Presets = 6; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {4}},
        {"lens flare 7", record<LensFlare>([](auto& r) { r.Presets = 7; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {5}},
        {"lens flare 8", record<LensFlare>([](auto& r) { r.Presets = 8; }), SettingsEffectLensFlare::CLASS_ID, ogl,
            {0}},
        {"light leaks 15", record<LightLeaks>([](auto& r) { r.Presets = 15; }), SettingsEffectLightLeaks::CLASS_ID, ogl,
            {15}},
        {"light leaks 16", record<LightLeaks>([](auto& r) { r.Presets = 16; }), SettingsEffectLightLeaks::CLASS_ID, ogl,
            {0}},
        {"colour filter 13", record<ColorFilter>([](auto& r) { r.preset = 13; }), SettingsEffectColorFilter::CLASS_ID,
            ogl, {13}},
        {"colour filter 35", record<ColorFilter>([](auto& r) { r.preset = 35; }), SettingsEffectColorFilter::CLASS_ID,
            ogl, {35}},
        {"colour filter 36", record<ColorFilter>([](auto& r) { r.preset = 36; }), SettingsEffectColorFilter::CLASS_ID,
            ogl, {0}},
        {"colour filter -1", record<ColorFilter>([](auto& r) { r.preset = -1; }), SettingsEffectColorFilter::CLASS_ID,
            ogl, {0}},
        {"vignette 0", record<VignetteFilter>([](auto& r) { r.preset = 0; }), SettingsEffectVignetteFilter::CLASS_ID,
            ogl, {0, 1, 0, 0, 0, 0, 100, 0.5, 0.5, 0.45, 0.5}},
        {"vignette 2", record<VignetteFilter>([](auto& r) { r.preset = 2; }), SettingsEffectVignetteFilter::CLASS_ID,
            ogl, {3, 0, 0, 255, 128, 128, 100, 0.5, 0.5, 0.45, 0.5}},
        {"vignette 6", record<VignetteFilter>([](auto& r) { r.preset = 6; }), SettingsEffectVignetteFilter::CLASS_ID,
            ogl, {4, 1, 1, 0, 0, 0, 255, 0.5, 0.5, 0.4, 0.65}},
        {"vignette 8", record<VignetteFilter>([](auto& r) { r.preset = 8; }), SettingsEffectVignetteFilter::CLASS_ID,
            ogl, {5, 1, 0, 0, 0, 0, 100, 0.5, 0.5, 0.35, 0.5}},
        {"vignette 9", record<VignetteFilter>([](auto& r) { r.preset = 9; }), SettingsEffectVignetteFilter::CLASS_ID,
            ogl, vignetteStart},
        {"echo", record<AudioEcho>([](auto& r) {
             r.echos.clear();
             r.Add(300, 0.5);
             r.Add(600, 0.2);
             r.gainIn = 0.8, r.gainOut = 0.9;
         }),
            SettingsAudioEcho::CLASS_ID, ffmpeg, {300, 0.5, 600, 0.2, 0.8, 0.9}},
        {"echo without echoes", record<AudioEcho>([](auto& r) { r.echos.clear(); }), SettingsAudioEcho::CLASS_ID,
            ffmpeg, {1, 1}},
        {"reverberation", record<AudioReverberation>([](auto& r) {
             r.voices.clear();
             r.voices.emplace_back(40, 0.4, 0.5, 2);
             r.voices.emplace_back(60, 0.3, 0.25, 1.5);
         }),
            SettingsAudioReverberation::CLASS_ID, ffmpeg, {40, 0.4, 0.5, 2, 60, 0.3, 0.25, 1.5, 0.6, 0.4}},
        {"muffle 1024/10/10/1",
            record<AudioMuffle>([](auto& r) { r.mean = 1024, r.gainUp = 10, r.gainDown = 10, r.dispersion = 1; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg,
            octaves({-9.99993, -9.99329, -9.77782, -7.29329, bellSide, 10, bellSide, -7.29329, -9.77782, -9.99329})},
        {"muffle of dispersion 0",
            record<AudioMuffle>([](auto& r) { r.mean = 1024, r.gainUp = 10, r.gainDown = 10, r.dispersion = 0; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({-10, -10, -10, -10, -10, 10, -10, -10, -10, -10})},
        {"muffle of dispersion -1",
            record<AudioMuffle>([](auto& r) { r.mean = 1024, r.gainUp = 10, r.gainDown = 10, r.dispersion = -1; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({-10, -10, -10, -10, -10, 10, -10, -10, -10, -10})},
        {"muffle of dispersion NaN", record<AudioMuffle>([](auto& r) {
             r.mean = 1024, r.gainUp = 10, r.gainDown = 10, r.dispersion = notANumber;
         }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({-10, -10, -10, -10, -10, 10, -10, -10, -10, -10})},
        {"muffle centred on 0 Hz",
            record<AudioMuffle>([](auto& r) { r.mean = 0, r.gainUp = 10, r.gainDown = 30, r.dispersion = 1; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves(Values(10, -30))},
        {"muffle centred on -500 Hz",
            record<AudioMuffle>([](auto& r) { r.mean = -500, r.gainUp = 10, r.gainDown = 30, r.dispersion = 1; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves(Values(10, -30))},
        {"phone 300/3400/6/20",
            record<AudioPhone>([](auto& r) { r.lBound = 300, r.rBound = 3400, r.gainUp = 6, r.gainDown = 20; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, phoneBands},
        {"phone from 0 Hz",
            record<AudioPhone>([](auto& r) { r.lBound = 0, r.rBound = 3400, r.gainUp = 6, r.gainDown = 20; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({6, 6, 6, 6, 6, 6, 6, 0, -20, -20})},
        {"phone from -100 Hz",
            record<AudioPhone>([](auto& r) { r.lBound = -100, r.rBound = 3400, r.gainUp = 6, r.gainDown = 20; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({6, 6, 6, 6, 6, 6, 6, 0, -20, -20})},
        {"phone up to 0 Hz",
            record<AudioPhone>([](auto& r) { r.lBound = 300, r.rBound = 0, r.gainUp = 6, r.gainDown = 20; }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, octaves({-20, -20, -20, 0, -20, -20, -20, -20, -20, -20})},
        {"radio 300/3400/6/20, crackle 3", record<AudioRadio>([](auto& r) {
             r.lBound = 300, r.rBound = 3400, r.gainUp = 6, r.gainDown = 20, r.crackleP = 3, r.noise = 0.02;
         }),
            SettingsAudioRadio::CLASS_ID, ffmpeg, join(phoneBands, {3, 0.02})},
        {"radio between 0 and -1 Hz",
            record<AudioRadio>([](auto& r) { r.lBound = 0, r.rBound = -1, r.gainUp = 6, r.gainDown = 20; }),
            SettingsAudioRadio::CLASS_ID, ffmpeg, join(octaves(Values(10, -20)), {8, 0.05})},
        {"pitch", record<AudioPitch>([](auto& r) { r.pitch = 0.8; }), SettingsAudioPitch::CLASS_ID, ffmpeg, {0.8}},
        {"robot", record<AudioRobot>([](auto& r) { r.level = 0.7, r.pitch = 1.2; }), SettingsAudioRobot::CLASS_ID,
            ffmpeg, {0.7, 1.2}},
        {"noise removal 0 %", record<AudioNoiseSuppress>([](auto& r) { r.levelPercent = 0; }),
            SettingsAudioNoiseSuppress::CLASS_ID, ImplNames::SPEEX, {0}},
        {"noise removal 50 %", record<AudioNoiseSuppress>([](auto& r) { r.levelPercent = 50; }),
            SettingsAudioNoiseSuppress::CLASS_ID, ImplNames::SPEEX, {-29}},
        {"noise removal 100 %", record<AudioNoiseSuppress>([](auto& r) { r.levelPercent = 100; }),
            SettingsAudioNoiseSuppress::CLASS_ID, ImplNames::SPEEX, {-59}},
        {"equalizer of three bands", record<AudioEqualizer>([](auto& r) {
             r.preset = AudioEqualizer::BassBoost;
             r.multiband = {{100, 4.5}, {3000, -2}, {50, 12}};
         }),
            SettingsAudioEqualizer::CLASS_ID, ffmpeg, {100, 4.5, 3000, -2, 50, 12}},
        {"conceal areas by method 0, 5 and 2", record<MaskConceal>([](auto& r) {
             r.frames = {concealArea(0, 1, 0.5, 0.25, true), concealArea(5, 0, 0.75, 0, false),
                 concealArea(2, 3, 1, 0.1, false)};
             r.pixelSize = 0.05;
         }),
            SettingsEffectMask::CLASS_ID, ogl,
            join(join(join(join(join(join({1}, numberedMatrix), {0, 0.5, 0, 1, 0.25, 0}), numberedMatrix),
                          {0, 0.75, 0, 0, 0, 0}),
                     numberedMatrix),
                join({2, 1, 0, 0, 0.1}, join({0, 0.05, 0.5, 0.04, 0, 0}, maskColours)))},
        {"conceal without areas", record<MaskConceal>([](auto& r) { r.frames.clear(); }), SettingsEffectMask::CLASS_ID,
            ogl, join({0, 0.1, 0.5, 0.04, 0, 0}, maskColours)},
        {"highlight by method 2", record<MaskHighlight>([](auto& r) {
             r.frames = {highlightArea(1, true), highlightArea(2, false)};
             r.method = 2, r.opacity = 0.7, r.smoothness = 0.3;
         }),
            SettingsEffectMask::CLASS_ID, ogl,
            join(join(join(join({1}, numberedMatrix), {0, 1, 0, 1, 0, 0}), numberedMatrix),
                join({0, 1, 0, 0, 0}, join({1, 0.1, 0.7, 0.04, 0.3, 0}, maskColours)))},
        {"highlight by blur", record<MaskHighlight>([](auto& r) {
             r.frames.clear();
             r.method = 1, r.opacity = 0.2;
         }),
            SettingsEffectMask::CLASS_ID, ogl, join({1, 0.1, 0.2, 0.04, 0, 1}, maskColours)},
    };
    Vorlix::Conf::FrameInfo const frameInfo {1280, 720, 1, 1};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const effect = c.make();
        Requester const requester(effect.get(), frameInfo);
        ASSERT_EQ(requester.answers.size(), 1u);
        ASSERT_NE(requester.answers[0], nullptr);
        EXPECT_EQ(requester.answers[0]->GetClassId(), c.classId);
        EXPECT_EQ(requester.implNames[0], c.implName);
        Values const values = valuesOf(*requester.answers[0]);
        ASSERT_EQ(values.size(), c.values.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            EXPECT_TRUE(std::isfinite(values[i])) << "value " << i;
            EXPECT_NEAR(values[i], c.values[i], 1e-5) << "value " << i;
        }
    }
}

TEST(EffectPresetSettings, PresetsOutOfThePictureTablesGetNoAnswer)
{
    using namespace Effect;
    SettingsFactory const factory;
    struct Case
    {
        char const* what;
        std::function<Record()> make;
    };
    Case const cases[] = {
        {"flying objects 16", record<FlyingObjects>([](auto& r) { r.preset = 16; })},
        {"flying objects -1", record<FlyingObjects>([](auto& r) { r.preset = -1; })},
        {"bokeh 9", record<BokehBlur>([](auto& r) { r.preset = 9; })},
        {"bokeh -1", record<BokehBlur>([](auto& r) { r.preset = -1; })},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Record const effect = c.make();
        Requester const requester(effect.get());
        EXPECT_TRUE(requester.answers.empty());
    }
}

TEST(EffectPresetSettings, EveryRecordOfAStockPictureSharesOnePictureReadOnce)
{
    StockFolders const stock;
    QString const heart = stock.flyingObjects() + "heart.png";
    savePicture(heart, 12, 10, QColor(200, 30, 60));
    Effect::SettingsFactory const factory;
    Effect::FlyingObjects hearts;
    hearts.preset = 6;

    Requester const first(&hearts);
    ASSERT_EQ(first.answers.size(), 1u);
    auto const* firstSettings = dynamic_cast<Vorlix::Proc::SettingsEffectFlyingObjects const*>(first.answers[0].get());
    ASSERT_NE(firstSettings, nullptr);
    ASSERT_NE(firstSettings->GetImage(), nullptr);
    EXPECT_EQ(firstSettings->GetImage()->GetWidth(), 12);
    EXPECT_EQ(firstSettings->GetImage()->GetHeight(), 10);
    // Read once: a later request cannot reach the file.
    ASSERT_TRUE(QFile::remove(heart));

    Requester const second(&hearts);
    ASSERT_EQ(second.answers.size(), 1u);
    auto const* secondSettings
        = dynamic_cast<Vorlix::Proc::SettingsEffectFlyingObjects const*>(second.answers[0].get());
    ASSERT_NE(secondSettings, nullptr);
    EXPECT_EQ(secondSettings->GetImage(), firstSettings->GetImage());
    EXPECT_TRUE(secondSettings->GetImage()->IsValid());
}

TEST(EffectPresetSettings, TheBokehOfIceDrawsTheIcePicture)
{
    StockFolders const stock;
    savePicture(stock.blurMasks() + "ice.png", 9, 9, Qt::white);
    Effect::SettingsFactory const factory;
    Effect::BokehBlur ice;
    ice.preset = 7;
    Requester const requester(&ice);
    ASSERT_EQ(requester.answers.size(), 1u);
    auto const* settings = dynamic_cast<Vorlix::Proc::SettingsEffectBokehBlur const*>(requester.answers[0].get());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->GetImage(), Effect::ImageHolder::GetHandler(stock.blurMasks() + "ice.png"));
    EXPECT_EQ(settings->GetImage()->GetWidth(), 9);
}

TEST(EffectPresetSettings, AMissingOrUnreadablePictureIsCachedEmptyAndNotReadAgain)
{
    StockFolders const stock;
    struct Case
    {
        char const* what;
        QString path;
        QByteArray content; // none: no file
    };
    Case const cases[] = {
        {"a missing file", stock.blurMasks() + "ice.png", {}},
        {"a file that is no picture", stock.flyingObjects() + "heart.png", "not a picture"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.content.isNull()) {
            QFile file(c.path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        Effect::ImageHolder::Handle const first = Effect::ImageHolder::GetHandler(c.path);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->GetWidth(), 0);
        EXPECT_EQ(first->GetHeight(), 0);
        EXPECT_EQ(first->GetPixels(), nullptr);
        EXPECT_FALSE(first->IsValid());
        // A good picture in its place later is not read: the failure is what the run keeps.
        QFile::remove(c.path);
        savePicture(c.path, 4, 4, Qt::red);
        EXPECT_EQ(Effect::ImageHolder::GetHandler(c.path), first);
        EXPECT_EQ(first->GetWidth(), 0);
    }
}

// Whatever the file holds, the processing gets premultiplied blue, green, red, alpha.
TEST(EffectPresetSettings, PicturesAreHandedOnPremultipliedInBlueGreenRedAlphaOrder)
{
    StockFolders const stock;
    struct Case
    {
        char const* what;
        QImage::Format format;
        QColor colour;
        int blue, green, red, alpha;
    };
    Case const cases[] = {
        {"straight alpha", QImage::Format_ARGB32, QColor(200, 100, 50, 128), 25, 50, 100, 128},
        {"opaque colour", QImage::Format_RGB888, QColor(10, 20, 30), 30, 20, 10, 255},
        {"grey", QImage::Format_Grayscale8, QColor(90, 90, 90), 90, 90, 90, 255},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        QString const path = stock.blurMasks() + QString("picture%1.png").arg(n++);
        QImage image(7, 3, c.format);
        image.fill(c.colour);
        ASSERT_TRUE(image.save(path, "PNG"));
        Effect::ImageHolder::Handle const handle = Effect::ImageHolder::GetHandler(path);
        ASSERT_TRUE(handle && handle->IsValid());
        EXPECT_EQ(handle->GetWidth(), 7);
        EXPECT_EQ(handle->GetHeight(), 3);
        EXPECT_GE(handle->GetStride(), 7 * 4);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 7; ++x) {
                std::uint8_t const* pixel = handle->GetPixels() + y * handle->GetStride() + x * 4;
                EXPECT_NEAR(pixel[0], c.blue, 1);
                EXPECT_NEAR(pixel[1], c.green, 1);
                EXPECT_NEAR(pixel[2], c.red, 1);
                EXPECT_EQ(pixel[3], c.alpha);
            }
        }
    }
}
