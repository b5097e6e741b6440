#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <glmanager/DataVideoOGL.h>
#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>
#include <rtaudiosdl/AudioOutputDevice.h>
#include <rtengine/IPlayerSystem.h>
#include <rtengine/PlayerSystem.h>
#include <rtvideogl/VideoPlaybackOpenglWindow.h>
#include <sdlhost/SDLManager.h>
#include <testsupport/Display.h>
#include <testsupport/TempDir.h>

using namespace Vorlix;
using namespace Vorlix::Player;

namespace {

// The last stage before the player: every frame of the source becomes an OpenGL frame, coloured by
// its index so that a picture tells which frame it is.
class UploadStream final : public RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit UploadStream(RefPtr<Proc::IStreamVideo> source)
        : m_source(std::move(source))
    { }

    void Initialize(const Core::Property& settings) override { m_source->Initialize(settings); }
    Core::Property GetSettings() const override { return m_source->GetSettings(); }
    long long GetDuration() const override { return m_source->GetDuration(); }
    long long GetPosition() override { return m_source->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override
    {
        m_source->RequestSeek(time, context);
    }
    void DoSeek() override { m_source->DoSeek(); }
    bool GetSeekResult() override { return m_source->GetSeekResult(); }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_source->GetFormatCodecBase(); }
    Core::Property GetStatistic() override { return m_source->GetStatistic(); }
    void Terminate() override { m_source->Terminate(); }
    bool IsTerminated() const override { return m_source->IsTerminated(); }
    void ReleaseInternalData() override { m_source->ReleaseInternalData(); }
    RefPtr<const Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_source->GetFormatCodec(); }

    RefPtr<Proc::IDataVideo> Read() override
    {
        const RefPtr<Proc::IDataVideo> frame = m_source->Read();
        if (!frame)
            return nullptr;
        RefPtr<Proc::IDataVideo> picture = Proc::DataVideoFF::Create(PixFmt::BGRA, frame->GetFrameInfo());
        const int index = static_cast<Klipwerk::Test::FakeVideoFrame*>(frame.get())->index();
        picture->Fill(Proc::Color {static_cast<std::uint8_t>(index * 10), 0, 0, 255});
        picture->SetTimeStamp(frame->GetTimeStamp());
        picture->SetDuration(frame->GetDuration());
        return Ogl::DataVideoOGL::Upload(picture);
    }

private:
    RefPtr<Proc::IStreamVideo> m_source;
};

// Stands in front of the window and notes the time stamp of every frame handed to it.
class PresentedFrames final : public RefCountImpl<IVideoRenderer>
{
public:
    explicit PresentedFrames(VideoPlaybackOpenglWindow* window)
        : m_window(window)
    { }
    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override
    {
        if (frame) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_timeStamps.push_back(frame->GetTimeStamp());
        }
        m_window->DisplayImage(frame);
    }
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override
    {
        m_window->DisplayOverlayImage(frame, alignment);
    }
    void PrepareForRender(unsigned width, unsigned height) override { m_window->PrepareForRender(width, height); }

    std::vector<long long> timeStamps() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_timeStamps;
    }

private:
    VideoPlaybackOpenglWindow* m_window;
    mutable std::mutex m_mutex;
    std::vector<long long> m_timeStamps;
};

class PlaybackThroughRenderersTest : public Klipwerk::Test::TempDir
{
};

} // namespace

// Start, pause, resume and the end, with the SDL output as the clock of the statuses and the window showing
// every frame.
TEST_F(PlaybackThroughRenderersTest, SyntheticStreamPlaysToTheEnd)
{
    KW_REQUIRE_DISPLAY();
    const QString audioFile = filePath("device.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", audioFile.toLocal8Bit().constData(), 1);

    VideoPlaybackOpenglWindow window(nullptr);
    window.resize(320, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.renderNow();

    Klipwerk::Test::VideoSpec videoSpec;
    videoSpec.frameCount = 25;
    videoSpec.width = 64;
    videoSpec.height = 36;
    RefPtr<Proc::IStreamVideo> video(new UploadStream(new Klipwerk::Test::SyntheticVideoStream(videoSpec)));
    Klipwerk::Test::AudioSpec audioSpec;
    audioSpec.duration = 1000000;
    RefPtr<Proc::IStreamAudio> audio(new Klipwerk::Test::SyntheticAudioStream(audioSpec));

    Klipwerk::Test::StatusRecorder recorder;
    RefPtr<PresentedFrames> presented(new PresentedFrames(&window));
    {
        RefPtr<IAudioOutputDevice> device = CreateRTAudioOutputDevice();
        RefPtr<IPlayerSystem> system = CreateRTPlayerSystem();
        system->GetEventSender()->RegisterEventHandler(&recorder);
        RefPtr<IPlayerCore> core = system->GetCore();
        core->SetRenderer(device->GetRenderer());
        core->SetRenderer(RefPtr<IVideoRenderer>(presented));
        core->SetStreams(video, audio);
        RefPtr<IPlayerControl> control = system->GetControl();
        // A frame late by the clock is dropped on purpose (the engine's tests cover that with a clock of their
        // own). On a loaded machine the first frames can be late here, so the video does not chase the clock:
        // the window must get every frame whatever the load.
        control->DisableSync(true);
        // The window repaints on this thread while the engine plays.
        auto runUntil = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 2000; ++i) {
                QCoreApplication::processEvents();
                if (done())
                    return true;
                QTest::qWait(5);
            }
            return false;
        };
        auto count = [&](int status) {
            const std::vector<int> s = recorder.statuses();
            return std::count(s.begin(), s.end(), status);
        };

        control->Start();
        ASSERT_TRUE(runUntil([&] { return presented->timeStamps().size() >= 5; }));
        // Pause and resume in the middle: the output must report itself ready again.
        control->Stop();
        ASSERT_TRUE(runUntil([&] { return count(IPlayerControl::StatusStopped) >= 1; }));
        control->Start();
        EXPECT_TRUE(runUntil([&] { return count(IPlayerControl::StatusPlaying) >= 2; }));
        EXPECT_TRUE(runUntil([&] { return count(IPlayerControl::StatusEndOfStream) >= 1; }));
        system->GetEventSender()->UnregisterEventHandler(&recorder);
    }
    QCoreApplication::processEvents();

    const std::vector<int> statuses = recorder.statuses();
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), IPlayerControl::StatusEndOfStream);
    // The output reported that it really started, at the start and at the resume.
    EXPECT_EQ(std::count(statuses.begin(), statuses.end(), IPlayerControl::StatusPlaying), 2);

    const std::vector<long long> shown = presented->timeStamps();
    const std::set<long long> distinct(shown.begin(), shown.end());
    EXPECT_EQ(distinct.size(), 25u);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(distinct.count(i * 40000LL), 1u) << "frame " << i;
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Sound reached the device.
    EXPECT_GT(QFileInfo(audioFile).size(), 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
