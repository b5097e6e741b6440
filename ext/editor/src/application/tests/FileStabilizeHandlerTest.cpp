// The main window's clip stabilization handler on a real timeline with the media, composition and file-preview
// controllers, its setup dialog driven by its signals, and a stand-in stabilizer on the bus that answers runs
// with files it writes itself.
#include "../../libraries/logic/tests/TimelineClient.h"
#include "EmbeddedPlayerLender.h"
#include "ShellTestSupport.h"

#include "gui/ReportHelper.h"
#include "gui/StabilizationSetupDialog.h"
#include "handler/FileStabilizeHandler.h"

#include "Composition/Controller.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Connection/Synchronizer.h"
#include "Core/ExecutorFactory.h"
#include "Dialog.h"
#include "Effect/Helper.h"
#include "Media/Controller.h"
#include "Media/File.h"
#include "Media/FileTarget.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Player/CompositionProviderRegistrator.h"
#include "Player/PlayerControlPanel.h"
#include "Preview/Controller.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Resource/Controller.h"
#include "Stabilization/FileStabilizeRequest.h"
#include "Stabilization/Object.h"
#include "Task/Controller.h"
#include "Timeline/ChangeStabilizationRequest.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Timeline/Controller.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "Types/String.h"

#include <mediahub/CoreManager.h>
#include <testsupport/TestMedia.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>
#include <vector>

using ShellTest::settle;
using ShellTest::spinUntil;
using Timeline::Clip;

namespace {

using Notification = Stabilization::FileStabilizeNotification;

void spinFor(int ms)
{
    QDeadlineTimer const deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// Takes the player's playback record in place of the player engine, so that its changes apply.
class PlaybackOwner : public Playback::Details::ObjectViewBase
{
public:
    PlaybackOwner()
        : PubSub::Agent("FileStabilizeHandlerTest::PlaybackOwner")
    {
        ownerAdder().subscribeAll(objectTypeName());
    }
    ~PlaybackOwner() override { ownerAdder().unsubscribeAll(objectTypeName()); }
};

// Answers stabilization requests as the stabilization controller does, on a later turn of the event loop:
// a progress report, then the end the test asks for. Produced files are copies of the source in `folder`.
class FakeStabilizer
    : public PubSub::Subscriber<Stabilization::FileStabilizeRequest, Stabilization::FileStabilizeCancelRequest>,
      public PubSub::Publisher<Notification>
{
public:
    enum Answer { Produce, Reuse, Fail, Hold };

    struct Request
    {
        Types::String const* path;
        QString source;
        Stabilization::Object settings;
        int video;
        int audio;
        long long duration;
    };

    explicit FakeStabilizer(QString folder)
        : PubSub::Agent("FileStabilizeHandlerTest::FakeStabilizer")
        , m_folder(std::move(folder))
    {
        subscribeAll(typeid(Types::String).name());
    }
    ~FakeStabilizer() override { unsubscribeAll(typeid(Types::String).name()); }

    void notify(Stabilization::FileStabilizeRequest const& request) override
    {
        auto const* path = static_cast<Types::String const*>(request.object);
        requests.push_back(
            {path, *path, *request.settings, request.videoStreamIndex, request.audioStreamIndex, request.duration});
        QTimer::singleShot(0, &m_context, [this, path] { respond(path); });
    }

    void notify(Stabilization::FileStabilizeCancelRequest const& request) override
    {
        ++cancels;
        auto const* path = static_cast<Types::String const*>(request.object);
        QTimer::singleShot(0, &m_context, [this, path] { publish(Notification(path, 0.5, nullptr, 4, 0)); });
    }

    Answer answer = Produce;
    QString reused; // the existing file a reuse names
    int errorCode = 43;
    std::vector<Request> requests;
    int cancels = 0;
    QStringList produced;

private:
    void respond(Types::String const* path)
    {
        publish(Notification(path, 0.5, nullptr, 0, 0));
        switch (answer) {
        case Produce: {
            Types::String const output(m_folder + QStringLiteral("/stabilized-%1.mp4").arg(++m_made));
            QFile::copy(*path, output);
            produced << output;
            publish(Notification(path, 1.0, &output, 1, 0));
            break;
        }
        case Reuse: {
            Types::String const output(reused);
            publish(Notification(path, 1.0, &output, 2, 0));
            break;
        }
        case Fail: {
            Types::String const none;
            publish(Notification(path, 1.0, &none, 3, errorCode));
            break;
        }
        case Hold:
            break;
        }
    }

    QString m_folder;
    int m_made = 0;
    QObject m_context;
};

// The changes of clips' stabilization that reach the timeline controller.
class ChangeSpy : public PubSub::Subscriber<Timeline::ChangeStabilizationRequest>
{
public:
    struct Change
    {
        Clip const* clip;
        QString path;
        std::optional<Stabilization::Object> settings;
        long long duration;
    };

    ChangeSpy()
        : PubSub::Agent("FileStabilizeHandlerTest::ChangeSpy")
    {
        subscribeAll(typeid(Timeline::Object).name());
    }
    ~ChangeSpy() override { unsubscribeAll(typeid(Timeline::Object).name()); }

    void notify(Timeline::ChangeStabilizationRequest const& request) override
    {
        Change change {
            request.clip, request.stabilizedPath ? QString(*request.stabilizedPath) : QString(), {}, request.duration};
        if (request.settings)
            change.settings = *request.settings;
        changes.push_back(change);
    }

    std::vector<Change> changes;
};

// Asks for a clip's stabilization as the timeline's tools do.
class ClipRequester : public PubSub::Publisher<Timeline::ClipStabilizeRequest>
{
public:
    ClipRequester()
        : PubSub::Agent("FileStabilizeHandlerTest::ClipRequester")
    { }
    void ask(Clip const* clip, bool stabilize) { publish(Timeline::ClipStabilizeRequest(clip, stabilize)); }
};

// Records the warnings shown and closes them.
class WarningCatcher
{
public:
    WarningCatcher()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->property("kwAnswered").toBool())
                return;
            box->setProperty("kwAnswered", QVariant(true));
            shown.push_back({box->windowTitle(), box->text()});
            box->button(QMessageBox::Ok)->click();
        });
        m_timer.start();
    }

    std::vector<std::pair<QString, QString>> shown;

