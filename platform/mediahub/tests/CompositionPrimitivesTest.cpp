#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsComposition.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IStreamLockable.h>
#include <procbase/FilterException.h>
#include <procbase/ImplNames.h>

#include "CompositionTestStreams.h"

using namespace CompositionTest;

namespace {

RefPtr<IFilterFactory> filters()
{
    return Core::CoreManager::Instance().GetFilterFactory();
}

RefPtr<IEffectFactory> effects()
{
    return Core::CoreManager::Instance().GetEffectFactory();
}

RefPtr<ISmartMapVideo> videoMap()
{
    RefPtr<ISmartMapVideo> map = filters()->CreateSmartMapVideo(ImplNames::DEFAULT);
    map->SetCanvas(Conf::FrameInfo(8, 4), 40000);
    return map;
}

RefPtr<IDataVideo> frameAt(const RefPtr<IStreamVideo>& stream, long long time)
{
    stream->RequestSeek(time, nullptr);
    stream->DoSeek();
    return stream->Read();
}

RefPtr<IDataAudio> blockAt(const RefPtr<IStreamAudio>& stream, long long time)
{
    stream->RequestSeek(time, nullptr);
    stream->DoSeek();
    return stream->Read();
}

// A transition between an outgoing picture (green 200) and an incoming one (green 100), one second
// long, with the linear progress the composition graphs give every transition.
struct TransitionFixture
{
    explicit TransitionFixture(const Settings& settings)
    {
        map = videoMap();
        outgoing = map->AddStream(new IndexedVideo(1, 1000000, 200), 0, 0);
        incoming = map->AddStream(new IndexedVideo(1, 1000000, 100), 0, 1);
        RefPtr<IEffectVideo> effect
            = effects()->CreateCompositionEffectVideo(settings.GetClassId(), ImplNames::DEFAULT, &settings);
        effect->SetProgress(TimeToProgress(0, 1000000, TimeToProgress::Linear));
        placed = map->AddEffect(effect, 0, 1000000);
    }

    RefPtr<ISmartMapVideo> map;
    RefPtr<IMappedStreamVideo> outgoing;
    RefPtr<IMappedStreamVideo> incoming;
    RefPtr<IMappedEffect> placed;
};

// Reports a half-transparent red picture and the times it was asked for.
class HalfRedOverlay final : public RefCountImpl<IOverlayProvider>
{
public:
    RefPtr<IDataVideo> GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo&) override
    {
        asked.push_back(time);
        RefPtr<IDataVideo> picture = DataVideoFF::Create(PixFmt::BGRA, frame);
        picture->Fill(Color {128, 0, 0, 128});
        return picture;
    }
    std::vector<long long> asked;
};

} // namespace

TEST(CompositionPrimitivesTest, DissolveIsAnExactLerpAndHalfWayAtMidSpan)
{
    TransitionFixture fixture {SettingsTransitionCrossfade()};
    const struct
    {
        long long time;
        int green;
    } cases[] = {{0, 200}, {250000, 175}, {500000, 150}, {750000, 125}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        RefPtr<IDataVideo> frame = frameAt(fixture.map, c.time);
        ASSERT_TRUE(frame);
        EXPECT_EQ(pixelOf(frame, 3, 2), (Pixel {0, c.green, 0, 255}));
    }
}

