#include <cmath>

#include <gtest/gtest.h>

#include <libVorlixAudIO/AudioReader.h>
#include <timekit/Clock.h>

#include "Capture/CaptureSource/AudioCaptureSource.h"
#include "Capture/CaptureSource/AudioCaptureSourceVolume.h"
#include "Capture/CaptureSource/AudioCaptureSourceWithEffects.h"
#include "Capture/CaptureSource/CaptureSourceCutter.h"
#include "Capture/CaptureSource/CaptureSourceDurationCorrector.h"
#include "Capture/CaptureSource/CaptureSourceFactory.h"
#include "Capture/CaptureSource/CaptureSourcePreview.h"
#include "Capture/CaptureSource/CaptureSourceQueue.h"
#include "Capture/CaptureSource/VideoCameraCaptureSource.h"
#include "Capture/CaptureSource/VideoCaptureSourceWithCursor.h"
#include "Capture/CaptureSource/X11TarnwellSource.h"
#include "SyntheticSources.h"
#include "Util/Audio/AbstractAudioReaderFactory.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

namespace {

class SilentReader final : public AudIO::AudioReader
{
public:
    void Start() override { }
    void Stop() override { }
    bool IsRunning() const override { return false; }
    RefPtr<Proc::IDataAudio> Read() const override { return nullptr; }
    long long GetDuration() const override { return 0; }
    AudIO::AudioMetrics GetMetrics() const override { return {48000, Conf::SampleFormatS16, Conf::ChannelLayoutStereo}; }
};

class SilentFactory final : public AbstractAudioReaderFactory
{
public:
    SilentFactory() { RegisterSelf(this); }
    ~SilentFactory() override { UnregisterSelf(this); }
    std::shared_ptr<AudIO::AudioReader> CreateReader(
        const std::string&, int, const std::shared_ptr<Time::IChronometer>&) override
    {
        return std::make_shared<SilentReader>();
    }
};

// The chain from the outermost member inwards, as names.
template <class I> std::vector<std::string> membersOf(const SP<I>& outer)
{
    std::vector<std::string> names;
    SP<I> member = outer;
    while (member) {
        I* raw = member.get();
        SP<I> next;
        auto step = [&](auto* proxy, const char* name) {
            if (!proxy)
                return false;
            names.push_back(name);
            next = proxy->GetWrappedSource();
            return true;
        };
        if constexpr (std::is_same_v<I, IBrightloomSource>) {
            if (auto* queue = dynamic_cast<CaptureSourceQueue<I>*>(raw)) {
                names.push_back("queue " + std::to_string(queue->GetCapacity()));
                next = queue->GetWrappedSource();
            } else if (!step(dynamic_cast<CaptureSourceDurationCorrector<I>*>(raw), "corrector")
                && !step(dynamic_cast<CaptureSourceCutter<I>*>(raw), "cutter")
                && !step(dynamic_cast<CaptureSourcePreview<I>*>(raw), "preview")
                && !step(dynamic_cast<VideoCaptureSourceWithCursor*>(raw), "overlay")) {
                names.push_back(dynamic_cast<X11TarnwellSource*>(raw) ? "screen"
                        : dynamic_cast<VideoCameraCaptureSource*>(raw) ? "camera"
                                                                      : "?");
            }
        } else {
            if (auto* queue = dynamic_cast<CaptureSourceQueue<I>*>(raw)) {
                names.push_back("queue " + std::to_string(queue->GetCapacity()));
                next = queue->GetWrappedSource();
            } else if (!step(dynamic_cast<CaptureSourceCutter<I>*>(raw), "cutter")
                && !step(dynamic_cast<AudioCaptureSourceVolume*>(raw), "volume")
                && !step(dynamic_cast<AudioCaptureSourceWithEffects*>(raw), "clicks")) {
                names.push_back(dynamic_cast<AudioCaptureSource*>(raw) ? "device" : "?");
            }
        }
        member = next;
    }
    return names;
}

using Names = std::vector<std::string>;

struct FactoryBench
{
    CaptureSettings settings;
    std::shared_ptr<ICaptureClock> clock = std::make_shared<CaptureClock>();
    CaptureSourceRegistry registry;
    SilentFactory readers;
    CaptureSourceFactory factory;

