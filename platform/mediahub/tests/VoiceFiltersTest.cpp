// The voice effects as stream filters, on generated files, against the ffmpeg tool where it has the
// same filter.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <gtest/gtest.h>

#include <libSettings/SettingsAudio.h>
#include <mediahub/CoreManager.h>
#include <mediahub/MediaFile.h>
#include <procbase/ImplNames.h>
#include <testsupport/TestMedia.h>

#include "ClipSamples.h"

using namespace Vorlix;
using namespace Vorlix::Proc;
using Klipwerk::Test::TestMedia;

namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

Core::CoreManager& core()
{
    return Core::CoreManager::Instance();
}

RefPtr<IStreamAudio> decoded(const QString& path)
{
    RefPtr<IStreamReader> reader = OpenMediaFile(path.toStdString());
    return core().GetCodecFactory()->CreateDecoderAudio(reader->GetStream(0));
}

// A file of `seconds` made by the tool's expression source (mono unless `channels`).
QString generated(const QString& name, const QString& expression, double seconds, int rate = 48000, int channels = 1,
    const QString& codec = "pcm_s16le")
{
    return TestMedia::generate("voice-" + name + ".wav",
        {"-f", "lavfi", "-i", QString("aevalsrc=exprs='%1':s=%2:d=%3").arg(expression).arg(rate).arg(seconds), "-ac",
            QString::number(channels), "-c:a", codec});
}

QString impulse()
{
    return generated("impulse", "if(eq(n\\,4800)\\,0.5\\,0)", 1.0);
}

QString tone(int frequency, double amplitude = 0.5, double seconds = 2.0)
{
    return generated(QString("tone-%1-%2-%3").arg(frequency).arg(amplitude).arg(seconds),
        QString("%1*sin(2*PI*%2*t)").arg(amplitude).arg(frequency), seconds);
}

QString whiteNoise()
{
    return TestMedia::generate("voice-white-noise.wav",
        {"-f", "lavfi", "-i", "anoisesrc=color=white:amplitude=0.2:seed=7:sample_rate=48000:duration=3", "-ac", "1",
            "-c:a", "pcm_s16le"});
}

// Silence, then a 1 kHz tone from 0.5 s: its onset shows where the output lies in time.
QString onset()
{
    return generated("onset", "if(gte(t\\,0.5)\\,0.5*sin(2*PI*1000*t)\\,0)", 1.5);
}

// Stereo float at 44.1 kHz, an odd length: a tone on the left, noise on the right.
QString stereoFloat()
{
    return generated(
        "stereo-float", "0.4*sin(2*PI*330*t)|0.3*sin(2*PI*2750*t)+0.1*sin(2*PI*97*t)", 1.2345, 44100, 2, "pcm_f32le");
}

struct Block
{
    long long stamp;
    long long duration;
    long long count;
    Conf::SampleInfo info;
};

struct Sound
{
    std::vector<std::vector<double>> channels;
    std::vector<Block> blocks;
    const std::vector<double>& mono() const { return channels.at(0); }
};

Sound readAll(const RefPtr<IStreamAudio>& stream)
{
    Sound sound;
    while (RefPtr<IDataAudio> block = stream->Read()) {
        const Conf::SampleInfo info = block->GetSampleInfo();
        sound.blocks.push_back({block->GetTimeStamp(), block->GetDuration(), block->GetSampleCount(), info});
        sound.channels.resize(static_cast<std::size_t>(info.GetChannels()));
        for (int channel = 0; channel < info.GetChannels(); ++channel)
            for (unsigned i = 0; i < block->GetSampleCount(); ++i)
                sound.channels[static_cast<std::size_t>(channel)].push_back(ClipSamples::get(*block, channel, i));
    }
    return sound;
}

RefPtr<IStreamAudio> filtered(const QString& path, const Settings& settings, const char* impl = ImplNames::FFMPEG)
{
    return core().GetFilterFactory()->CreateFilterAudio(decoded(path), settings, impl);
}

// The tool's output for `chain` over the file, mono doubles; empty when it fails.
std::vector<double> toolOutput(const QString& path, const QString& chain)
{
    QProcess tool;
    tool.start(
        "ffmpeg", {"-v", "error", "-i", path, "-af", chain, "-ac", "1", "-f", "f64le", "-c:a", "pcm_f64le", "-"});
    if (!tool.waitForFinished(120000) || tool.exitCode() != 0)
        return {};
    const QByteArray bytes = tool.readAllStandardOutput();
    std::vector<double> samples(static_cast<std::size_t>(bytes.size()) / sizeof(double));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(double));
    return samples;
}