private:
    QTimer m_timer;
};

// A timeline with one video clip and its linked sound, as a loaded project brings them.
class Project : public TimelineTest::Proposer
{
public:
    Project()
        : PubSub::Agent("FileStabilizeHandlerTest::Project")
    { }

    Clip const* addVideo(
        Timeline::Object const* timeline, QString const& path, Timeline::ClipTiming timing, long long clipSource)
    {
        auto chain = timelineChange(timeline);
        m_paths.push_back(std::make_unique<Types::String>(path));
        auto* file = new Media::File;
        file->path = m_paths.back().get();
        file->isOpening = true;
        auto* video = new Clip;
        video->type = Clip::VideoClip;
        video->file = file;
        video->sourceDuration = clipSource;
        timing.track = TrackTypes::MainVideo;
        chain->clips[video] = timing;
        auto* sound = new Clip(*video);
        sound->type = Clip::AudioClip;
        timing.track = TrackTypes::VideoAudio;
        chain->clips[sound] = timing;
        Timeline::Link link;
        link.master = video;
        chain->links[sound] = link;
        return video;
    }

private:
    std::vector<std::unique_ptr<Types::String>> m_paths;
};

// The controllers a main window works with, without the player devices.
struct Rig
{
    Rig() { Vorlix::Core::CoreManager::Instance().Initialize({}, Vorlix::Core::PluginManager()); }
    Connection::Synchronizer links;
    Core::ExecutorFactory factory;
    Task::Controller tasks;
    Media::Controller media {&factory, &factory, &factory};
    Resource::Controller resources;
    Composition::Controller compositions;
    Effect::Helper effects;
    Timeline::Controller timelines;
    Preview::Controller<Media::FileTarget> filePreviews;
    PlaybackOwner playbacks;
};

QString sourceFilm()
{
    Klipwerk::Test::VideoSpec spec;
    spec.size = QSize(160, 120);
    spec.durationSec = 3.0;
    return Klipwerk::Test::TestMedia::video(spec);
}

Timeline::ClipTiming timingOf(long long sourceDuration, long long sourcePosition, long long duration, bool reversed)
{
    Timeline::ClipTiming timing;
    timing.timestamp = 0;
    timing.sourceDuration = sourceDuration;
    timing.sourcePosition = sourcePosition;
    timing.duration = duration;
    timing.reversed = reversed;
    return timing;
}