    ICaptureSourceFactory::Context context() { return {settings, clock, registry}; }
};

} // namespace

TEST(CaptureSourceFactory, StacksTheVideoChainsOfEachInput)
{
    FactoryBench bench;
    bench.settings.video.frameRate = 29.97;
    Provider screen(QRect(0, 0, 64, 48));
    EXPECT_EQ(membersOf(bench.factory.CreateVideoCaptureSource(screen, bench.context())),
        (Names {"corrector", "queue 29", "cutter", "corrector", "overlay", "screen"}));
    Provider window = screen;
    window.type = DeviceType::Window;
    bench.settings.video.frameRate = 0.0;
    EXPECT_EQ(membersOf(bench.factory.CreateVideoCaptureSource(window, bench.context())),
        (Names {"corrector", "queue 1", "cutter", "corrector", "overlay", "screen"}))
        << "a rate below 1 still queues a frame";

    SP<Synthetic::SyntheticCamera> camera(new Synthetic::SyntheticCamera(Synthetic::SyntheticCamera::Options()));
    SP<IBrightloomSource> cameraChain = bench.factory.CreateVideoCaptureSource(Provider(camera), bench.context());
    EXPECT_EQ(membersOf(cameraChain), (Names {"corrector", "cutter", "preview", "camera"}));
    SP<CaptureSourcePreview<IBrightloomSource>> preview
        = bench.registry.GetSource<CaptureSourcePreview<IBrightloomSource>>(CaptureSourceFactory::PREVIEW_ID());
    ASSERT_TRUE(preview);
    EXPECT_EQ(membersOf(SP<IBrightloomSource>(preview)), (Names {"preview", "camera"}));
    EXPECT_EQ(CaptureSourceFactory::PREVIEW_ID(), "WEBCAMERA");
}

TEST(CaptureSourceFactory, RefusesWhatIsNoPictureInput)
{
    FactoryBench bench;
    Provider microphone(AudioDeviceInfoEx(DeviceType::Microphone, "mic"), 1.0);
    Provider screen(QRect(0, 0, 64, 48));
    bench.settings.video.gameCaptureMode = 0;
    for (const Provider& provider : {microphone, screen, Provider()}) {
        try {
            bench.factory.CreateVideoCaptureSource(provider, bench.context());
            ADD_FAILURE() << "no exception for type " << provider.type;
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("CreateVideoCaptureSource failed, source == nullptr", 0), 0u);
        }
    }
    std::shared_ptr<ICaptureClock> none;
    bench.settings.video.gameCaptureMode = 1;
    CaptureSourceRegistry registry;
    EXPECT_THROW(bench.factory.CreateVideoCaptureSource(screen, {bench.settings, none, registry}), std::logic_error);
}

TEST(CaptureSourceFactory, AddsClickAndVolumeStagesOnlyWhereAsked)
{
    FactoryBench bench;
    struct Case
    {
        double volume;
        bool clicks;
        Names chain;
    };
    const Case cases[] = {
        {1.0, false, {"queue 2147483647", "cutter", "device"}},
        {0.5, false, {"queue 2147483647", "cutter", "volume", "device"}},
        {std::nextafter(1.0, 2.0), false, {"queue 2147483647", "cutter", "device"}},
        {1.0 + 4 * std::numeric_limits<double>::epsilon(), true, {"queue 2147483647", "cutter", "volume", "clicks", "device"}},
    };
    for (const Case& c : cases) {
        bench.settings.effects.useClickSounds = c.clicks;
        bench.settings.effects.custom = QStringLiteral("/no/such/sound.wav");
        Provider microphone(AudioDeviceInfoEx(DeviceType::Microphone, "mic"), c.volume);
        EXPECT_EQ(membersOf(bench.factory.CreateAudioCaptureSource(microphone, bench.context())), c.chain) << c.volume;
    }
}
