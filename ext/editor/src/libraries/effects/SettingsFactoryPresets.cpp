#include "SettingsFactoryPresets.h"

#include "AudioRecords.h"
#include "ImageHolder.h"
#include "VideoRecords.h"

#include "Effect/AudioEqualizer.h"
#include "Effect/AudioNoiseSuppress.h"
#include "Effect/Cutaway.h"
#include "Effect/MaskConceal.h"
#include "Effect/MaskHighlight.h"
#include "Effect/SideBySide.h"
#include "Settings.h"

#include <glog/logging.h>
#include <libSettings/SettingsAudio.h>
#include <libSettings/SettingsMask.h>
#include <libSettings/SettingsPictureEffects.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Effect::SettingsRows {

namespace {

namespace Proc = Vorlix::Proc;
using Proc::ImplNames::FFMPEG;
using Proc::ImplNames::OGL;
using Proc::ImplNames::SPEEX;

bool within(int value, int low, int high)
{
    return value >= low && value <= high;
}

template <class Record> Record const* view(Object const& record)
{
    auto const* viewed = dynamic_cast<Record const*>(&record);
    if (!viewed) {
        LOG(WARNING) << "Effect record " << record.GetNameInArchive() << " carries the type id " << record.id
                     << " of another class; it gets no settings";
    }
    return viewed;
}

// Settings in their default state filled by `fill`, which says whether they are answered at all.
template <class Record, class Made, class Fill> Answer make(Object const& record, char const* implName, Fill fill)
{
    Record const* viewed = view<Record>(record);
    if (!viewed)
        return {};
    auto settings = std::make_unique<Made>();
    if (!fill(*viewed, *settings))
        return {};
    return {std::move(settings), implName};
}

// --- presets of the picture effects ---

struct FlyingRow
{
    char const* file;
    int count;
    double scale;
    int startAngle;
    int angleSpread;
    int direction;
    double move;
    double rotation;
    double swing;
    int sizeSpread;
};

// clang-format off
FlyingRow const flyingRows[] = {
    {"leaf2.png",         60, 0.75, 270, 30,  -90, 0.0625, 0,    0.15, 45},
    {"baloon.png",        60, 0.87,   0, 30,   90, 0.0625, 0,    0,    45},
    {"bunny.png",         60, 0.81,   0, 30,  -90, 0.0625, 0,    0.65, 69},
    {"cupid2.png",        10, 0.75, 350, 10,  180, 0.05,   0,    0.1,   9},
    {"gift box.png",      35, 0.87,   0, 30,  -90, 0.15,   0,    0.3,  60},
    {"ghost2.png",        15, 1.5,    0, 30,  128, 0.0375, 0,    0,    45},
    {"heart.png",         50, 0.58,   0, 30,  100, 0.15,   0,    0.55, 80},
    {"envelope2.png",     21, 0.52,  11, 30,   80, 0.025,  0,    0.1,  11},
    {"paper plane.png",   25, 1.15,  31, 10,  190, 0.25,   0,    0,     1},
    {"umbrella.png",      30, 0.92,   0, 15,   90, 0.0625, 0,    0,    45},
    {"rose2.png",         64, 0.69,   0, 15,  -90, 0.025,  0.1,  0,     1},
    {"flower1.png",      200, 0.29,   0, 15,  -90, 0.025,  0.1,  0,     1},
    {"star.png",         120, 0.35,   0, 15,  100, 0.1,    1.0,  0,    45},
    {"air baloon.png",    14, 1.27,   0, 15,   90, 0.0375, 0,    0,    45},
    {"snowflake3.png",   113, 0.4,    0, 45,  -90, 0.0375, 0,    0.25, 60},
    {"snowflake2.png",    83, 0.4,    0, 45,  200, 0.025,  0.25, 0,    45},
};

char const* const bokehFiles[] = {"bang.png", "blossom.png", "bokeh.png", "butterfly.png", "clover.png",
    "diamonds.png", "heart.png", "ice.png", "star.png"};

struct PopArtRow
{
    int tiles;
    int levels;
    double strength;
    double hue;
    double lift;
    double hueStep;
};

PopArtRow const popArtRows[] = {
    {2, 15, 0.7, 0.96, 0.1, 0.1875},
    {3, 15, 0.7, 0.49, 0.1, 0.2111},
    {4, 15, 0.7, 0.1,  0.1, 0.1843},
    {5, 15, 0.7, 0.17, 0.1, 0.1341},
};

Proc::RelativeRect const sides[] = {
    {0,   0,   0.5, 1  }, // left
    {0,   0,   1,   0.5}, // top
    {0.5, 0,   1,   1  }, // right
    {0,   0.5, 1,   1  }, // bottom
};

struct VignetteRow
{
    int blend;
    int shape;
    int curve;
    Proc::Color colour;
    double radius;
    double softness;
};

VignetteRow const vignetteRows[] = {
    {0, 1, 0, {0,   0,   0,   100}, 0.45, 0.5 },
    {0, 1, 0, {0,   0,   0,   200}, 0.35, 0.5 },
    {3, 0, 0, {255, 128, 128, 100}, 0.45, 0.5 },
    {0, 1, 0, {255, 255, 255, 200}, 0.45, 0.55},
    {3, 1, 0, {0,   0,   0,   255}, 0.45, 0.5 },
    {4, 1, 1, {0,   0,   0,   100}, 0.5,  0.6 },
    {4, 1, 1, {0,   0,   0,   255}, 0.4,  0.65},
    {5, 1, 0, {0,   0,   0,   200}, 0.35, 0.5 },
    {5, 1, 0, {0,   0,   0,   100}, 0.35, 0.5 },
};
// clang-format on

template <std::size_t N, class T> constexpr int lastOf(T const (&)[N])
{
    return static_cast<int>(N) - 1;
}

// The picture is looked up (and cached) even for a preset out of the table's range, as the clamped
// row's; such a preset gets no answer.
Answer flyingObjects(Object const& record, Vorlix::Conf::FrameInfo const& frameInfo)
{
    return make<FlyingObjects, Proc::SettingsEffectFlyingObjects>(record, OGL, [&frameInfo](auto const& r, auto& s) {
        FlyingRow const& row = flyingRows[std::clamp(r.preset, 0, lastOf(flyingRows))];
        s.SetImage(ImageHolder::GetHandler(::Settings::flyingObjectsPath() + QString::fromUtf8(row.file)));
        s.SetFrameInfo(frameInfo);
        if (!within(r.preset, 0, lastOf(flyingRows)))
            return false;
        s.SetObjectsCount(row.count);
        s.SetScale(row.scale);
        s.startAngle = row.startAngle;
        s.angleSpread = row.angleSpread;
        s.SetMoveDirection(row.direction);
        s.SetMoveSpeed(row.move);
        s.SetRotationSpeed(row.rotation);
        s.SetSwingRotationSpeed(row.swing);
        s.sizeSpread = row.sizeSpread;
        return true;
    });
}

Answer bokehBlur(Object const& record)
{
    return make<BokehBlur, Proc::SettingsEffectBokehBlur>(record, OGL, [](auto const& r, auto& s) {
        s.SetParams(0.05, 5.0, 0.75);
        char const* const file = bokehFiles[std::clamp(r.preset, 0, lastOf(bokehFiles))];
        s.SetImage(ImageHolder::GetHandler(::Settings::blurMasksPath() + QString::fromUtf8(file)));
        if (!within(r.preset, 0, lastOf(bokehFiles)))
            return false;
        s.SetParams(0.045, 5.0, 0.575);
        return true;
    });
}

Answer popArt(Object const& record)
{
    return make<PopArt, Proc::SettingsEffectPopArt>(record, OGL, [](auto const& r, auto& s) {
        if (within(r.preset, 0, lastOf(popArtRows))) {
            PopArtRow const& row = popArtRows[r.preset];
            s.SetParams(row.tiles, row.levels, row.strength, row.hue, row.lift, row.hueStep);
        }
        return true;
    });
}

void setBoth(Proc::SettingsEffectSubFrame& s, Proc::RelativeRect const& rect)
{
    s.SetSource(rect.left, rect.top, rect.right, rect.bottom);
    s.SetTarget(rect.left, rect.top, rect.right, rect.bottom);
}

Answer sideBySide(Object const& record)
{
    return make<SideBySide, Proc::SettingsEffectSubFrame>(record, OGL, [](auto const& r, auto& s) {
        setBoth(s, within(r.mode, 0, lastOf(sides)) ? sides[r.mode] : Proc::RelativeRect {});
        return true;
    });
}

Answer cutaway(Object const& record)
{
    return make<Cutaway, Proc::SettingsEffectSubFrame>(record, OGL, [](auto const&, auto& s) {
        setBoth(s, Proc::RelativeRect {});
        return true;
    });
}

Answer lensFlare(Object const& record)
{
    return make<LensFlare, Proc::SettingsEffectLensFlare>(record, OGL, [](auto const& r, auto& s) {
        // The panel's numbers 0, 4 and 5 have no flare of their own.
        int variant = 0;
        switch (r.Presets) {
        case 1:
        case 2:
        case 3:
            variant = r.Presets;
            break;
        case 6:
            variant = 4;
            break;
        case 7:
            variant = 5;
            break;
        default:
            break;
        }
        s.SetVariant(variant);
        return true;
    });
}

Answer lightLeaks(Object const& record)
{
    return make<LightLeaks, Proc::SettingsEffectLightLeaks>(record, OGL, [](auto const& r, auto& s) {
        s.SetVariant(within(r.Presets, 0, 15) ? r.Presets : 0);
        return true;
    });
}

Answer colorFilter(Object const& record)
{
    return make<ColorFilter, Proc::SettingsEffectColorFilter>(record, OGL, [](auto const& r, auto& s) {
        s.SetPreset(within(r.preset, 0, 35) ? r.preset : 0);
        return true;
    });
}

Answer vignette(Object const& record)
{
    return make<VignetteFilter, Proc::SettingsEffectVignetteFilter>(record, OGL, [](auto const& r, auto& s) {
        if (within(r.preset, 0, lastOf(vignetteRows))) {
            VignetteRow const& row = vignetteRows[r.preset];
            s.blend = row.blend;
            s.shape = row.shape;
            s.curve = row.curve;
            s.color = row.colour;
            s.SetParams(0.5, 0.5, row.radius, row.softness);
        }
        return true;
    });
}

// --- sound ---

// Ten bands an octave apart: 2^5 = 32 Hz to 2^14 = 16384 Hz.
constexpr int firstBand = 5;
constexpr int lastBand = 14;

// The band index of a bound, the nearest octave; a bound of 0 or less lies below every band (its
// logarithm has no integer).
int octaveOf(int bound)
{
    if (bound <= 0)
        return firstBand - 1;
    return static_cast<int>(std::lround(std::log2(double(bound))));
}

// Gain up strictly between the bounds' octaves, 0 on them, gain down outside.
void passBand(int gainUp, int gainDown, int lBound, int rBound, Proc::SettingsAudioEqualizer& s)
{
    int const l = octaveOf(lBound);
    int const r = octaveOf(rBound);
    for (int i = firstBand; i <= lastBand; ++i) {
        double gain = -double(gainDown);
        if (l < i && i < r)
            gain = gainUp;
        else if (i == l || i == r)
            gain = 0;
        s.AddBand(1 << i, gain);
    }
}

// A bell over the octaves around the centre `mean`, `dispersion` octaves wide: gain up at the centre,
// gain down far from it. A narrower bell than a hundredth of an octave would divide by (nearly) zero,
// and a centre of 0 Hz or less has no octave: every band then gets gain down.
void bell(AudioMuffle const& r, Proc::SettingsAudioEqualizer& s)
{
    double const dispersion = r.dispersion >= 0.01 ? r.dispersion : 0.01;
    double const c = std::log2(double(r.mean));
    double const w = 2 * dispersion * dispersion;
    double const a = double(std::int64_t(r.gainUp) + std::int64_t(r.gainDown));
    for (int i = firstBand; i <= lastBand; ++i) {
        double const gain = r.mean > 0 ? a * std::exp(-(c - i) * (c - i) / w) - r.gainDown : -double(r.gainDown);
        s.AddBand(1 << i, gain);
    }
}

Answer echo(Object const& record)
{
    return make<AudioEcho, Proc::SettingsAudioEcho>(record, FFMPEG, [](auto const& r, auto& s) {
        for (AudioEcho::Echo const& e : r.echos)
            s.AddEcho(e.delay, e.decay);
        s.SetGainIn(r.gainIn);
        s.SetGainOut(r.gainOut);
        return true;
    });
}

Answer reverberation(Object const& record)
{
    return make<AudioReverberation, Proc::SettingsAudioReverberation>(record, FFMPEG, [](auto const& r, auto& s) {
        for (AudioReverberation::Voice const& v : r.voices)
            s.AddVoice(v.delay, v.decay, v.speed, v.depth);
        s.SetGainIn(r.gainIn);
        s.SetGainOut(r.gainOut);
        return true;
    });
}

Answer muffle(Object const& record)
{
    return make<AudioMuffle, Proc::SettingsAudioEqualizer>(record, FFMPEG, [](auto const& r, auto& s) {
        bell(r, s);
        return true;
    });
}

Answer phone(Object const& record)
{
    return make<AudioPhone, Proc::SettingsAudioEqualizer>(record, FFMPEG, [](auto const& r, auto& s) {
        passBand(r.gainUp, r.gainDown, r.lBound, r.rBound, s);
        return true;
    });
}

Answer radio(Object const& record)
{
    return make<AudioRadio, Proc::SettingsAudioRadio>(record, FFMPEG, [](auto const& r, auto& s) {
        passBand(r.gainUp, r.gainDown, r.lBound, r.rBound, s.GetEqualizer());
        s.SetCrackle(r.crackleP);
        s.SetNoise(r.noise);
        return true;
    });
}

Answer pitch(Object const& record)
{
    return make<AudioPitch, Proc::SettingsAudioPitch>(record, FFMPEG, [](auto const& r, auto& s) {
        s.SetPitch(r.pitch);
        return true;
    });
}

Answer robot(Object const& record)
{
    return make<AudioRobot, Proc::SettingsAudioRobot>(record, FFMPEG, [](auto const& r, auto& s) {
        s.SetLevel(r.level);
        s.SetPitch(r.pitch);
        return true;
    });
}

Answer noiseSuppress(Object const& record)
{
    return make<AudioNoiseSuppress, Proc::SettingsAudioNoiseSuppress>(record, SPEEX, [](auto const& r, auto& s) {
        // Truncated toward zero: 100 % gives -59 dB.
        s.SetLevel(static_cast<int>(r.levelPercent * -0.6 + 0.5));
        return true;
    });
}

Answer equalizer(Object const& record)
{
    return make<AudioEqualizer, Proc::SettingsAudioEqualizer>(record, FFMPEG, [](auto const& r, auto& s) {
        for (AudioEqualizer::BandEq const& band : r.multiband)
            s.AddBand(band.centralFrequency, band.gain);
        return true;
    });
}

// --- masks ---

using FrameMask = Proc::SettingsEffectMask::FrameMask;

// The blur's deviation, a fraction of the frame's width, for both masks.
constexpr double maskBlurSize = 0.04;

void maskColours(Proc::SettingsEffectMask& s)
{
    s.SetBackGColor(0, 0, 0, 1);
    s.SetFrameColor(1, 1, 1, 1);
}

Answer maskConceal(Object const& record)
{
    return make<MaskConceal, Proc::SettingsEffectMask>(record, OGL, [](auto const& r, auto& s) {
        for (FrameConceal const& f : r.frames) {
            Types::Transform const& t = f.transform;
            int const method = f.method == 1 || f.method == 2 ? f.method : 0;
            s.frames.push_back(FrameMask(f.shape == 1 ? 1 : 0, t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.m31, t.m32,
                t.m33, method, f.opacity, 0.0, f.outline, f.smoothness));
        }
        s.mode = Proc::SettingsEffectMask::Conceal;
        s.pixelSize = r.pixelSize;
        s.blurSize = maskBlurSize;
        maskColours(s);
        return true;
    });
}

Answer maskHighlight(Object const& record)
{
    return make<MaskHighlight, Proc::SettingsEffectMask>(record, OGL, [](auto const& r, auto& s) {
        for (FrameHighlight const& f : r.frames) {
            Types::Transform const& t = f.transform;
            s.frames.push_back(FrameMask(f.shape == 1 ? 1 : 0, t.m11, t.m12, t.m13, t.m21, t.m22, t.m23, t.m31, t.m32,
                t.m33, 0, 1.0, 0.0, f.outline, 0.0));
        }
        s.mode = Proc::SettingsEffectMask::Highlight;
        s.opacity = r.opacity;
        s.method = r.method == 1 ? 1 : 0;
        s.smoothness = r.smoothness;
        s.blurSize = maskBlurSize;
        maskColours(s);
        return true;
    });
}

} // namespace