class FileStabilizeHandlerTest : public ShellTest::Fixture
{
protected:
    void SetUp() override
    {
        Dialog::initialize(false);
        source = sourceFilm();
        ASSERT_FALSE(source.isEmpty());
        // The film gets a path of this case: the stabilizer's requests are told apart by it.
        film = filePath(QStringLiteral("film.mp4"));
        ASSERT_TRUE(QFile::copy(source, film));
        QDir().mkpath(path() + QStringLiteral("/stabilized"));
        stabilizer = std::make_unique<FakeStabilizer>(path() + QStringLiteral("/stabilized"));
        CompositionProviderRegistrator(&projectProvider, true);
        handler = std::make_unique<FileStabilizeHandler>(&window);
        handler->setPlayback(panel.playback());
        handler->setPlayerControlPanel(&panel);
        handler->setVideoDevice(&videoOutput);
        QObject::connect(handler.get(), &FileStabilizeHandler::previewModeChanged, handler.get(),
            [this](bool stabilized) { modes.push_back(stabilized); });
        timeline = project.addTimeline();
        ASSERT_NE(timeline, nullptr);
    }

    void TearDown() override
    {
        handler.reset();
        settle();
    }

    // A video clip of the film on the main track, with its sound, once the film has opened.
    Clip const* placeClip(Timeline::ClipTiming timing, long long clipSource)
    {
        Clip const* clip = project.addVideo(timeline, film, timing, clipSource);
        EXPECT_TRUE(spinUntil([clip] { return clip->file->isOpened; }));
        return clip;
    }
    Clip const* placeClip() { return placeClip(timingOf(3000, 0, 3000, false), 3000); }

    // The video clip at the start of the main track: a changed stabilization puts a new clip there.
    Clip const* mainClip() const
    {
        for (auto const& [clip, timing] : timeline->clips) {
            if (timing.track == TrackTypes::MainVideo && timing.timestamp == 0)
                return clip;
        }
        return nullptr;
    }
    bool mainClipShows(QString const& file) const
    {
        Clip const* clip = mainClip();
        return clip && clip->file && clip->file->path && *clip->file->path == file && clip->file->isOpened;
    }

    StabilizationSetupDialog* dialog() const { return handler->setupDialog(); }
    bool setupOpen() const { return handler->currentClip() && dialog() && dialog()->isVisible(); }

    // A stabilized clip of the film made through the handler; its file is the stabilizer's first.
    Clip const* stabilizedClip()
    {
        Clip const* clip = placeClip();
        asker.ask(clip, true);
        emit dialog()->stabilizationSave();
        if (!spinUntil([this] { return !stabilizer->produced.isEmpty() && mainClipShows(stabilizer->produced[0]); }))
            return nullptr;
        settle();
        return mainClip();
    }

    std::unique_ptr<FakeStabilizer> stabilizer;
    ChangeSpy changes;
    ClipRequester asker;
    Rig rig;
    QWidget window;
    PlayerControlPanel panel;
    ReportHelper reports {&window};
    CompositionProvider projectProvider;
    Device::Output<Media::Video> videoOutput;
    // The main window's part: the setup shows its prompt over the lent player.
    ShellTest::EmbeddedPlayerLender lender {&videoOutput};
    Project project;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<FileStabilizeHandler> handler;
    std::vector<bool> modes;
    QString source;
    QString film;
};

TEST_F(FileStabilizeHandlerTest, ARequestWhileASetupIsOpenIsIgnoredWhateverItsFlag)
{
    Clip const* first = placeClip();
    Clip const* other = project.addVideo(timeline, film, timingOf(3000, 0, 3000, false), 3000);
    ASSERT_TRUE(spinUntil([other] { return other->file->isOpened; }));
    asker.ask(first, true);
    ASSERT_TRUE(setupOpen());
    StabilizationSetupDialog* const shown = dialog();
    EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Ready);
    EXPECT_EQ(dialog()->stabilization()->smoothing, 15);
    EXPECT_TRUE(dialog()->isNewStabilization());
    EXPECT_EQ(dialog()->windowTitle(), QStringLiteral("Stabilizing file"));
    EXPECT_TRUE(dialog()->isModal());

    for (bool const stabilize : {true, false}) {
        for (Clip const* clip : {other, first}) {
            asker.ask(clip, stabilize);
            EXPECT_EQ(handler->currentClip(), first);
            EXPECT_EQ(dialog(), shown);
        }
    }
    EXPECT_TRUE(changes.changes.empty());
    EXPECT_TRUE(stabilizer->requests.empty());
}

