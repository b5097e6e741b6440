#include "CompositionRig.h"
#include "EffectTestSupport.h"
// Presets of the sound and of the colour grades on a clip, through the composition engine.

#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "effects/Registrator.h"
#include "effects/SettingsFactory.h"

#include "Composition/Controller.h"
#include "EditorCollection/CollectionID.h"
#include "EditorCollection/Controller.h"
#include "Effect/Helper.h"
#include "Media/Audio.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "MediaSource/SourceController.h"
#include "transitions/SettingsFactory.h"

#include <formatconf/PixFmt.h>
#include <procbase/IDataAudio.h>
#include <procbase/IDataVideo.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace CompositionTest;
using Vorlix::RefPtr;
namespace Proc = Vorlix::Proc;

namespace {

using EffectTests::Browser;

using Container = EditorCollection::Container<Effect::Object>;

constexpr int kWidth = 160;
constexpr int kHeight = 90;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr long long kClipMs = 3000;

// A 1 kHz tone burst of 50 ms at the start of every second, silence between: an echo shows where the
// clip is silent.
QString burstClip()
{
    return Klipwerk::Test::TestMedia::generate("effect-road-bursts-44100.flac",
        {"-f", "lavfi", "-i",
            QString("aevalsrc=exprs='if(lt(mod(t\\,1)\\,0.05)\\,0.6*sin(2*PI*1000*t)\\,0)|"
                    "if(lt(mod(t\\,1)\\,0.05)\\,0.6*sin(2*PI*1000*t)\\,0)':s=%1:d=3")
                .arg(kRate),
            "-c:a", "flac"});
}

// Moving colour bars, gradients and edges; lossless.
QString busyClip()
{
    return Klipwerk::Test::TestMedia::generate("effect-road-testsrc2-160x90.mkv",
        {"-f", "lavfi", "-i", QString("testsrc2=s=%1x%2:r=25:d=3").arg(kWidth).arg(kHeight), "-c:v", "ffv1", "-pix_fmt",
            "bgr0"});
}

// Interleaved samples from the sample `first` on.
struct Sound
{
    long long first = 0;
    std::vector<std::int16_t> samples;

    long long frames() const { return static_cast<long long>(samples.size()) / kChannels; }
    // Root mean square of the left channel from `fromMs` to `toMs`, 0..1.
    double rms(long long fromMs, long long toMs) const
    {
        long long const from = std::max(0LL, fromMs * kRate / 1000 - first);
        long long const to = std::min(frames(), toMs * kRate / 1000 - first);
        double sum = 0;
        for (long long i = from; i < to; ++i) {
            double const s = samples[static_cast<std::size_t>(i * kChannels)] / 32768.0;
            sum += s * s;
        }
        return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
    }
};

class EffectPresetComposition : public ::testing::Test, protected CompositionTest::Controllers
{
protected:
    EffectPresetComposition()
    {
        registrator.registerVideoEffects({}, {});
        registrator.registerAudioEffects();
    }

    // Each composition has outputs of its own.
    Media::Video const* videoOutput()
    {
        videoOutputs.push_back(std::make_unique<Media::Video>());
        Media::Video* video = videoOutputs.back().get();
        video->width = kWidth;
        video->height = kHeight;
        video->frameRateN = 25;
        video->frameRateD = 1;
        return video;
    }
    Media::Audio const* audioOutput()
    {
        audioOutputs.push_back(std::make_unique<Media::Audio>());
        audioOutputs.back()->sampleRate = kRate;
        return audioOutputs.back().get();
    }

    Media::File* open(QString const& path)
    {
        Media::File* file = files.open(path);
        EXPECT_TRUE(files.waitDone(file));
        EXPECT_TRUE(file->isOpened);
        return file->isOpened ? file : nullptr;
    }

    // The sound stream of a composition of the whole clip of `file` carrying `effects`.
    RefPtr<Proc::IStreamAudio> sound(Media::File const* file, Effect::EffectList const& effects)
    {
        Composition::Object* composition = timeline.compose(nullptr, audioOutput());
        timeline.setLength(composition, kClipMs);
        auto* source = new Media::Source<Media::Audio>;
        source->source = file->audioTracks.front();
        source->from = 0;
        source->to = kClipMs;
        source->sourceDuration = file->length;
        source->effects = effects;
        audioSources.emplace_back(source);
        timeline.link(timeline.range(composition, 0, kClipMs, 48, 0), source);
        auto const* audio = listener.request(composition->audio);
        if (!listener.waitAvailable(audio))
            return {};
        return audio->impl;
    }

