// Playing a 60 s 1080p30 composition of two tracks (a picture clip and a sound clip) through the player
// engine into the OpenGL player window and SDL audio, in real time. Needs a display (Xvfb); run with
// SDL_AUDIODRIVER=dummy. Reports the presented rate, the frames the player left out and the distance
// between the picture shown and the audio clock at the end.
#include <benchmark/benchmark.h>

#include "BenchMain.h"
#include "CompositionTestSupport.h"
#include "MediaTestSupport.h"

#include "Composition/CompositionView.h"
#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Composition/RangeView.h"
#include "Connection/Synchronizer.h"
#include "Connection/View.h"
#include "Core/ExecutorFactory.h"
#include "Device/Output.h"
#include "Device/View.h"
#include "Effect/Helper.h"
#include "Media/Audio.h"
#include "Media/Controller.h"
#include "Media/File.h"
#include "Media/Source.h"
#include "Media/Video.h"
#include "Media/View.h"
#include "MediaSource/SourceController.h"
#include "Playback/Controller.h"
#include "Playback/Object.h"
#include "Playback/View.h"
#include "Task/Controller.h"
#include "Types/String.h"
#include "effects/SettingsFactory.h"
#include "transitions/SettingsFactory.h"

#include <playctl/Control.h>
#include <playeradapters/AudioOutputFactory.h>
#include <playeradapters/EditorPlaybackWindow.h>
#include <rtengine/IAudioRenderer.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>

namespace {

constexpr int kSeconds = 60;
constexpr int kRate = 30;

QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

QString generate(QString const& name, QStringList const& input)
{
    QString const path = workDir().filePath(name);
    QProcess ffmpeg;
    QStringList arguments {"-hide_banner", "-loglevel", "error", "-y"};
    arguments << input << path;
    ffmpeg.start("ffmpeg", arguments);
    if (!ffmpeg.waitForFinished(600000) || ffmpeg.exitCode() != 0)
        return {};
    return path;
}

class Builder : public Composition::CompositionView,
                public Composition::RangeView,
                public Connection::View<Composition::Range, Media::Source<Media::Video>>,
                public Connection::View<Composition::Range, Media::Source<Media::Audio>>
{
public:
    Builder()
        : PubSub::Agent("Builder")
    { }
    Composition::Range* range(Composition::Object const* composition, long long from, long long to, int level)
    {
        m_ranges.push_back(std::make_unique<Composition::Range>());
        Composition::Range* range = m_ranges.back().get();
        range->parent = composition;
        range->from = from;
        range->to = to;
        range->level = level;
        RangeView::doAdd(range, true);
        auto chain = CompositionView::change(composition);
        chain->ranges.insert(range);
        return range;
    }
    std::vector<std::unique_ptr<Composition::Range>> m_ranges;
};

// The player view's part: the record and its two outputs.
class Panel : public Playback::View,
              public Device::View<Device::Output<Media::Video>>,
              public Device::View<Device::Output<Media::Audio>>,
              public Connection::View<Device::Output<Media::Video>, Vorlix::Player::IVideoRenderer>,
              public Connection::View<Device::Output<Media::Audio>, Vorlix::Player::IAudioRenderer>
{
public:
    Panel()
        : PubSub::Agent("Panel")
    { }
    void setState(Playback::Object const* record, Playback::Object::State state)
    {
        auto chain = Playback::Details::ObjectViewBase::change(record);
        chain->state = state;
    }
};

// The audio output as the player sees it, its clock readable by the picture side.
class ClockedAudio : public Vorlix::RefCountImpl<Vorlix::Player::IAudioRenderer>
{
public:
    explicit ClockedAudio(Vorlix::RefPtr<Vorlix::Player::IAudioRenderer> inner)
        : m_inner(std::move(inner))
    { }
    bool Initialize(Vorlix::Player::IAudioDataProvider* provider) override { return m_inner->Initialize(provider); }
    bool Start(Vorlix::Player::IAudioRendererObserver* observer) override { return m_inner->Start(observer); }
    void Stop() override { m_inner->Stop(); }
    bool IsPlaying() override { return m_inner->IsPlaying(); }
    void SetStartingPosition(long long position) override { m_inner->SetStartingPosition(position); }
    long long GetCurrentPosition() override { return m_inner->GetCurrentPosition(); }

private:
    Vorlix::RefPtr<Vorlix::Player::IAudioRenderer> m_inner;
};

// Counts what reaches the window and how far each picture is from the audio clock.
class CountingWindow : public Vorlix::RefCountImpl<Vorlix::Player::IVideoRenderer>
{
public:
    CountingWindow(Vorlix::Player::IVideoRenderer* window, ClockedAudio* audio)
        : m_window(window)
        , m_audio(audio)
    { }
    void DisplayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame) override
    {
        if (frame) {
            long long const shown = frame->GetTimeStamp();
            long long const clock = m_audio->GetCurrentPosition();
            std::lock_guard<std::mutex> lock(m_mutex);
            if (presented > 0 && shown > lastTime) {
                long long const step = shown - lastTime;
                // A gap of more than one and a half frames means pictures were left out.
                long long const frameUs = 1000000 / kRate;
                if (step > frameUs * 3 / 2)
                    dropped += static_cast<int>(std::llround(double(step) / frameUs)) - 1;
            }
            lastTime = shown;
            lastDrift = (shown - clock) / 1000.0;
            ++presented;
        }
        m_window->DisplayImage(frame);
    }
    void DisplayOverlayImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame, AlignmentFlag alignment) override
    {
        m_window->DisplayOverlayImage(frame, alignment);
    }
    void PrepareForRender(unsigned width, unsigned height) override { m_window->PrepareForRender(width, height); }

    std::mutex m_mutex;
    int presented = 0;
    int dropped = 0;
    long long lastTime = 0;
    double lastDrift = 0;