double rms(const std::vector<double>& samples, std::size_t from, std::size_t to)
{
    double sum = 0;
    to = std::min(to, samples.size());
    for (std::size_t i = from; i < to; ++i)
        sum += samples[i] * samples[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0;
}

double decibels(double ratio)
{
    return 20 * std::log10(ratio);
}

// The strongest frequency between `low` and `high` hertz, to a tenth of a hertz, over a Hann window.
double dominantFrequency(
    const std::vector<double>& samples, std::size_t from, std::size_t count, int rate, double low, double high)
{
    std::vector<double> windowed(count);
    for (std::size_t i = 0; i < count; ++i)
        windowed[i] = samples[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / (count - 1)));
    const auto power = [&](double frequency) {
        double re = 0;
        double im = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const double phase = 2 * M_PI * frequency * static_cast<double>(i) / rate;
            re += windowed[i] * std::cos(phase);
            im -= windowed[i] * std::sin(phase);
        }
        return re * re + im * im;
    };
    double best = low;
    double bestPower = -1;
    for (double step : {2.0, 0.1}) {
        const double from = step == 2.0 ? low : best - 2;
        const double to = step == 2.0 ? high : best + 2;
        for (double f = from; f <= to; f += step) {
            const double p = power(f);
            if (p > bestPower) {
                bestPower = p;
                best = f;
            }
        }
    }
    return best;
}

// First sample whose size reaches a quarter of the loudest.
std::size_t onsetOf(const std::vector<double>& samples)
{
    double peak = 0;
    for (double s : samples)
        peak = std::max(peak, std::fabs(s));
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) >= 0.25 * peak)
            return i;
    return samples.size();
}

SettingsAudioEcho echoOf(std::initializer_list<SettingsAudioEcho::Echo> echos, double in = 1.0, double out = 1.0)
{
    SettingsAudioEcho settings;
    for (const auto& e : echos)
        settings.AddEcho(e.delay, e.decay);
    settings.SetGainIn(in);
    settings.SetGainOut(out);
    return settings;
}

SettingsAudioReverberation chorusOf(
    std::initializer_list<SettingsAudioReverberation::Voice> voices, double in = 1.0, double out = 1.0)
{
    SettingsAudioReverberation settings;
    for (const auto& v : voices)
        settings.AddVoice(v.delay, v.decay, v.speed, v.depth);
    settings.SetGainIn(in);
    settings.SetGainOut(out);
    return settings;
}

SettingsAudioEqualizer bandsOf(std::initializer_list<SettingsAudioEqualizer::BandEq> bands)
{
    SettingsAudioEqualizer settings;
    for (const auto& b : bands)
        settings.AddBand(b.frequency, b.gain);
    return settings;
}

// A telephone between 300 and 3400 Hz, raising by 6 dB and lowering by 20: ten octave bands.
SettingsAudioEqualizer phone()
{
    return bandsOf({{32, -20}, {64, -20}, {128, -20}, {256, 0}, {512, 6}, {1024, 6}, {2048, 6}, {4096, 0}, {8192, -20},
        {16384, -20}});
}

SettingsAudioRadio radioOf(const SettingsAudioEqualizer& bands, int crackle, double noise)
{
    SettingsAudioRadio radio;
    radio.SetEqualizer(bands);
    radio.SetCrackle(crackle);
    radio.SetNoise(noise);
    return radio;
}

SettingsAudioRobot robotOf(double level, double pitch)
{
    SettingsAudioRobot robot;
    robot.SetLevel(level);
    robot.SetPitch(pitch);
    return robot;
}

bool haveTool()
{
    return !QStandardPaths::findExecutable("ffmpeg").isEmpty();
}

struct Kind
{
    const char* name;
    std::function<std::unique_ptr<Settings>()> settings;
    const char* impl;
};

// One record of every kind, each changing the sound.
std::vector<Kind> everyKind()
{
    return {
        {"echo",
            [] {
                return echoOf({{300, 0.5}, {600, 0.2}}).Clone();
            },
            ImplNames::FFMPEG},
        {"chorus",
            [] {
                return chorusOf({{40, 0.4, 0.25, 2}, {60, 0.3, 0.4, 1.3}}).Clone();
            },
            ImplNames::FFMPEG},
        {"equalizer", [] { return phone().Clone(); }, ImplNames::FFMPEG},
        {"radio", [] { return radioOf(phone(), 8, 0.05).Clone(); }, ImplNames::FFMPEG},
        {"pitch", [] { return SettingsAudioPitch(0.8).Clone(); }, ImplNames::FFMPEG},
        {"robot", [] { return robotOf(0.7, 1.2).Clone(); }, ImplNames::FFMPEG},
        {"noise suppression", [] { return SettingsAudioNoiseSuppress(-29).Clone(); }, ImplNames::SPEEX},
    };
}

} // namespace