    // The samples from `fromMs` (after a seek there) up to `toMs`.
    static Sound read(RefPtr<Proc::IStreamAudio> const& stream, long long fromMs, long long toMs)
    {
        Sound sound;
        stream->RequestSeek(fromMs * 1000, nullptr);
        stream->DoSeek();
        bool started = false;
        while (RefPtr<Proc::IDataAudio const> const block = stream->Read()) {
            long long const first = (block->GetTimeStamp() * kRate + 500000) / 1000000;
            if (!started) {
                sound.first = first;
                started = true;
            }
            EXPECT_EQ(first, sound.first + sound.frames()) << "a block out of place";
            auto const* samples = reinterpret_cast<std::int16_t const*>(block->GetPlaneData(0));
            sound.samples.insert(sound.samples.end(), samples, samples + block->GetPlaneSize() / sizeof(std::int16_t));
            if (sound.first + sound.frames() >= toMs * kRate / 1000)
                break;
        }
        return sound;
    }

    // The composed picture at `ms` of the clip carrying `effects`, as rows of BGRA.
    std::vector<std::uint8_t> picture(Media::File const* file, Effect::EffectList const& effects, long long ms)
    {
        Composition::Object* composition = timeline.compose(videoOutput());
        timeline.setLength(composition, 2000);
        auto* source = new Media::Source<Media::Video>;
        source->source = file->videoTracks.front();
        source->from = 0;
        source->to = 2000;
        source->sourceDuration = file->length;
        source->effects = effects;
        videoSources.emplace_back(source);
        timeline.link(timeline.range(composition, 0, 2000, 16, 0), source);
        auto const* video = player.request(composition->video);
        if (!player.waitAvailable(video))
            return {};
        RefPtr<Proc::IStreamVideo> const stream = video->impl;
        stream->RequestSeek(ms * 1000, nullptr);
        stream->DoSeek();
        RefPtr<Proc::IDataVideo const> const frame = stream->Read();
        if (!frame || frame->GetPixelFormat() != Vorlix::PixFmt::BGRA || frame->GetWidth() != kWidth
            || frame->GetHeight() != kHeight)
            return {};
        std::vector<std::uint8_t> rows;
        for (int y = 0; y < kHeight; ++y) {
            std::uint8_t const* row = frame->GetPlaneData(0) + y * frame->GetLineSize(0);
            rows.insert(rows.end(), row, row + kWidth * 4);
        }
        return rows;
    }

    MediaTest::FileRequester files;
    EditorCollection::Controller<Effect::Object> collections;
    Browser videoEffects {EditorCollection::CollectionID::EFFECTS_VIDEO};
    Browser audioEffects {EditorCollection::CollectionID::EFFECTS_AUDIO};
    Effect::Registrator registrator;
    std::vector<std::unique_ptr<Media::Video>> videoOutputs;
    std::vector<std::unique_ptr<Media::Audio>> audioOutputs;
    std::vector<std::unique_ptr<Media::Source<Media::Video>>> videoSources;
    std::vector<std::unique_ptr<Media::Source<Media::Audio>>> audioSources;
    ClipTimeline timeline;
    VideoPlayer player;
    AudioPlayer listener;
};

} // namespace

// The published echo repeats each burst 300 ms later at half its level and 600 ms later at a fifth,
// where the clip itself is silent; the bursts themselves stay.
TEST_F(EffectPresetComposition, TheEchoPresetRepeatsTheSoundOfItsClip)
{
    Media::File const* const clip = open(burstClip());
    ASSERT_TRUE(clip && !clip->audioTracks.empty());
    Effect::Object const* const echo = audioEffects.preset("Echo");
    ASSERT_NE(echo, nullptr);
    RefPtr<Proc::IStreamAudio> const plainStream = sound(clip, {});
    RefPtr<Proc::IStreamAudio> const echoStream = sound(clip, {echo});
    ASSERT_TRUE(plainStream && echoStream);
    Sound const plain = read(plainStream, 0, kClipMs);
    Sound const echoed = read(echoStream, 0, kClipMs);
    EXPECT_EQ(echoed.frames(), plain.frames());

    struct Case
    {
        long long ms; // a window of 40 ms from here
        double share; // of the burst's level
    };
    Case const cases[] = {{5, 1.0}, {305, 0.5}, {605, 0.2}, {1005, 1.0}, {1305, 0.5}, {1605, 0.2}, {2305, 0.5}};
    double const burst = plain.rms(5, 45);
    ASSERT_GT(burst, 0.3);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_NEAR(echoed.rms(c.ms, c.ms + 40) / burst, c.share, 0.05);
        if (c.share < 1) {
            EXPECT_LT(plain.rms(c.ms, c.ms + 40), 0.001);
        }
    }
}