TEST_F(FileStabilizeHandlerTest, SaveWithoutStartRunsOnceAndAppliesTheResult)
{
    Clip const* clip = placeClip();
    int const videoIndex = clip->file->videoTracks.at(0)->index;
    int const audioIndex = clip->file->audioTracks.at(0)->index;
    asker.ask(clip, true);
    // Nothing stabilized yet: the setup shows the original picture.
    ASSERT_EQ(modes, std::vector<bool> {false});
    EXPECT_EQ(panel.composition(), handler->originalPreview()->composition());
    emit dialog()->stabilizationSave();
    EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Save);
    EXPECT_TRUE(handler->showsProgress());

    ASSERT_TRUE(
        spinUntil([this] { return !stabilizer->produced.isEmpty() && mainClipShows(stabilizer->produced[0]); }));
    ASSERT_EQ(stabilizer->requests.size(), 1u);
    FakeStabilizer::Request const& request = stabilizer->requests[0];
    EXPECT_EQ(request.source, film);
    EXPECT_EQ(request.video, videoIndex);
    EXPECT_EQ(request.audio, audioIndex);
    EXPECT_EQ(request.duration, 3000);
    EXPECT_EQ(request.settings.sourcePositionOriginal, 0);
    EXPECT_EQ(request.settings.sourceDurationOriginal, 3000);

    QString const output = stabilizer->produced[0];
    ASSERT_EQ(changes.changes.size(), 1u);
    EXPECT_EQ(changes.changes[0].clip, clip);
    EXPECT_EQ(changes.changes[0].path, output);
    EXPECT_EQ(changes.changes[0].duration, 3000);
    Clip const* stabilized = mainClip();
    ASSERT_NE(stabilized->stabilization, nullptr);
    EXPECT_EQ(*stabilized->stabilization->pathOriginal, film);
    EXPECT_EQ(*stabilized->stabilization->pathStabilized, output);
    EXPECT_EQ(stabilized->stabilization->originalVideoStreamIndex, videoIndex);
    EXPECT_EQ(stabilized->stabilization->originalAudioStreamIndex, audioIndex);

    // The setup is closed, its progress gone, and the applied file is kept.
    EXPECT_EQ(handler->currentClip(), nullptr);
    ASSERT_TRUE(spinUntil([this] { return !dialog(); }));
    EXPECT_FALSE(handler->showsProgress());
    EXPECT_TRUE(handler->stabilizedFile().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(output));
    EXPECT_EQ(handler->producedFiles(), QSet<QString> {output});
    EXPECT_EQ(panel.composition(), projectProvider.composition());
}

TEST_F(FileStabilizeHandlerTest, StartThenSaveAppliesTheFirstResultUnlessTheSettingsChangedSince)
{
    struct Case
    {
        char const* what;
        int smoothingAfterRun; // 0: left as it was
        size_t runs;
    };
    Case const cases[] = {{"unchanged", 0, 1}, {"smoothing edited after the run", 40, 2}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a clip of its own at the start of a new timeline.
        timeline = project.addTimeline();
        stabilizer->requests.clear();
        stabilizer->produced.clear();
        changes.changes.clear();
        modes.clear();
        Clip const* clip = placeClip();
        asker.ask(clip, true);
        emit dialog()->stabilizationStart();
        EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Preview);
        ASSERT_TRUE(spinUntil([this] { return !handler->stabilizedFile().isEmpty(); }));
        QString const first = stabilizer->produced.at(0);
        // The result is shown, not applied: the setup switched to the stabilized picture.
        EXPECT_EQ(handler->stabilizedFile(), first);
        EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Ready);
        EXPECT_FALSE(dialog()->isNewStabilization());
        EXPECT_EQ(modes.back(), true);
        EXPECT_EQ(QString(*handler->stabilizedPreview()->file()), first);
        EXPECT_EQ(panel.composition(), handler->stabilizedPreview()->composition());
        EXPECT_TRUE(changes.changes.empty());
        ASSERT_TRUE(spinUntil([this] { return !handler->showsProgress(); }));

        if (c.smoothingAfterRun)
            dialog()->findChild<QSpinBox*>(QStringLiteral("spinBox_smoothing"))->setValue(c.smoothingAfterRun);
        emit dialog()->stabilizationSave();
        ASSERT_TRUE(spinUntil([this] { return mainClipShows(stabilizer->produced.back()); }));
        EXPECT_EQ(stabilizer->requests.size(), c.runs);
        EXPECT_EQ(mainClip()->stabilization->smoothing, c.smoothingAfterRun ? c.smoothingAfterRun : 15);
        EXPECT_EQ(stabilizer->requests.back().settings.smoothing, mainClip()->stabilization->smoothing);
    }
}