TEST(VoiceFiltersTest, EchoOfAnImpulseRepeatsItAt300And600MsAsTheToolsEchoDoes)
{
    if (!haveTool())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString file = impulse();
    const Sound ours = readAll(filtered(file, echoOf({{300, 0.5}, {600, 0.2}})));
    const std::vector<double>& out = ours.mono();
    ASSERT_EQ(out.size(), 48000u);
    EXPECT_NEAR(out[4800], 0.5, 0.001);
    EXPECT_NEAR(out[4800 + 14400], 0.25, 0.001);
    EXPECT_NEAR(out[4800 + 28800], 0.1, 0.001);
    double elsewhere = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (i != 4800 && i != 4800 + 14400 && i != 4800 + 28800)
            elsewhere = std::max(elsewhere, std::fabs(out[i]));
    EXPECT_LT(elsewhere, 0.001);

    // The tool lets the echoes ring on past the end; ours keeps the input's length.
    const std::vector<double> tool = toolOutput(file, "aecho=1:1:300|600:0.5|0.2");
    ASSERT_GE(tool.size(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], tool[i], 0.001) << "sample " << i;
}

// After a seek the echo still repeats what sounded before the point of the seek, at the places a
// straight playback puts them.
TEST(VoiceFiltersTest, EchoesOfTheSoundBeforeASeekPointSoundAfterIt)
{
    const QString file = impulse();
    const SettingsAudioEcho echo = echoOf({{300, 0.5}, {600, 0.2}});
    const std::vector<double> straight = readAll(filtered(file, echo)).mono();
    ASSERT_EQ(straight.size(), 48000u);
    for (const long long seekUs : {150000LL, 350000LL, 500000LL, 650000LL}) {
        SCOPED_TRACE(seekUs);
        RefPtr<IStreamAudio> stream = filtered(file, echo);
        stream->RequestSeek(seekUs, nullptr);
        stream->DoSeek();
        const Sound sought = readAll(stream);
        ASSERT_FALSE(sought.blocks.empty());
        EXPECT_EQ(sought.blocks.front().stamp, seekUs);
        const std::size_t first = static_cast<std::size_t>(seekUs * 48 / 1000);
        ASSERT_EQ(sought.mono().size(), straight.size() - first);
        for (std::size_t i = 0; i < sought.mono().size(); ++i)
            ASSERT_NEAR(sought.mono()[i], straight[first + i], 1e-9) << "sample " << first + i;
    }
}

TEST(VoiceFiltersTest, ReverberationEqualsTheToolsChorusWithTheSameVoices)
{
    if (!haveTool())
        GTEST_SKIP() << "no ffmpeg tool";
    const QString file = tone(440, 0.4);
    const Sound ours = readAll(filtered(file, chorusOf({{40, 0.4, 0.25, 2}, {60, 0.32, 0.4, 1.3}}, 0.7, 0.9)));
    const std::vector<double> tool = toolOutput(file, "chorus=0.7:0.9:40|60:0.4|0.32:0.25|0.4:2|1.3");
    ASSERT_EQ(ours.mono().size(), 96000u);
    ASSERT_GE(tool.size(), ours.mono().size());
    double changed = 0;
    const Sound dry = readAll(decoded(file));
    for (std::size_t i = 0; i < ours.mono().size(); ++i) {
        ASSERT_NEAR(ours.mono()[i], tool[i], 0.001) << "sample " << i;
        changed = std::max(changed, std::fabs(ours.mono()[i] - dry.mono()[i]));
    }
    EXPECT_GT(changed, 0.1);
}

TEST(VoiceFiltersTest, TelephoneBandsCutLowTonesAndRaiseTheVoiceBand)
{
    struct Case
    {
        int frequency;
        double lowestDb;
        double highestDb;
    } const cases[] = {
        {100, -60, -15},
        {1000, 0.5, 12},
        {12000, -60, -15},
    };
    for (const Case& c : cases) {
        const QString file = tone(c.frequency, 0.25);
        const double before = rms(readAll(decoded(file)).mono(), 9600, 96000);
        const double after = rms(readAll(filtered(file, phone())).mono(), 9600, 96000);
        const double change = decibels(after / before);
        EXPECT_GE(change, c.lowestDb) << c.frequency << " Hz";
        EXPECT_LE(change, c.highestDb) << c.frequency << " Hz";
    }
}

