#include "Composition/EngineAudio.h"
#include "Composition/EngineVideo.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/Audio.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Stream/Object.h"

#include <FiltersSpecial/FrameStretch.h>
#include <formatconf/PixFmt.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsComposition.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>
#include <mediahub/CoreManager.h>
#include <mediahub/StreamOneFrameVideo.h>
#include <procbase/ImplNames.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace {

namespace Proc = Vorlix::Proc;
using Vorlix::RefPtr;

// A composition of `lengthMs` whose outputs are small, so pixel checks stay cheap.
struct Fixture
{
    explicit Fixture(long long lengthMs)
    {
        video.width = 16;
        video.height = 8;
        video.frameRateN = 25;
        video.frameRateD = 1;
        main.from = 0;
        main.to = lengthMs;
        composition.range = &main;
        composition.video = &video;
        composition.audio = &audio;
        videoRequest.source = &video;
        audioRequest.source = &audio;
    }

    Media::Video video;
    Media::Audio audio;
    Composition::Range main;
    Composition::Object composition;
    Stream::VideoObject videoRequest;
    Stream::AudioObject audioRequest;
};

// `durationUs` of one opaque colour at the composition's rate.
RefPtr<Proc::IStreamVideo> colourClip(Media::Video const& video, Proc::Color colour, long long durationUs)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(Vorlix::PixFmt::BGRA,
        Vorlix::Conf::FrameInfo(static_cast<unsigned>(video.width), static_cast<unsigned>(video.height)));
    frame->Fill(colour);
    RefPtr<Proc::IStreamOneFrameVideo> one = Proc::StreamOneFrameVideo::Create(frame);
    one->Configure(Proc::SettingsStreamOneFrame(1));
    return Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateFilterVideo(
        Proc::FrameStretch::Create(one, durationUs), Proc::SettingsFilterFrameRate(video.frameRateN, video.frameRateD),
        Proc::ImplNames::DEFAULT);
}

// Silence with the first sample of every block raised to `value`, in the composition's format.
RefPtr<Proc::IStreamAudio> toneClip(Media::Audio const& audio, std::int16_t value, long long durationUs)
{
    class Tone final : public Vorlix::RefCountImpl<Proc::IStreamAudio>
    {
    public:
        Tone(Vorlix::Conf::SampleInfo info, std::int16_t value, long long duration)
            : m_info(info)
            , m_value(value)
            , m_duration(duration)
        { }
        void Initialize(const Vorlix::Core::Property&) override { }
        Vorlix::Core::Property GetSettings() const override { return Vorlix::Core::Property("s"); }
        long long GetDuration() const override { return m_duration; }
        long long GetPosition() override { return m_position; }
        RefPtr<Proc::IData> ReadStream() override { return Read(); }
        void RequestSeek(long long time, const RefPtr<Proc::IStream>&) override { m_pending = time; }
        void DoSeek() override { m_position = m_pending; }
        bool GetSeekResult() override { return true; }
        RefPtr<const Vorlix::Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
        Vorlix::Core::Property GetStatistic() override { return Vorlix::Core::Property("s"); }
        void Terminate() override { }
        bool IsTerminated() const override { return false; }
        void ReleaseInternalData() override { }
        RefPtr<Proc::IDataAudio> Read() override
        {
            long long const rate = m_info.GetFrequency();
            long long const first = m_position * rate / 1000000;
            long long const total = m_duration * rate / 1000000;
            if (first >= total)
                return nullptr;
            auto const count = static_cast<unsigned>(std::min<long long>(441, total - first));
            RefPtr<Proc::IDataAudio> block = Proc::DataAudioFF::CreateBySampleCount(m_info, count);
            auto* samples = reinterpret_cast<std::int16_t*>(block->GetPlaneData(0));
            std::fill(samples, samples + count * m_info.GetChannels(), m_value);
            block->SetTimeStamp(first * 1000000 / rate);
            block->SetDuration((first + count) * 1000000 / rate - first * 1000000 / rate);
            m_position = (first + count) * 1000000 / rate;
            return block;
        }
        RefPtr<const Vorlix::Conf::IFormatCodecAudio> GetFormatCodec() const override
        {
            RefPtr<Vorlix::Conf::IFormatCodecAudio> codec = Vorlix::Conf::IFormatCodecAudio::Create();
            codec->SetSampleInfo(m_info);
            return codec;
        }

    private:
        Vorlix::Conf::SampleInfo m_info;
        std::int16_t m_value;
        long long m_duration;
        long long m_position = 0;
        long long m_pending = 0;
    };
    return new Tone(
        Vorlix::Conf::SampleInfo(audio.sampleFormat, audio.sampleRate, audio.channelLayout), value, durationUs);
}