Answer answerFor(Object const& record, Vorlix::Conf::FrameInfo const& frameInfo)
{
    switch (record.id) {
    case FlyingObjects::TYPE_ID:
        return flyingObjects(record, frameInfo);
    case SideBySide::TYPE_ID:
        return sideBySide(record);
    case Cutaway::TYPE_ID:
        return cutaway(record);
    case PopArt::TYPE_ID:
        return popArt(record);
    case BokehBlur::TYPE_ID:
        return bokehBlur(record);
    case LensFlare::TYPE_ID:
        return lensFlare(record);
    case LightLeaks::TYPE_ID:
        return lightLeaks(record);
    case VignetteFilter::TYPE_ID:
        return vignette(record);
    case ColorFilter::TYPE_ID:
        return colorFilter(record);
    case AudioEcho::TYPE_ID:
        return echo(record);
    case AudioReverberation::TYPE_ID:
        return reverberation(record);
    case AudioMuffle::TYPE_ID:
        return muffle(record);
    case AudioPhone::TYPE_ID:
        return phone(record);
    case AudioRadio::TYPE_ID:
        return radio(record);
    case AudioPitch::TYPE_ID:
        return pitch(record);
    case AudioRobot::TYPE_ID:
        return robot(record);
    case AudioNoiseSuppress::TYPE_ID:
        return noiseSuppress(record);
    case AudioEqualizer::TYPE_ID:
        return equalizer(record);
    case MaskConceal::TYPE_ID:
        return maskConceal(record);
    case MaskHighlight::TYPE_ID:
        return maskHighlight(record);
    default:
        return {};
    }
}

} // namespace Effect::SettingsRows