TEST_F(FileStabilizeHandlerTest, SavingAStabilizedClipAppliesOnlyChangedSettings)
{
    struct Case
    {
        char const* what;
        int smoothing; // 0: unchanged
    };
    for (Case const c : {Case {"unchanged", 0}, Case {"smoothing changed", 30}}) {
        SCOPED_TRACE(c.what);
        timeline = project.addTimeline();
        stabilizer->requests.clear();
        stabilizer->produced.clear();
        changes.changes.clear();
        Clip const* clip = stabilizedClip();
        ASSERT_NE(clip, nullptr);
        QString const applied = stabilizer->produced.at(0);
        changes.changes.clear();
        // The clip is replaced once a new file is applied: what the new run must use is read now.
        int const videoStream = clip->stabilization->originalVideoStreamIndex;
        int const audioStream = clip->stabilization->originalAudioStreamIndex;

        modes.clear();
        asker.ask(clip, true);
        ASSERT_TRUE(setupOpen());
        // An already stabilized clip opens on its stabilized picture with its own settings.
        EXPECT_FALSE(dialog()->isNewStabilization());
        EXPECT_EQ(modes, std::vector<bool> {true});
        EXPECT_EQ(handler->stabilizedFile(), applied);
        EXPECT_EQ(panel.composition(), handler->stabilizedPreview()->composition());
        if (c.smoothing)
            dialog()->findChild<QSpinBox*>(QStringLiteral("spinBox_smoothing"))->setValue(c.smoothing);
        emit dialog()->stabilizationSave();

        if (!c.smoothing) {
            // Closed at once: nothing published, nothing deleted.
            EXPECT_EQ(handler->currentClip(), nullptr);
            settle();
            EXPECT_EQ(stabilizer->requests.size(), 1u);
            EXPECT_TRUE(changes.changes.empty());
            EXPECT_TRUE(QFileInfo::exists(applied));
            EXPECT_EQ(mainClip(), clip);
            continue;
        }
        ASSERT_TRUE(
            spinUntil([this] { return stabilizer->produced.size() == 2 && mainClipShows(stabilizer->produced[1]); }));
        ASSERT_EQ(stabilizer->requests.size(), 2u);
        // The new run is of the original file with the clip's own streams and range.
        FakeStabilizer::Request const& again = stabilizer->requests[1];
        EXPECT_EQ(again.source, film);
        EXPECT_EQ(again.settings.smoothing, c.smoothing);
        EXPECT_EQ(again.video, videoStream);
        EXPECT_EQ(again.audio, audioStream);
        EXPECT_EQ(again.settings.sourceDurationOriginal, 3000);
        ASSERT_EQ(changes.changes.size(), 1u);
        EXPECT_EQ(changes.changes[0].path, stabilizer->produced[1]);
        EXPECT_EQ(mainClip()->stabilization->smoothing, c.smoothing);
        EXPECT_EQ(*mainClip()->stabilization->pathOriginal, film);
        // The clip's earlier file stays where it was.
        EXPECT_TRUE(QFileInfo::exists(applied));
    }
}

TEST_F(FileStabilizeHandlerTest, CancellingTheProgressLeavesTheClipAndShowsTheOriginal)
{
    Clip const* clip = placeClip();
    stabilizer->answer = FakeStabilizer::Hold;
    asker.ask(clip, true);
    emit dialog()->previewModeChangeRequested(true);
    // No stabilized file yet: the prompt asks for one, over no picture.
    EXPECT_EQ(modes.back(), true);
    EXPECT_EQ(panel.composition(), nullptr);
    EXPECT_TRUE(dialog()->findChild<QLabel*>(QStringLiteral("playerStabilizePrompt"))->isVisibleTo(dialog()));
    emit dialog()->stabilizationStart();
    QProgressDialog* progress = nullptr;
    ASSERT_TRUE(spinUntil([&] {
        progress = dialog() ? dialog()->findChild<QProgressDialog*>() : nullptr;
        return progress && progress->isVisible() && progress->labelText().contains(QLatin1String("50 %"));
    }));
    EXPECT_EQ(progress->windowTitle(), QStringLiteral("Stabilizing file"));
    EXPECT_EQ(progress->labelText(), QStringLiteral("Stabilizing. Completed 50 %. Please Wait."));
    QPointer<QProgressDialog> watched(progress);
    progress->findChild<QPushButton*>()->click();

    ASSERT_TRUE(spinUntil([&] { return !watched; }));
    EXPECT_EQ(stabilizer->cancels, 1);
    EXPECT_FALSE(handler->showsProgress());
    EXPECT_EQ(modes.back(), false);
    EXPECT_EQ(panel.composition(), handler->originalPreview()->composition());
    EXPECT_FALSE(dialog()->findChild<QLabel*>(QStringLiteral("playerStabilizePrompt"))->isVisibleTo(dialog()));
    EXPECT_TRUE(setupOpen());
    EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Ready);
    EXPECT_EQ(mainClip(), clip);
    EXPECT_TRUE(changes.changes.empty());
}