Composition::Range rangeOf(long long from, long long to, int level, bool enabled = true)
{
    Composition::Range range;
    range.from = from;
    range.to = to;
    range.level = level;
    range.enabled = enabled;
    return range;
}

// The (blue, green, red, alpha) of a frame's first pixel, whatever its format.
std::vector<int> pixelOf(RefPtr<Proc::IDataVideo> frame)
{
    RefPtr<Proc::IEffectVideo> download = Vorlix::Core::CoreManager::Instance().GetEffectFactory()->CreateEffectVideo(
        Proc::SettingsFrameDownloader::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    download->SetSettings(Proc::SettingsFrameDownloader(0));
    download->Process(frame);
    std::uint8_t const* p = static_cast<Proc::IDataVideo const&>(*frame).GetPlaneData(0);
    return {p[0], p[1], p[2], p[3]};
}

std::int16_t firstSample(Proc::IDataAudio const& block)
{
    std::int16_t value;
    std::memcpy(&value, block.GetPlaneData(0), 2);
    return value;
}

} // namespace

TEST(CompositionEngineTest, LevelsGoToTheirMaps)
{
    Fixture f(1000);
    Composition::EngineVideo videoEngine(&f.videoRequest);
    EXPECT_EQ(videoEngine.level2map(32), videoEngine.topMap);
    for (int level : {0, 16, 48, 64, 96})
        EXPECT_EQ(videoEngine.level2map(level), videoEngine.mainMap) << level;
    EXPECT_NE(videoEngine.topMap, videoEngine.mainMap);

    Composition::EngineAudio audioEngine(&f.audioRequest);
    EXPECT_TRUE(audioEngine.maps.isEmpty());
    auto crossfading = audioEngine.level2map(48);
    auto shared = audioEngine.level2map(16);
    for (int level : {16, 32, 64})
        EXPECT_EQ(audioEngine.level2map(level), shared) << level;
    EXPECT_NE(shared, crossfading);
    EXPECT_EQ(audioEngine.maps.keys(), (QList<int> {-1, 48}));
    EXPECT_EQ(audioEngine.level2map(48), crossfading);
    EXPECT_EQ(audioEngine.mixer->GetInputCount(), 2);
}

TEST(CompositionEngineTest, VideoFixupGivesAnEmptyMainMapItsBaseAndBlendsOverTheComposition)
{
    struct Case
    {
        const char* name;
        long long lengthMs;
        long long mainContentUs; // 0: nothing on the main map
        int mainStreams; // after fixup
        int topStreams;
        int topEffects;
    };
    Case const cases[] = {
        {"length 0 adds nothing, not even the blender", 0, 0, 0, 0, 0},
        {"an empty main map gets its base", 2000, 0, 1, 1, 1},
        {"500 us of content counts as empty", 2000, 500, 2, 1, 1},
        {"1 ms of content does not", 2000, 1000, 1, 1, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.lengthMs);
        Composition::EngineVideo engine(&f.videoRequest);
        engine.composition = &f.composition;
        RefPtr<Proc::IMappedStreamVideo> content;
        if (c.mainContentUs > 0)
            content = engine.mainMap->AddStream(colourClip(f.video, {255, 0, 0, 255}, c.mainContentUs), 0, 0);
        engine.lock();
        engine.fixup();
        engine.unlock();
        EXPECT_EQ(engine.mainMap->GetStreamCount(), c.mainStreams);
        EXPECT_EQ(engine.topMap->GetStreamCount(), c.topStreams);
        EXPECT_EQ(engine.topMap->GetEffectCount(), c.topEffects);
        EXPECT_EQ(engine.mappedEffects.size(), c.topEffects);
        if (c.topStreams) {
            RefPtr<Proc::IMappedStreamVideo> const& onTop = engine.fillerStreams.back();
            EXPECT_EQ(onTop->GetStream(), RefPtr<Proc::IStreamVideo>(engine.mainMap));
            EXPECT_EQ(onTop->GetZValue(), -1) << "below every range of level 32";
            EXPECT_EQ(onTop->GetStartTime(), 0);
            EXPECT_EQ(engine.mappedEffects.front()->GetEndTime(), c.lengthMs * 1000);
        }
        // Clearing the lists undoes the placements.
        engine.fillerStreams.clear();
        engine.mappedEffects.clear();
        EXPECT_EQ(engine.topMap->GetStreamCount(), 0);
        EXPECT_EQ(engine.topMap->GetEffectCount(), 0);
    }
}