TEST(VoiceFiltersTest, PitchBelowOneRaisesTheVoiceAndKeepsTheLength)
{
    struct Case
    {
        double pitch;
        double expected;
    } const cases[] = {
        {0.8, 550},
        {1.25, 352},
    };
    const QString file = tone(440, 0.5);
    for (const Case& c : cases) {
        const Sound out = readAll(filtered(file, SettingsAudioPitch(c.pitch)));
        ASSERT_EQ(out.mono().size(), 96000u) << c.pitch;
        const double found = dominantFrequency(out.mono(), 24000, 48000, 48000, 300, 700);
        EXPECT_NEAR(found, c.expected, c.expected * 0.01) << c.pitch;
    }
}

// The suppressor learns as noise whatever stays steady for a second or more, as speech denoisers
// do; a voice comes and goes. The tone here sounds in syllables of a quarter second over faint noise.
QString syllables()
{
    return generated("syllables", "if(lt(mod(t\\,0.5)\\,0.25)\\,0.5*sin(2*PI*1000*t)\\,0)+0.02*(2*random(0)-1)", 4.0);
}

// The level inside the syllables from 2 s on (their first and last milliseconds left out).
double syllableLevel(const std::vector<double>& samples)
{
    double sum = 0;
    std::size_t count = 0;
    for (std::size_t i = 96000; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / 48000;
        const double phase = std::fmod(t, 0.5);
        if (phase > 0.03 && phase < 0.22) {
            sum += samples[i] * samples[i];
            ++count;
        }
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

TEST(VoiceFiltersTest, NoiseSuppressionQuietsWhiteNoiseAndKeepsAVoiceLikeTone)
{
    for (int level : {-29, -59}) {
        const Sound noise = readAll(filtered(whiteNoise(), SettingsAudioNoiseSuppress(level), ImplNames::SPEEX));
        const double noiseBefore = rms(readAll(decoded(whiteNoise())).mono(), 48000, 144000);
        EXPECT_LE(decibels(rms(noise.mono(), 48000, 144000) / noiseBefore), -10) << level;

        const Sound kept = readAll(filtered(syllables(), SettingsAudioNoiseSuppress(level), ImplNames::SPEEX));
        const double toneBefore = syllableLevel(readAll(decoded(syllables())).mono());
        EXPECT_NEAR(decibels(syllableLevel(kept.mono()) / toneBefore), 0, 3) << level;
    }
}

TEST(VoiceFiltersTest, HeldBackSamplesAreTrimmedSoTheSoundStaysInSync)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Settings>()> settings;
        const char* impl;
        long long tolerance; // samples at 48 kHz: the transforms smear an onset over part of their window
    } const cases[] = {
        {"pitch", [] { return SettingsAudioPitch(0.8).Clone(); }, ImplNames::FFMPEG, 400},
        {"robot", [] { return robotOf(1.0, 1.0).Clone(); }, ImplNames::FFMPEG, 200},
        {"robot with pitch", [] { return robotOf(1.0, 0.9).Clone(); }, ImplNames::FFMPEG, 400},
        {"noise suppression", [] { return SettingsAudioNoiseSuppress(-29).Clone(); }, ImplNames::SPEEX, 96},
        {"equalizer", [] { return phone().Clone(); }, ImplNames::FFMPEG, 96},
    };
    for (const Case& c : cases) {
        const Sound out = readAll(filtered(onset(), *c.settings(), c.impl));
        ASSERT_EQ(out.mono().size(), 72000u) << c.what;
        EXPECT_NEAR(static_cast<double>(onsetOf(out.mono())), 24000.0, static_cast<double>(c.tolerance)) << c.what;
        // The last of the tone is let out, not cut off.
        EXPECT_GT(rms(out.mono(), 72000 - 4800, 72000), 0.05) << c.what;
    }
}