TEST_F(FileStabilizeHandlerTest, SwitchingPreviewsKeepsThePlayOffsetFromTheStartOfTheRange)
{
    // The clip shows 1 s from 0.5 s into the film.
    Clip const* clip = placeClip(timingOf(3000, 500, 1000, false), 3000);
    asker.ask(clip, true);
    Composition::Object const* original = handler->originalPreview()->composition();
    ASSERT_NE(original, nullptr);
    ASSERT_TRUE(spinUntil([&] { return original->marker && original->range && original->range->to > 0; }));
    ASSERT_EQ(panel.playback()->boundRange, handler->playbackBounds());
    EXPECT_EQ(handler->playbackBounds()->from, 500);
    EXPECT_EQ(handler->playbackBounds()->to, 1500);
    panel.seekTo(800);
    ASSERT_EQ(original->marker->position, 800);

    emit dialog()->stabilizationStart();
    ASSERT_TRUE(spinUntil([this] { return !handler->stabilizedFile().isEmpty(); }));
    // A fresh file holds just the range: no bounds, and the same offset from its start.
    Composition::Object const* stabilized = handler->stabilizedPreview()->composition();
    ASSERT_NE(stabilized, nullptr);
    EXPECT_EQ(panel.composition(), stabilized);
    EXPECT_EQ(panel.playback()->boundRange, nullptr);
    ASSERT_NE(stabilized->marker, nullptr);
    // Once the new file's length is known.
    EXPECT_TRUE(spinUntil([&] { return stabilized->marker->position == 300; }, 5000)) << stabilized->marker->position;

    dialog()->findChild<QRadioButton*>(QStringLiteral("origin"))->click();
    EXPECT_EQ(modes.back(), false);
    EXPECT_EQ(panel.composition(), original);
    EXPECT_EQ(panel.playback()->boundRange, handler->playbackBounds());
    EXPECT_EQ(original->marker->position, 800);
    EXPECT_TRUE(dialog()->findChild<QRadioButton*>(QStringLiteral("origin"))->isChecked());
}

TEST_F(FileStabilizeHandlerTest, TheSourceRangeFollowsTheClipsSpeedAndDirection)
{
    struct Case
    {
        char const* what;
        long long clipSource;
        bool reversed;
        long long from, to; // the original's bounds, and so the range stabilized
    };
    // The clip shows 1 s of timeline from 0.5 s into a source of 3 s timeline time.
    Case const cases[] = {
        {"forwards", 3000, false, 500, 1500},
        {"reversed: measured from the source's end", 3000, true, 1500, 2500},
        {"at half speed", 1500, false, 250, 750},
        {"reversed at half speed", 1500, true, 750, 1250},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        timeline = project.addTimeline();
        stabilizer->requests.clear();
        Clip const* clip = placeClip(timingOf(3000, 500, 1000, c.reversed), c.clipSource);
        asker.ask(clip, true);
        EXPECT_EQ(handler->playbackBounds()->from, c.from);
        EXPECT_EQ(handler->playbackBounds()->to, c.to);
        EXPECT_EQ(panel.playback()->boundRange, handler->playbackBounds());
        emit dialog()->stabilizationStart();
        ASSERT_EQ(stabilizer->requests.size(), 1u);
        EXPECT_EQ(stabilizer->requests[0].settings.sourcePositionOriginal, c.from);
        EXPECT_EQ(stabilizer->requests[0].settings.sourceDurationOriginal, c.clipSource);
        EXPECT_EQ(stabilizer->requests[0].duration, c.to - c.from);
        ASSERT_TRUE(spinUntil([this] { return !handler->stabilizedFile().isEmpty(); }));
        emit dialog()->stabilizationCancel();
        EXPECT_EQ(handler->currentClip(), nullptr);
    }
}