// Played from the start or sought into, a clip gives the same samples at the same times: the sound
// of a seek is not shifted by a sample or two, and the echo hears what came before the point of the
// seek.
TEST_F(EffectPresetComposition, ASeekIntoTheClipGivesTheSamplesOfAStraightRead)
{
    Media::File const* const clip = open(burstClip());
    ASSERT_TRUE(clip && !clip->audioTracks.empty());
    Effect::Object const* const echo = audioEffects.preset("Echo");
    ASSERT_NE(echo, nullptr);
    struct Case
    {
        char const* what;
        Effect::EffectList effects;
    };
    Case const cases[] = {{"without effects", {}}, {"with the echo", {echo}}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<Proc::IStreamAudio> const stream = sound(clip, c.effects);
        ASSERT_TRUE(stream);
        Sound const straight = read(stream, 0, kClipMs);
        // Into bursts, into the silence between them where only echoes sound, and into an echo.
        for (long long const ms : {640LL, 990LL, 1200LL, 1450LL, 2020LL, 2610LL}) {
            SCOPED_TRACE(ms);
            Sound const sought = read(stream, ms, ms + 500);
            ASSERT_GT(sought.frames(), kRate / 4);
            EXPECT_EQ(sought.first, ms * kRate / 1000);
            ASSERT_GE(sought.first, straight.first);
            long long const offset = (sought.first - straight.first) * kChannels;
            ASSERT_LE(offset + static_cast<long long>(sought.samples.size()),
                static_cast<long long>(straight.samples.size()));
            int differing = 0;
            int largest = 0;
            for (std::size_t i = 0; i < sought.samples.size(); ++i) {
                int const difference = std::abs(int(sought.samples[i]) - int(straight.samples[offset + i]));
                differing += difference != 0;
                largest = std::max(largest, difference);
            }
            EXPECT_EQ(differing, 0) << "largest difference " << largest;
        }
    }
}

// The published colour grade 13 changes every part of the busy clip's picture and keeps its detail.
TEST_F(EffectPresetComposition, TheColourFilterPresetGradesThePictureOfItsClip)
{
    Media::File const* const clip = open(busyClip());
    ASSERT_TRUE(clip && !clip->videoTracks.empty());
    Effect::Object const* const grade = videoEffects.preset("ColorFilter_13");
    ASSERT_NE(grade, nullptr);
    std::vector<std::uint8_t> const plain = picture(clip, {}, 1000);
    std::vector<std::uint8_t> const graded = picture(clip, {grade}, 1000);
    ASSERT_EQ(plain.size(), std::size_t(kWidth * kHeight * 4));
    ASSERT_EQ(graded.size(), plain.size());
    int changed = 0;
    for (std::size_t i = 0; i < plain.size(); i += 4) {
        int difference = 0;
        for (std::size_t c = 0; c < 3; ++c)
            difference = std::max(difference, std::abs(int(plain[i + c]) - int(graded[i + c])));
        changed += difference > 12;
        EXPECT_EQ(graded[i + 3], 255);
    }
    EXPECT_GT(changed, kWidth * kHeight / 2);
    // Still the same picture: graded brightness follows the plain one.
    double sumP = 0, sumG = 0, sumPP = 0, sumGG = 0, sumPG = 0;
    int const n = kWidth * kHeight;
    for (std::size_t i = 0; i < plain.size(); i += 4) {
        double const p = 0.114 * plain[i] + 0.587 * plain[i + 1] + 0.299 * plain[i + 2];
        double const g = 0.114 * graded[i] + 0.587 * graded[i + 1] + 0.299 * graded[i + 2];
        sumP += p, sumG += g, sumPP += p * p, sumGG += g * g, sumPG += p * g;
    }
    double const covariance = sumPG / n - sumP / n * sumG / n;
    double const spreads
        = std::sqrt(std::max(1e-9, (sumPP / n - sumP / n * sumP / n) * (sumGG / n - sumG / n * sumG / n)));
    EXPECT_GT(covariance / spreads, 0.8);
}