TEST(VoiceFiltersTest, EveryKindMirrorsTheInputsBlocksAndSurvivesASeek)
{
    const QString file = stereoFloat();
    const Sound dry = readAll(decoded(file));
    for (const Kind& kind : everyKind()) {
        const std::unique_ptr<Settings> settings = kind.settings();
        RefPtr<IStreamAudio> stream = filtered(file, *settings, kind.impl);
        ASSERT_TRUE(stream) << kind.name;
        ASSERT_NE(stream.get(), nullptr);
        const Sound out = readAll(stream);
        ASSERT_EQ(out.blocks.size(), dry.blocks.size()) << kind.name;
        for (std::size_t i = 0; i < dry.blocks.size(); ++i) {
            EXPECT_EQ(out.blocks[i].stamp, dry.blocks[i].stamp) << kind.name << " block " << i;
            EXPECT_EQ(out.blocks[i].duration, dry.blocks[i].duration) << kind.name << " block " << i;
            EXPECT_EQ(out.blocks[i].count, dry.blocks[i].count) << kind.name << " block " << i;
            EXPECT_TRUE(out.blocks[i].info == dry.blocks[i].info) << kind.name << " block " << i;
        }
        double difference = 0;
        for (std::size_t channel = 0; channel < 2; ++channel)
            for (std::size_t i = 0; i < dry.channels[channel].size(); ++i)
                difference = std::max(difference, std::fabs(out.channels[channel][i] - dry.channels[channel][i]));
        EXPECT_GT(difference, 0.01) << kind.name << " left the sound as it was";

        // A seek back in mid-play starts the filter afresh: what it gives equals a new filter's sought
        // to the same point, with nothing of the sound played before the seek ringing on.
        RefPtr<IStreamAudio> playing = filtered(file, *settings, kind.impl);
        while (RefPtr<IDataAudio> block = playing->Read())
            if (block->GetTimeStamp() >= 900000)
                break;
        playing->RequestSeek(300000, nullptr);
        playing->DoSeek();
        const Sound again = readAll(playing);
        RefPtr<IStreamAudio> sought = filtered(file, *settings, kind.impl);
        sought->RequestSeek(300000, nullptr);
        sought->DoSeek();
        const Sound fresh = readAll(sought);
        ASSERT_FALSE(again.blocks.empty()) << kind.name;
        ASSERT_EQ(again.blocks.size(), fresh.blocks.size()) << kind.name;
        EXPECT_EQ(again.blocks.front().stamp, fresh.blocks.front().stamp) << kind.name;
        EXPECT_EQ(again.channels, fresh.channels) << kind.name;
    }
}

TEST(VoiceFiltersTest, RecordsThatChangeNothingPassTheSoundThrough)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Settings>()> settings;
    } const cases[] = {
        {"no echoes", [] { return SettingsAudioEcho().Clone(); }},
        {"only silent echoes",
            [] {
                return echoOf({{300, 0}, {600, -0.5}, {900, notANumber}}).Clone();
            }},
        {"no voices", [] { return SettingsAudioReverberation().Clone(); }},
        {"only silent voices",
            [] {
                return chorusOf({{40, 0, 0.25, 2}}).Clone();
            }},
        {"no bands", [] { return SettingsAudioEqualizer().Clone(); }},
        {"flat bands",
            [] {
                return bandsOf({{100, 0}, {1000, 0}, {0, 12}}).Clone();
            }},
        {"pitch 1", [] { return SettingsAudioPitch(1.0).Clone(); }},
        {"robot level 0", [] { return robotOf(0, 0.5).Clone(); }},
        {"no suppression", [] { return SettingsAudioNoiseSuppress(0).Clone(); }},
    };
    const QString file = stereoFloat();
    const Sound dry = readAll(decoded(file));
    for (const Case& c : cases) {
        RefPtr<IStreamAudio> stream = filtered(file, *c.settings());
        ASSERT_TRUE(stream) << c.what;
        EXPECT_EQ(readAll(stream).channels, dry.channels) << c.what;
    }
}