TEST_F(FileStabilizeHandlerTest, ARemoveRequestPutsBackTheOriginalFileWithItsWholeLength)
{
    Clip const* clip = stabilizedClip();
    ASSERT_NE(clip, nullptr);
    changes.changes.clear();
    asker.ask(clip, false);
    // Nothing to set up: the handler is free again at once.
    EXPECT_EQ(handler->currentClip(), nullptr);
    ASSERT_EQ(changes.changes.size(), 1u);
    EXPECT_EQ(changes.changes[0].clip, clip);
    EXPECT_EQ(changes.changes[0].path, film);
    EXPECT_FALSE(changes.changes[0].settings.has_value());
    EXPECT_EQ(changes.changes[0].duration, 3000);
    ASSERT_TRUE(spinUntil([this] { return mainClipShows(film); }));
    EXPECT_EQ(mainClip()->stabilization, nullptr);
    EXPECT_EQ(mainClip()->sourceDuration, 3000);

    // A clip without stabilization has nothing to remove.
    changes.changes.clear();
    asker.ask(mainClip(), false);
    EXPECT_TRUE(changes.changes.empty());
    EXPECT_EQ(handler->currentClip(), nullptr);
}

TEST_F(FileStabilizeHandlerTest, AFailedRunWarnsOnceWithTheStabilizationTextAndKeepsTheSetupOnTheOriginal)
{
    Clip const* clip = placeClip();
    stabilizer->answer = FakeStabilizer::Fail;
    WarningCatcher warnings;
    asker.ask(clip, true);
    emit dialog()->previewModeChangeRequested(true);
    emit dialog()->stabilizationStart();
    ASSERT_TRUE(spinUntil([&] { return !warnings.shown.empty(); }));
    spinFor(200);
    ASSERT_EQ(warnings.shown.size(), 1u);
    EXPECT_EQ(warnings.shown[0].first, QStringLiteral("Stabilization failed"));
    EXPECT_EQ(warnings.shown[0].second,
        QStringLiteral(
            "Path to stabilized files could not be used. Please select a different directory in Preferences."));
    EXPECT_TRUE(setupOpen());
    EXPECT_FALSE(handler->showsProgress());
    EXPECT_EQ(modes.back(), false);
    EXPECT_EQ(panel.composition(), handler->originalPreview()->composition());
    EXPECT_EQ(handler->applyMode(), FileStabilizeHandler::Ready);
    EXPECT_TRUE(handler->stabilizedFile().isEmpty());
    EXPECT_TRUE(changes.changes.empty());
}