TEST(CompositionPrimitivesTest, WipesSlidesAndPushesAreHalfWayAtMidSpanAlongTheirDirection)
{
    // Where the incoming picture is at mid-span, by direction code.
    enum Side { LeftHalf, RightHalf, TopHalf, BottomHalf };
    const auto wipe = [](int code) {
        SettingsTransitionWipe settings;
        settings.direction = code;
        return std::unique_ptr<Settings>(settings.Clone());
    };
    const auto slide = [](int code) {
        SettingsTransitionSlide settings;
        settings.direction = code;
        return std::unique_ptr<Settings>(settings.Clone());
    };
    const auto push = [](int code) {
        SettingsTransitionPush settings;
        settings.SetDir(code);
        return std::unique_ptr<Settings>(settings.Clone());
    };
    const struct
    {
        const char* name;
        std::unique_ptr<Settings> settings;
        Side incoming;
    } cases[] = {
        {"wipe up", wipe(0), BottomHalf},
        {"wipe down", wipe(1), TopHalf},
        {"wipe left", wipe(2), RightHalf},
        {"wipe right", wipe(3), LeftHalf},
        {"slide right", slide(0), LeftHalf},
        {"slide left", slide(1), RightHalf},
        {"slide up", slide(2), BottomHalf},
        {"slide down", slide(3), TopHalf},
        {"push left", push(0), RightHalf},
        {"push right", push(1), LeftHalf},
        {"push down", push(2), TopHalf},
        {"push up", push(3), BottomHalf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionFixture fixture {*c.settings};
        RefPtr<IDataVideo> frame = frameAt(fixture.map, 500000);
        // 8 x 4: columns 0..3 and rows 0..1 are the left and top halves.
        const bool across = c.incoming == LeftHalf || c.incoming == RightHalf;
        const int first = pixelOf(frame, 3, 1).g;
        const int second = across ? pixelOf(frame, 4, 1).g : pixelOf(frame, 3, 2).g;
        const bool firstIncoming = c.incoming == LeftHalf || c.incoming == TopHalf;
        EXPECT_EQ(first, firstIncoming ? 100 : 200);
        EXPECT_EQ(second, firstIncoming ? 200 : 100);
    }
}

TEST(CompositionPrimitivesTest, FadeThroughBlackDarkensOutThenIn)
{
    // Green 200 out, green 100 in: the outgoing picture is gone after the first fifth, and black
    // gives way to the incoming picture slowly at first.
    TransitionFixture fixture {SettingsTransitionFadeInFadeOut()};
    EXPECT_EQ(pixelOf(frameAt(fixture.map, 250000)), (Pixel {0, 6, 0, 255}));
    EXPECT_EQ(pixelOf(frameAt(fixture.map, 750000)), (Pixel {0, 74, 0, 255}));
}

TEST(CompositionPrimitivesTest, ShippedTransitionsRunThroughTheMapFromOutgoingToIncoming)
{
    // Green 200 for 1.5 s, green 100 from 0.5 s on, the transition over the second between.
    SettingsTransitionPageturn page;
    SettingsTransitionZoom zoom;
    const struct
    {
        const char* name;
        const Settings* settings;
        std::vector<std::pair<std::pair<int, int>, int>> midSpan; // pixel -> green at mid-span
    } cases[] = {
        {"page turn", &page, {{{63, 35}, 100}, {{0, 0}, 200}}},
        {"cross zoom", &zoom, {{{0, 0}, 150}, {{40, 20}, 150}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ISmartMapVideo> map = filters()->CreateSmartMapVideo(ImplNames::DEFAULT);
        map->SetCanvas(Conf::FrameInfo(64, 36), 40000);
        auto outgoing = map->AddStream(new IndexedVideo(1, 1500000, 200, 64, 36), 0, 0);
        auto incoming = map->AddStream(new IndexedVideo(1, 1500000, 100, 64, 36), 500000, 1);
        RefPtr<IEffectVideo> effect
            = effects()->CreateCompositionEffectVideo(c.settings->GetClassId(), ImplNames::DEFAULT, c.settings);
        ASSERT_TRUE(effect);
        effect->SetProgress(TimeToProgress(0, 1000000, TimeToProgress::Linear));
        auto placed = map->AddEffect(effect, 500000, 1500000);
        EXPECT_EQ(pixelOf(frameAt(map, 250000), 30, 10).g, 200) << "before the span";
        EXPECT_EQ(pixelOf(frameAt(map, 1750000), 30, 10).g, 100) << "after the span";
        const RefPtr<IDataVideo> middle = frameAt(map, 1000000);
        for (const auto& probe : c.midSpan)
            EXPECT_NEAR(pixelOf(middle, probe.first.first, probe.first.second).g, probe.second, 1)
                << probe.first.first << "," << probe.first.second;
    }
}

TEST(CompositionPrimitivesTest, BlenderCompositesSourceOver)
{
    RefPtr<ISmartMapVideo> map = videoMap();
    auto base = map->AddStream(new IndexedVideo(1, 1000000, 200), 0, 0);
    auto blend = map->AddEffect(
        effects()->CreateCompositionEffectVideo(SettingsEffectImageBlender::CLASS_ID, ImplNames::OGL, nullptr), 0,
        1000000);
    RefPtr<IOverlayFilter> overlay = filters()->CreateOverlayFilter(map, ImplNames::DEFAULT);
    RefPtr<HalfRedOverlay> provider(new HalfRedOverlay());
    overlay->SetOverlayProvider(provider);
    RefPtr<IDataVideo> frame = overlay->Read();
    // Premultiplied red at alpha 128 over opaque green 200: green keeps 127/255 of itself.
    EXPECT_EQ(pixelOf(frame), (Pixel {0, 100, 128, 255}));
    EXPECT_EQ(provider->asked, std::vector<long long> {0});
    EXPECT_FALSE(effects()->CreateCompositionEffectVideo(SettingsEffectImageBlender::CLASS_ID, "none", nullptr));
    EXPECT_FALSE(effects()->CreateCompositionEffectVideo(0x0101, ImplNames::DEFAULT, nullptr));
}

TEST(CompositionPrimitivesTest, MixerSumsItsInputsWithWeights)
{
    RefPtr<IAudioMixer> mixer = filters()->CreateAudioMixer(ImplNames::DEFAULT);
    mixer->AddInput(new ConstantAudio(1000, 1000000), 100);
    RefPtr<IStreamAudio> half(new ConstantAudio(3000, 500000));
    mixer->AddInput(half, 50);
    EXPECT_EQ(mixer->GetDuration(), 1000000);
    EXPECT_EQ(firstSample(blockAt(mixer, 0)), 2500);
    EXPECT_EQ(firstSample(blockAt(mixer, 600000)), 1000) << "an input that ended adds silence";
    mixer->RemoveInput(half);
    EXPECT_EQ(mixer->GetInputCount(), 1);
    EXPECT_EQ(firstSample(blockAt(mixer, 0)), 1000);
    EXPECT_THROW(mixer->AddInput(nullptr, 100), Vorlix::InvalidArgumentException);
}

TEST(CompositionPrimitivesTest, AudioMapPlaysTheTopLayerUnlessAnEffectCombinesThem)
{
    struct Case
    {
        const char* name;
        unsigned effect; // 0: none
        long long effectFrom;
        long long time;
        std::int16_t expected;
    };
    const Case cases[] = {
        {"before the upper layer starts", 0, 0, 100000, 1000},
        {"the top layer plays", 0, 0, 600000, 3000},
        {"the mixer effect sums", SettingsEffectAudioMixer::CLASS_ID, 0, 600000, 4000},
        {"a crossfade is half and half at mid-span", SettingsEffectAudioCrossfade::CLASS_ID, 500000, 750000, 2000},
        {"a crossfade starts with the outgoing layer", SettingsEffectAudioCrossfade::CLASS_ID, 500000, 500000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RefPtr<ISmartMapAudio> map = filters()->CreateSmartMapAudio(ImplNames::DEFAULT);
        auto lower = map->AddStream(new ConstantAudio(1000, 1000000), 0, 0);
        auto upper = map->AddStream(new ConstantAudio(3000, 500000), 500000, 1);
        RefPtr<IMappedEffect> placed;
        if (c.effect) {
            RefPtr<IEffectAudio> effect
                = effects()->CreateCompositionEffectAudio(c.effect, ImplNames::DEFAULT, nullptr);
            effect->SetProgress(TimeToProgress(0, 1000000, TimeToProgress::Linear));
            placed = map->AddEffect(effect, c.effectFrom, 1000000);
        }
        EXPECT_EQ(map->GetDuration(), 1000000);
        RefPtr<IDataAudio> block = blockAt(map, c.time);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->GetSampleInfo(), Conf::SampleInfo(Conf::SampleFormatS16, 44100, 2));
        EXPECT_NEAR(firstSample(block), c.expected, 1);
    }
}

TEST(CompositionPrimitivesTest, AudioMapFollowsItsSampleFormat)
{
    RefPtr<ISmartMapAudio> map = filters()->CreateSmartMapAudio(ImplNames::DEFAULT);
    auto placed = map->AddStream(new ConstantAudio(16384, 1000000), 250000, 0);
    map->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatFloatPlanar, 48000, 2));
    RefPtr<IDataAudio> silence = map->Read();
    ASSERT_TRUE(silence);
    EXPECT_EQ(silence->GetSampleInfo(), Conf::SampleInfo(Conf::SampleFormatFloatPlanar, 48000, 2));
    EXPECT_EQ(*reinterpret_cast<const float*>(silence->GetPlaneData(0)), 0.0f) << "nothing placed before 250 ms";
    RefPtr<IDataAudio> block = blockAt(map, 500000);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->GetTimeStamp(), 500000);
    EXPECT_NEAR(*reinterpret_cast<const float*>(block->GetPlaneData(0)), 0.5f, 1e-3);
    EXPECT_THROW(map->SetSampleInfo(Conf::SampleInfo()), Vorlix::InvalidArgumentException);
    placed = nullptr;
    EXPECT_EQ(map->GetStreamCount(), 0) << "releasing the handle removes the placement";
    EXPECT_EQ(map->GetDuration(), 0);
}