TEST(CompositionEngineTest, AudioFixupMixesTheSharedMapAndFillsAnEmptyMixerWithSilence)
{
    struct Case
    {
        const char* name;
        long long lengthMs;
        bool sharedMap;
        long long sharedContentUs;
        bool silence;
        int sharedEffects;
    };
    Case const cases[] = {
        {"length 0: no silence", 0, false, 0, false, 0},
        {"no maps: silence over the composition", 3000, false, 0, true, 0},
        {"an empty shared map gets neither mixer effect nor filler", 3000, true, 0, true, 0},
        {"a shared map with content is mixed over the composition", 3000, true, 1000000, false, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.lengthMs);
        Composition::EngineAudio engine(&f.audioRequest);
        engine.composition = &f.composition;
        RefPtr<Proc::IMappedStreamAudio> content;
        if (c.sharedMap) {
            auto shared = engine.level2map(16);
            if (c.sharedContentUs)
                content = shared->AddStream(toneClip(f.audio, 100, c.sharedContentUs), 0, 0);
        }
        for (int pass = 0; pass < 2; ++pass) {
            // A second rebuild replaces the silence instead of adding more.
            engine.lock();
            engine.fillerStreams.clear();
            engine.mappedEffects.clear();
            engine.fixup();
            engine.unlock();
        }
        EXPECT_EQ(static_cast<bool>(engine.silence), c.silence);
        EXPECT_EQ(engine.mixer->GetInputCount(), engine.maps.size() + (c.silence ? 1 : 0));
        if (c.sharedMap) {
            auto shared = engine.maps.value(Composition::EngineAudio::SHARED_MAP);
            ASSERT_TRUE(shared);
            EXPECT_EQ(shared->GetEffectCount(), c.sharedEffects);
            EXPECT_EQ(shared->GetStreamCount(), (c.sharedContentUs ? 1 : 0) + c.sharedEffects);
        }
        EXPECT_EQ(engine.impl()->GetDuration(), c.lengthMs > 0 ? c.lengthMs * 1000 : 0);
    }
}

TEST(CompositionEngineTest, AudioMapMadeWhileLockedIsReleasedByUnlock)
{
    Fixture f(1000);
    Composition::EngineAudio engine(&f.audioRequest);
    engine.lock();
    auto map = engine.level2map(48);
    EXPECT_TRUE(engine.locked);
    engine.unlock();
    EXPECT_FALSE(engine.locked);
    // Another thread can use the map: no lock is left behind (a leftover one would block here).
    int streams = -1;
    std::thread reader([&] { streams = map->GetStreamCount(); });
    reader.join();
    EXPECT_EQ(streams, 0);
}

TEST(CompositionEngineTest, HolesAreTheStretchesNoEnabledRangeCovers)
{
    struct Case
    {
        const char* name;
        long long endMs;
        std::vector<Composition::Range> ranges;
        std::vector<std::pair<long long, long long>> holes;
    };
    std::vector<Case> const cases = {
        {"nested ranges leave one hole at the end", 20000, {rangeOf(0, 10000, 16), rangeOf(4000, 6000, 16)},
            {{10000, 20000}}},
        {"a disabled range covers nothing", 20000, {rangeOf(0, 20000, 16, false)}, {{0, 20000}}},
        {"a gap of 1 ms is a hole", 5000, {rangeOf(0, 2000, 16), rangeOf(2001, 5000, 16)}, {{2000, 2001}}},
        {"other levels do not count", 5000, {rangeOf(0, 5000, 32)}, {{0, 5000}}},
        {"clips at [0,5000) and [7000,9000) of 12000", 12000, {rangeOf(7000, 9000, 16), rangeOf(0, 5000, 16)},
            {{5000, 7000}, {9000, 12000}}},
        {"no hole in an empty composition", 0, {}, {}},
        {"a range past the end leaves no negative hole", 5000, {rangeOf(0, 6000, 16)}, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.endMs);
        Composition::EngineVideo engine(&f.videoRequest);
        engine.composition = &f.composition;
        for (Composition::Range const& range : c.ranges)
            engine.slaves.insert(range.from, {nullptr, &range});
        std::vector<std::pair<long long, long long>> holes;
        for (Composition::Range const& hole : engine.findHoles(16)) {
            holes.emplace_back(hole.from, hole.to);
            EXPECT_EQ(hole.level, 16);
            EXPECT_TRUE(hole.enabled);
            EXPECT_EQ(hole.parent, nullptr);
        }
        EXPECT_EQ(holes, c.holes);
    }
}