TEST_F(FileStabilizeHandlerTest, CancellingTheSetupDeletesOnlyAFileThisSetupProduced)
{
    // A file of another clip that a run reuses.
    QString const reused = path() + QStringLiteral("/stabilized/reused.mp4");
    ASSERT_TRUE(QFile::copy(film, reused));
    struct Case
    {
        char const* what;
        FakeStabilizer::Answer answer;
        bool deleted;
    };
    Case const cases[] = {{"produced", FakeStabilizer::Produce, true}, {"reused", FakeStabilizer::Reuse, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        timeline = project.addTimeline();
        stabilizer->answer = c.answer;
        stabilizer->reused = reused;
        stabilizer->produced.clear();
        Clip const* clip = placeClip();
        asker.ask(clip, true);
        emit dialog()->stabilizationStart();
        ASSERT_TRUE(spinUntil([this] { return !handler->stabilizedFile().isEmpty(); }));
        QString const shown = handler->stabilizedFile();
        EXPECT_EQ(shown, c.deleted ? stabilizer->produced.at(0) : reused);
        EXPECT_EQ(handler->producedFiles().contains(shown), c.deleted);

        // Closing the window is cancelling.
        dialog()->close();
        EXPECT_EQ(handler->currentClip(), nullptr);
        // The closed window deletes itself later: the handler forgets it at once.
        EXPECT_EQ(handler->setupDialog(), nullptr);
        EXPECT_EQ(QFileInfo::exists(shown), !c.deleted);
        EXPECT_TRUE(handler->stabilizedFile().isEmpty());
        EXPECT_TRUE(handler->pendingRemovals().isEmpty());
        EXPECT_EQ(mainClip(), clip);
        EXPECT_EQ(panel.composition(), projectProvider.composition());
    }
}

TEST_F(FileStabilizeHandlerTest, ClosingTheSetupDuringARunCancelsTheRun)
{
    stabilizer->answer = FakeStabilizer::Hold;
    Clip const* clip = placeClip();
    asker.ask(clip, true);
    emit dialog()->stabilizationStart();
    ASSERT_EQ(stabilizer->requests.size(), 1u);
    dialog()->close();
    EXPECT_EQ(stabilizer->cancels, 1);
    EXPECT_EQ(handler->currentClip(), nullptr);
    // The cancelled run's end reaches a closed setup and changes nothing.
    spinUntil([] { return false; }, 200);
    EXPECT_EQ(mainClip(), clip);
    EXPECT_TRUE(handler->producedFiles().isEmpty());
}

TEST_F(FileStabilizeHandlerTest, AFileThatCannotBeDeletedIsTriedAgainFiftyTimesThenLeft)
{
    // A folder in the place of the file: no one can delete it as a file.
    QString const stuck = path() + QStringLiteral("/stabilized/stuck.mp4");
    ASSERT_TRUE(QDir().mkpath(stuck + QStringLiteral("/inside")));
    // The stabilizer names it as a new output.
    class StuckStabilizer : public PubSub::Subscriber<Stabilization::FileStabilizeRequest>,
                            public PubSub::Publisher<Notification>
    {
    public:
        explicit StuckStabilizer(QString file)
            : PubSub::Agent("FileStabilizeHandlerTest::StuckStabilizer")
            , m_file(std::move(file))
        {
            subscribeAll(typeid(Types::String).name());
        }
        ~StuckStabilizer() override { unsubscribeAll(typeid(Types::String).name()); }
        void notify(Stabilization::FileStabilizeRequest const& request) override
        {
            auto const* path = static_cast<Types::String const*>(request.object);
            QTimer::singleShot(0, &m_context, [this, path] { publish(Notification(path, 1.0, &m_file, 1, 0)); });
        }

    private:
        Types::String m_file;
        QObject m_context;
    };
    stabilizer.reset();
    StuckStabilizer stuckStabilizer(stuck);

    Clip const* clip = placeClip();
    asker.ask(clip, true);
    emit dialog()->stabilizationStart();
    ASSERT_TRUE(spinUntil([this] { return !handler->stabilizedFile().isEmpty(); }));
    QElapsedTimer clock;
    clock.start();
    emit dialog()->stabilizationCancel();
    ASSERT_EQ(handler->pendingRemovals().value(stuck, -1), 0);

    // Every 100 ms: about half way after 2.5 s, and given up after 5 s.
    spinFor(2500);
    int const halfway = handler->pendingRemovals().value(stuck, -1);
    EXPECT_GE(halfway, 10);
    EXPECT_LE(halfway, 25);
    ASSERT_TRUE(spinUntil([this] { return handler->pendingRemovals().isEmpty(); }, 15000));
    EXPECT_GE(clock.elapsed(), 4900);
    EXPECT_TRUE(QFileInfo(stuck).isDir());
}

TEST_F(FileStabilizeHandlerTest, DestructionDeletesTheProducedFilesThatNoSavedProjectKeeps)
{
    QString const reused = path() + QStringLiteral("/stabilized/reused.mp4");
    ASSERT_TRUE(QFile::copy(film, reused));
    // Three results, each kept in the handler's setup by opening the next one on another clip.
    auto run = [this](FakeStabilizer::Answer answer) {
        timeline = project.addTimeline();
        stabilizer->answer = answer;
        stabilizer->reused = path() + QStringLiteral("/stabilized/reused.mp4");
        Clip const* clip = placeClip();
        asker.ask(clip, true);
        emit dialog()->stabilizationSave();
        return spinUntil([this] { return !handler->currentClip(); });
    };
    ASSERT_TRUE(run(FakeStabilizer::Produce));
    ASSERT_TRUE(run(FakeStabilizer::Produce));
    ASSERT_TRUE(run(FakeStabilizer::Reuse));
    ASSERT_EQ(stabilizer->produced.size(), 2);
    QString const keptByOne = stabilizer->produced[0];
    QString const droppedLater = stabilizer->produced[1];
    EXPECT_EQ(handler->producedFiles(), (QSet<QString> {keptByOne, droppedLater}));

    handler->keepFiles({keptByOne}, QStringLiteral("/projects/one.klwp"));
    handler->keepFiles({droppedLater}, QStringLiteral("/projects/two.klwp"));
    // Saved again without it: the later entry of a project replaces its earlier one.
    handler->keepFiles({}, QStringLiteral("/projects/two.klwp"));
    handler.reset();

    EXPECT_TRUE(QFileInfo::exists(keptByOne));
    EXPECT_FALSE(QFileInfo::exists(droppedLater));
    EXPECT_TRUE(QFileInfo::exists(reused));
}

} // namespace