TEST(CompositionPrimitivesTest, MapsAndMixerHoldASeekUntilDoneAndKeepItWithinTheirLength)
{
    RefPtr<ISmartMapVideo> video = videoMap();
    auto picture = video->AddStream(new IndexedVideo(10, 100000, 1), 0, 0);
    RefPtr<ISmartMapAudio> sound = filters()->CreateSmartMapAudio(ImplNames::DEFAULT);
    auto placed = sound->AddStream(new ConstantAudio(1000, 1000000), 0, 0);
    RefPtr<IAudioMixer> mixer = filters()->CreateAudioMixer(ImplNames::DEFAULT);
    mixer->AddInput(new ConstantAudio(1000, 1000000), 100);
    const std::pair<const char*, RefPtr<IStream>> streams[]
        = {{"video map", video}, {"audio map", sound}, {"mixer", mixer}};
    for (const auto& [name, stream] : streams) {
        SCOPED_TRACE(name);
        stream->RequestSeek(2500000, nullptr);
        EXPECT_EQ(stream->GetPosition(), 2500000) << "a requested seek shows until it is done";
        stream->DoSeek();
        EXPECT_EQ(stream->GetPosition(), 1000000);
        EXPECT_FALSE(stream->ReadStream());
        stream->RequestSeek(-40000, nullptr);
        RefPtr<IData> first = stream->ReadStream();
        ASSERT_TRUE(first) << "a read does the pending seek first";
        EXPECT_EQ(first->GetTimeStamp(), 0);
    }
    sound->RequestSeek(500000, nullptr);
    sound->DoSeek();
    sound->SetSampleInfo(Conf::SampleInfo(Conf::SampleFormatFloatPlanar, 48000, 2));
    EXPECT_EQ(sound->GetPosition(), 500000) << "a new format keeps the position's time";
    EXPECT_EQ(sound->Read()->GetTimeStamp(), 500000);
}