TEST(VoiceFiltersTest, CraftedValuesGiveFiniteSoundOfTheSameLength)
{
    struct Case
    {
        const char* what;
        std::function<std::unique_ptr<Settings>()> settings;
    } const cases[] = {
        {"equalizer gains not numbers",
            [] {
                return bandsOf({{64, notANumber}, {512, inf}, {2048, -inf}}).Clone();
            }},
        {"equalizer gains huge",
            [] {
                return bandsOf({{64, 1e9}, {512, -1e9}, {1000, 500}}).Clone();
            }},
        {"equalizer bands out of range",
            [] {
                return bandsOf({{-5, 6}, {100000, 6}, {22050, 6}, {1000, 3}}).Clone();
            }},
        {"echo delays out of range",
            [] {
                return echoOf({{-5, 0.5}, {0, 0.5}, {INT_MAX, 0.5}, {1000000000, 0.3}}).Clone();
            }},
        {"echo decays and gains out of range",
            [] {
                return echoOf({{100, 7}, {200, inf}}, notANumber, -3).Clone();
            }},
        {"echo gains infinite",
            [] {
                return echoOf({{100, 0.5}}, inf, inf).Clone();
            }},
        {"chorus speeds, depths and delays out of range",
            [] {
                return chorusOf(
                    {{0, 0.5, 0, 1e9}, {-40, 0.5, notANumber, notANumber}, {INT_MAX, 2, 1e9, -3}, {40, 0.5, inf, inf}})
                    .Clone();
            }},
        {"radio noise and crackle out of range",
            [] {
                return radioOf(bandsOf({{1000, notANumber}}), 1000000000, inf).Clone();
            }},
        {"radio negative crackle", [] { return radioOf(phone(), -5, -1).Clone(); }},
        {"pitch tiny", [] { return SettingsAudioPitch(1e-9).Clone(); }},
        {"pitch huge", [] { return SettingsAudioPitch(1e9).Clone(); }},
        {"pitch not a number", [] { return SettingsAudioPitch(notANumber).Clone(); }},
        {"robot values not numbers", [] { return robotOf(notANumber, inf).Clone(); }},
        {"robot level beyond one", [] { return robotOf(50, -2).Clone(); }},
        {"suppression beyond any noise", [] { return SettingsAudioNoiseSuppress(INT_MIN).Clone(); }},
    };
    const QString file = stereoFloat();
    const Sound dry = readAll(decoded(file));
    for (const Case& c : cases) {
        RefPtr<IStreamAudio> stream = filtered(file, *c.settings(), ImplNames::SPEEX);
        ASSERT_TRUE(stream) << c.what;
        const Sound out = readAll(stream);
        ASSERT_EQ(out.channels.size(), 2u) << c.what;
        for (std::size_t channel = 0; channel < 2; ++channel) {
            ASSERT_EQ(out.channels[channel].size(), dry.channels[channel].size()) << c.what;
            const bool finite = std::all_of(out.channels[channel].begin(), out.channels[channel].end(),
                [](double s) { return std::isfinite(s) && std::fabs(s) < 1e4; });
            EXPECT_TRUE(finite) << c.what;
        }
    }
}

TEST(VoiceFiltersTest, RadioCracklesAndHissesAlikeOnEveryPlayback)
{
    const QString file = generated("silence", "0", 10.0);
    const SettingsAudioRadio radio = radioOf(SettingsAudioEqualizer(), 8, 0.0);
    const Sound out = readAll(filtered(file, radio));
    ASSERT_EQ(out.mono().size(), 480000u);
    int clicks = 0;
    for (std::size_t i = 1; i < out.mono().size(); ++i)
        if (std::fabs(out.mono()[i]) >= 0.05 && std::fabs(out.mono()[i - 1]) < 0.05)
            ++clicks;
    EXPECT_GE(clicks, 40);
    EXPECT_LE(clicks, 130);

    const Sound hiss = readAll(filtered(file, radioOf(SettingsAudioEqualizer(), 0, 0.05)));
    EXPECT_NEAR(rms(hiss.mono(), 0, 480000), 0.05 / std::sqrt(3.0), 0.003);

    // A moment of the clip crackles the same when played from a seek.
    RefPtr<IStreamAudio> input = decoded(file);
    input->RequestSeek(2500000, nullptr);
    input->DoSeek();
    const Sound later = readAll(core().GetFilterFactory()->CreateFilterAudio(input, radio, ImplNames::FFMPEG));
    ASSERT_FALSE(later.mono().empty());
    const std::size_t offset = out.mono().size() - later.mono().size();
    for (std::size_t i = 0; i < later.mono().size(); ++i)
        ASSERT_NEAR(later.mono()[i], out.mono()[offset + i], 1.0 / 32768) << "sample " << i;
}

TEST(VoiceFiltersTest, VoiceRecordsNeedAKnownImplementation)
{
    const QString file = tone(440);
    EXPECT_TRUE(filtered(file, SettingsAudioNoiseSuppress(-29), ImplNames::SPEEX));
    EXPECT_TRUE(filtered(file, echoOf({{300, 0.5}}), ImplNames::FFMPEG));
    EXPECT_TRUE(filtered(file, echoOf({{300, 0.5}}), ImplNames::DEFAULT));
    EXPECT_FALSE(filtered(file, echoOf({{300, 0.5}}), "none"));
}