TEST(CompositionEngineTest, PreviewTimeAndReadiness)
{
    Fixture f(1000);
    Composition::EngineVideo video(&f.videoRequest);
    Composition::EngineAudio audio(&f.audioRequest);
    Media::Source<Media::Video> source;
    source.from = 2000;
    source.sourceDuration = 9000;
    EXPECT_EQ(video.previewTime(&source), 2000);
    source.reversed = true;
    EXPECT_EQ(video.previewTime(&source), 7000);
    Media::Source<Media::Audio> sound;
    sound.from = 2000;
    EXPECT_EQ(audio.previewTime(&sound), 0);

    EXPECT_TRUE(video.isReady()) << "no slaves";
    Media::Video slaveMedia;
    Stream::VideoObject slave;
    Composition::Range range = rangeOf(0, 1000, 16);
    video.slaves.insert(0, {&slave, &range});
    EXPECT_FALSE(video.isReady()) << "no source";
    slave.source = &slaveMedia;
    EXPECT_FALSE(video.isReady()) << "not available";
    slave.isAvailable = true;
    EXPECT_TRUE(video.isReady());
    Stream::VideoObject overlayVideo;
    video.overlayStreams["sticker"] = &overlayVideo;
    EXPECT_FALSE(video.isReady()) << "an overlay video that is not available";
    overlayVideo.isAvailable = true;
    EXPECT_TRUE(video.isReady());
}

TEST(CompositionEngineTest, LevelSixteenGapsAreBlackAndSilentThroughTheOutput)
{
    Fixture f(12000);
    Composition::EngineVideo video(&f.videoRequest);
    Composition::EngineAudio audio(&f.audioRequest);
    video.composition = &f.composition;
    audio.composition = &f.composition;
    Composition::Range const first = rangeOf(0, 5000, 16);
    Composition::Range const second = rangeOf(7000, 9000, 16);
    Stream::VideoObject firstVideo;
    Stream::VideoObject secondVideo;
    Stream::AudioObject firstAudio;
    Stream::AudioObject secondAudio;
    video.slaves.insert(first.from, {&firstVideo, &first});
    video.slaves.insert(second.from, {&secondVideo, &second});
    audio.slaves.insert(first.from, {&firstAudio, &first});
    audio.slaves.insert(second.from, {&secondAudio, &second});

    // What a rebuild does, in its order: place the slaves, fill the holes, set the window, fix up.
    video.lock();
    video.mappedStreams[&firstVideo] = video.level2map(16)->AddStream(colourClip(f.video, {0, 200, 0, 255}, 5000000));
    video.mappedStreams[&secondVideo] = video.level2map(16)->AddStream(colourClip(f.video, {200, 0, 0, 255}, 2000000));
    video.mappedStreams[&secondVideo]->SetStartTime(7000000);
    for (Composition::Range const& hole : video.findHoles(16)) {
        auto filler = video.level2map(16)->AddStream(video.createEmptyStream((hole.to - hole.from) * 1000));
        filler->SetStartTime(hole.from * 1000);
        video.fillerStreams.append(filler);
    }
    video.cutController->SetSettings(Proc::SettingsFilterCutController(0, 12000000, LLONG_MIN, false));
    video.fixup();
    video.unlock();

    audio.lock();
    audio.mappedStreams[&firstAudio] = audio.level2map(16)->AddStream(toneClip(f.audio, 1000, 5000000));
    audio.mappedStreams[&secondAudio] = audio.level2map(16)->AddStream(toneClip(f.audio, 2000, 2000000), 7000000);
    audio.cutController->SetSettings(Proc::SettingsFilterCutController(0, 12000000, LLONG_MIN, false));
    audio.fixup();
    audio.unlock();

    RefPtr<Proc::IStreamVideo> const picture = video.impl();
    EXPECT_EQ(picture->GetDuration(), 12000000);
    std::vector<long long> times;
    std::vector<int> greens;
    std::vector<int> reds;
    while (RefPtr<Proc::IDataVideo> frame = picture->Read()) {
        times.push_back(frame->GetTimeStamp());
        std::vector<int> const pixel = pixelOf(frame);
        greens.push_back(pixel[1]);
        reds.push_back(pixel[2]);
        EXPECT_EQ(pixel[3], 255);
    }
    ASSERT_EQ(times.size(), 300u) << "12 s at 25 fps";
    for (std::size_t k = 0; k < times.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(times[k], static_cast<long long>(k) * 40000);
        bool const inFirst = k < 125;
        bool const inSecond = k >= 175 && k < 225;
        EXPECT_EQ(greens[k], inFirst ? 200 : 0);
        EXPECT_EQ(reds[k], inSecond ? 200 : 0);
    }

    RefPtr<Proc::IStreamAudio> const sound = audio.impl();
    EXPECT_EQ(sound->GetDuration(), 12000000);
    struct Probe
    {
        long long time;
        std::int16_t value;
    } const probes[] = {{0, 1000}, {4900000, 1000}, {5100000, 0}, {6900000, 0}, {7100000, 2000}, {8900000, 2000},
        {9100000, 0}, {11900000, 0}};
    for (Probe const& probe : probes) {
        SCOPED_TRACE(probe.time);
        sound->RequestSeek(probe.time, nullptr);
        sound->DoSeek();
        RefPtr<Proc::IDataAudio> block = sound->Read();
        ASSERT_TRUE(block);
        EXPECT_EQ(firstSample(*block), probe.value);
    }
}