TEST(CompositionPrimitivesTest, CutControllerWindowFollowsEachNewRecord)
{
    RefPtr<ICompositionCutController> cut = filters()->CreateCompositionCutController(
        SettingsFilterCutController(200000, 500000, LLONG_MIN, false), ImplNames::DEFAULT);
    RefPtr<IStreamVideo> stream = cut->Apply(RefPtr<IStreamVideo>(new IndexedVideo(10, 100000, 1)));
    EXPECT_EQ(stream->GetDuration(), 300000);
    std::vector<std::pair<long long, int>> shown;
    while (RefPtr<IDataVideo> frame = stream->Read())
        shown.emplace_back(frame->GetTimeStamp(), pixelOf(frame).b);
    EXPECT_EQ(shown, (std::vector<std::pair<long long, int>> {{0, 2}, {100000, 3}, {200000, 4}}));

    // Without an end the window reaches to the end of the input.
    cut->SetSettings(SettingsFilterCutController(700000, 0, LLONG_MIN, false));
    EXPECT_EQ(stream->GetDuration(), 300000);
    EXPECT_EQ(pixelOf(frameAt(stream, 0)).b, 7);
    EXPECT_THROW(cut->SetSettings(SettingsFrameUploader()), Vorlix::Proc::FilterException);
}

TEST(CompositionPrimitivesTest, LockablesPassEverythingOn)
{
    RefPtr<IStreamVideoLockable> video = IStreamVideoLockable::Create(new IndexedVideo(3, 100000, 9));
    video->Lock();
    video->Lock(); // recursive
    EXPECT_EQ(video->GetDuration(), 300000);
    video->Unlock();
    video->Unlock();
    EXPECT_EQ(pixelOf(frameAt(video, 150000)).b, 1);
    RefPtr<IStreamAudioLockable> audio = IStreamAudioLockable::Create(new ConstantAudio(5, 100000));
    EXPECT_EQ(firstSample(audio->Read()), 5);
    EXPECT_THROW(IStreamVideoLockable::Create(nullptr), Vorlix::InvalidArgumentException);
}