private:
    Vorlix::Player::IVideoRenderer* m_window;
    ClockedAudio* m_audio;
};

void BM_Playback60s(benchmark::State& state)
{
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" && qgetenv("DISPLAY").isEmpty()) {
        state.SkipWithError("needs a display");
        return;
    }
    QString const picture = generate("picture.mp4",
        {"-f", "lavfi", "-i", QString("testsrc2=size=1920x1080:rate=%1:duration=%2").arg(kRate).arg(kSeconds), "-c:v",
            "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p"});
    QString const sound = generate(
        "sound.m4a", {"-f", "lavfi", "-i", QString("sine=frequency=440:duration=%1").arg(kSeconds), "-c:a", "aac"});
    if (picture.isEmpty() || sound.isEmpty()) {
        state.SkipWithError("cannot make the media");
        return;
    }

    Connection::Synchronizer links;
    Task::Controller tasks;
    Core::ExecutorFactory factory;
    Media::Controller media {&factory, &factory, &factory};
    Effect::Helper effectHelper;
    Effect::SettingsFactory effectSettings;
    Transition::SettingsFactory transitionSettings;
    Media::SourceController sources;
    Composition::Controller compositions;
    Playback::Controller playbacks;
    MediaTest::FileRequester files;
    Builder builder;
    Panel panel;

    Media::File* pictureFile = files.open(picture);
    Media::File* soundFile = files.open(sound);
    if (!CompositionTest::waitFor([&] { return pictureFile->isOpened && soundFile->isOpened; }, 60000)) {
        state.SkipWithError("cannot open the media");
        return;
    }
    Media::Video output;
    output.width = 1920;
    output.height = 1080;
    output.frameRateN = kRate;
    output.frameRateD = 1;
    Composition::Object composition;
    composition.video = &output;
    composition.videos.insert(&output);
    builder.CompositionView::doAdd(&composition, false);
    builder.RangeView::observe(composition.range);
    {
        auto chain = builder.RangeView::change(composition.range);
        chain->to = kSeconds * 1000;
    }
    Media::Source<Media::Video> pictureSource;
    pictureSource.source = pictureFile->videoTracks.front();
    pictureSource.sourceDuration = pictureFile->length;
    pictureSource.to = kSeconds * 1000;
    Media::Source<Media::Audio> soundSource;
    soundSource.source = soundFile->audioTracks.front();
    soundSource.sourceDuration = soundFile->length;
    soundSource.to = kSeconds * 1000;
    builder.Connection::View<Composition::Range, Media::Source<Media::Video>>::addConnection(
        builder.range(&composition, 0, kSeconds * 1000, 16), &pictureSource);
    builder.Connection::View<Composition::Range, Media::Source<Media::Audio>>::addConnection(
        builder.range(&composition, 0, kSeconds * 1000, 64), &soundSource);

    QWidget host;
    host.resize(1920, 1080);
    auto* layout = new QVBoxLayout(&host);
    auto* window = new Vorlix::Player::Adapter::VideoPlaybackOpenglWindow(&host);
    layout->addWidget(QWidget::createWindowContainer(window, &host));
    host.show();
    CompositionTest::waitFor([&] { return window->isInitialized(); }, 10000);

    Vorlix::RefPtr<Vorlix::Player::IAudioOutputDevice> device = Vorlix::Player::CreateAudioOutputDevice();
    Vorlix::RefPtr<ClockedAudio> audio(new ClockedAudio(device->GetRenderer()));
    Vorlix::RefPtr<CountingWindow> counting(new CountingWindow(window, audio.get()));

    Playback::Object record;
    record.video = composition.video;
    record.audio = composition.audio;
    record.position = composition.marker;
    panel.Playback::Details::ObjectViewBase::doAdd(&record, false);
    Device::Output<Media::Video> videoOutput;
    videoOutput.playback = &record;
    Device::Output<Media::Audio> audioOutput;
    audioOutput.playback = &record;
    using VideoOutputs = Device::View<Device::Output<Media::Video>>;
    using AudioOutputs = Device::View<Device::Output<Media::Audio>>;
    panel.VideoOutputs::doAdd(&videoOutput, true);
    panel.AudioOutputs::doAdd(&audioOutput, true);
    panel.Connection::View<Device::Output<Media::Video>, Vorlix::Player::IVideoRenderer>::addConnection(
        &videoOutput, counting.get());
    panel.Connection::View<Device::Output<Media::Audio>, Vorlix::Player::IAudioRenderer>::addConnection(
        &audioOutput, audio.get());
    if (!CompositionTest::waitFor([&] { return !record.isWaiting; }, 60000)) {
        state.SkipWithError("the composition did not build");
        return;
    }

    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        panel.setState(&record, Playback::Object::Playing);
        CompositionTest::waitFor([&] { return record.state == Playback::Object::Stopped; }, (kSeconds + 30) * 1000);
        seconds = clock.nsecsElapsed() / 1e9;
    }
    std::lock_guard<std::mutex> lock(counting->m_mutex);
    double const fps = seconds > 0 ? counting->presented / seconds : 0;
    state.counters["presented_fps"] = fps;
    state.counters["presented"] = counting->presented;
    state.counters["dropped"] = counting->dropped;
    state.counters["drift_ms"] = counting->lastDrift;
    std::printf("presented %d frames in %.2f s (%.2f fps), %d dropped, drift at the end %.1f ms\n", counting->presented,
        seconds, fps, counting->dropped, counting->lastDrift);

    panel.Playback::Details::ObjectViewBase::doRemove(&record);
    panel.VideoOutputs::doRemove(&videoOutput);
    panel.AudioOutputs::doRemove(&audioOutput);
    builder.CompositionView::doRemove(&composition);
    CompositionTest::waitFor([&] { return !playbacks.busy(); }, 10000);
}

} // namespace

BENCHMARK(BM_Playback60s)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    return BenchSupport::runBenchmarks(argc, argv);
}
