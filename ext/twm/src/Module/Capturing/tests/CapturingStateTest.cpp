#include "CapturingStateFixture.h"

#include <libApplication/LookAndFeelManager.h>
#include <testsupport/LogLines.h>

#include <QDir>
#include <QFile>
#include <QLabel>

#include <sstream>

namespace {

TEST_F(CapturingState, RecordRunsFromCountdownToHandOverOnItsClock)
{
    Make();
    ASSERT_TRUE(Record());
    EXPECT_EQ(states, (std::vector<int> {State::CapturingActivated, State::CountdownStarted}));
    EXPECT_FALSE(hotkeyManager->AreHotkeysEnabled());
    EXPECT_EQ(power->disabled, 1);

    state->OnCountdownStarted();
    QElapsedTimer clock;
    clock.start();
    state->OnCountdownTimeout();
    EXPECT_EQ(states.back(), State::CaptureStarted);
    EXPECT_EQ(Count(engine->calls, "StartCapture"), 0);

    KW_TRY_VERIFY(engine->capturing);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_EQ(menus, std::vector<bool> {false});
    EXPECT_FALSE(windows->actions->GetActionById(CapturingUi::Action::ACTION_STOP_RECORD)->isEnabled());
    EXPECT_FALSE(hotkeyManager->AreHotkeysEnabled());

    KW_TRY_VERIFY(hotkeyManager->AreHotkeysEnabled());
    EXPECT_GE(clock.elapsed(), 1300);
    EXPECT_EQ(menus, (std::vector<bool> {false, true}));
    EXPECT_TRUE(windows->actions->GetActionById(CapturingUi::Action::ACTION_STOP_RECORD)->isEnabled());

    // The UI controller routes hotkeys to the recording once it is running.
    states.clear();
    Hotkey(Vorlix::TW::Hotkey::CAPTURE_PAUSE_RESUME);
    Hotkey(Vorlix::TW::Hotkey::CAPTURE_PAUSE_RESUME);
    EXPECT_EQ(states, (std::vector<int> {State::CapturePaused, State::CaptureResumed}));
    EXPECT_EQ(Count(engine->calls, "PauseCapture"), 1);
    EXPECT_EQ(Count(engine->calls, "ResumeCapture"), 1);

    Hotkey(Vorlix::TW::Hotkey::CAPTURE_START_STOP);
    EXPECT_EQ(states.back(), State::CaptureStopped);
    EXPECT_EQ(handler.handedOver, projects->current);
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
    EXPECT_EQ(Count(engine->calls, "Cleanup"), 1);
    EXPECT_EQ(power->enabled, 1);
    EXPECT_EQ(preparerCalls, (Calls {"Activate", "Deactivate"}));
    EXPECT_TRUE(boxes.Records().empty());
}

TEST_F(CapturingState, StopActsOncePerRecordingAndAStopThatDoesNotQuitReturnsToConfiguring)
{
    Make();
    Running();
    state->StopCapture();
    state->StopCapture();
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
    EXPECT_EQ(Count(handler.calls, "OnCaptureingStopped"), 1);
    EXPECT_TRUE(captureLock.IsLocked());

    // The handler took nothing and nobody quit.
    KW_TRY_COMPARE(states.back(), int(State::ConfiguringReady));
    EXPECT_FALSE(captureLock.IsLocked());
    EXPECT_TRUE(controller->GetVideoPanel()->isVisible());
}

TEST_F(CapturingState, StopInTheFirstSecondLeavesMenusAndHotkeysOn)
{
    Make();
    ASSERT_TRUE(Record());
    state->OnCountdownStarted();
    state->OnCountdownTimeout();
    state->OnStartTimer();
    state->StopCapture();
    EXPECT_TRUE(hotkeyManager->AreHotkeysEnabled());
    EXPECT_EQ(menus.back(), true);
    EXPECT_FALSE(state->controlsTimer.isActive());
}

TEST_F(CapturingState, WithoutActionsNothingIsBuiltOrRegistered)
{
    context.captureController = engine;
    EXPECT_THROW(Capturing::Capturing(&context, nullptr, captureLock), std::logic_error);
    EXPECT_EQ(engine->Observers(), 0u);
    EXPECT_EQ(stimulus->registered, 0);

    // Built and gone, the state leaves nothing registered behind.
    {
        Capturing::Capturing built(&context, windows->actions, captureLock);
    }
    EXPECT_EQ(engine->Observers(), 0u);
    EXPECT_EQ(stimulus->registered, 0);
}

TEST_F(CapturingState, ActionsAndStimuliReachTheirHandlers)
{
    Make();
    Running();
    state->OnAction(CapturingUi::Action::ACTION_PAUSE_RECORD);
    EXPECT_TRUE(engine->paused);
    state->OnAction(CapturingUi::Action::ACTION_RESUME_RECORD);
    EXPECT_FALSE(engine->paused);
    state->OnAction(CapturingUi::Action::ACTION_SAVE_SCREENSHOT);
    EXPECT_EQ(QDir(folder.filePath("shots")).entryList(QDir::Files).size(), 1);
    // Hotkeys other than the three do nothing here.
    Hotkey("showHideOverlays");
    state->OnAction("ActionNobodyKnows");
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 0);

    ASSERT_TRUE(stimulus->actionHandler);
    stimulus->actionHandler(Vorlix::ExternalStimulus::Action("SOMETHING_ELSE", nullptr));
    stimulus->actionHandler(Vorlix::ExternalStimulus::Action("RECORD_SCHEDULE", nullptr));
    EXPECT_EQ(handler.calls, Calls {"OnExternalStimulusRecordShedule"});

    state->OnAction(CapturingUi::Action::ACTION_STOP_RECORD);
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
}

TEST_F(CapturingState, SelectedRegionStartsWithItsRectangleAndACancelledOneClosesTheModule)
{
    Make();
    Capturing::Preset preset(
        "Capture-region", [] { return std::string("region"); }, nullptr);
    preset.SetArea({Capturing::Preset::Area::SelectRegion, QRect()});

    ASSERT_TRUE(state->ActivatePreset(preset));
    ASSERT_TRUE(selector->pending);
    stimulus->calls.clear();
    selector->pending(false, {});
    EXPECT_EQ(handler.calls, Calls {"CloseRequest"});
    EXPECT_EQ(stimulus->calls, (Calls {"ClearBusy", "EndBusyA", "EndBusyB"}));
    EXPECT_EQ(Count(engine->calls, "Initialize"), 0);

    // A selection still open when the state goes ends without reaching it.
    ASSERT_TRUE(state->ActivatePreset(preset));
    auto const late = selector->pending;
    state.reset();
    controller.reset();
    Make();
    handler.calls.clear();
    late(false, {});
    EXPECT_TRUE(handler.calls.empty());

    ASSERT_TRUE(state->ActivatePreset(preset));
    Vorlix::TW::Service::AreaSelector::Area chosen;
    chosen.rect = QRect(10, 20, 300, 200);
    selector->area = chosen;
    selector->pending(true, chosen);
    EXPECT_EQ(Count(engine->calls, "Initialize"), 1);
    EXPECT_EQ(engine->initialized.area, chosen.rect);
    EXPECT_EQ(states.back(), State::CountdownStarted);
}

TEST(CapturingSettingsLog, RectSizeAndListForms)
{
    auto text = [](auto const& value) {
        std::ostringstream stream;
        Vorlix::operator<<(stream, value);
        return stream.str();
    };
    EXPECT_EQ(text(QRect(100, 50, 640, 360)), "rect(100,50;640:360)");
    EXPECT_EQ(text(QRect(-10, -20, 1, 1)), "rect(-10,-20;1:1)");
    EXPECT_EQ(text(QRect()), "rect(0,0;0:0)");
    EXPECT_EQ(text(QSize(320, 240)), "size(320:240)");
    EXPECT_EQ(text(QVector<std::string> {}), "[]");
    EXPECT_EQ(text(QVector<std::string> {"mic-1", "mic-2"}), "[mic-1, mic-2, ]");

    // The settings' lines carry them.
    Tw::CaptureSettings settings;
    settings.area = QRect(1, 2, 3, 4);
    settings.audio.uids = {"a"};
    std::ostringstream stream;
    stream << settings;
    EXPECT_NE(stream.str().find("Area: rect(1,2;3:4); sameAsInput=0"), std::string::npos) << stream.str();
    EXPECT_NE(stream.str().find("uids=[a, ]"), std::string::npos) << stream.str();
}

TEST(CapturingSettingsLog, EverySettingsGroupWritesItsExactLine)
{
    // Found from the global namespace, as the log macros find them.
    auto text = [](auto const& value) {
        std::ostringstream stream;
        stream << value;
        return stream.str();
    };

    Tw::AudioSettings audio;
    audio.uids = {"mic-1", "out.monitor"};
    audio.sysEn = true;
    audio.sysVol = 0.25;
    audio.micVol = 1.5;
    audio.quality = 9;

    Tw::EffectsSettings effects;
    effects.showCursor = false;
    effects.highlightCursor = true;
    effects.highlightClicks = true;
    effects.useClickSounds = true;
    effects.volume = 0.75f;
    effects.custom = QString::fromUtf8("/home/u/klick \xc3\xa9.wav");
    effects.keystrokes = 2;
    // Not in the line.
    effects.highlightSize = 40;
    effects.highlightColor = QColor(1, 2, 3);

    Tw::VideoSettings video;
    video.codec = 3;
    video.codecQuality = 80;
    video.ensureSourceSize = true;
    video.gameCaptureMode = 0;
    video.frameSizeId = 4;
    video.frameRate = 29.97;
    video.resizeMethod = 2;
    video.videoCaptureMethod = 1;

    Tw::WebCameraSettings camera;
    camera.enabled = true;
    camera.uid = "/dev/video2";
    camera.fps = 15.5;
    camera.resolution = {640, 480};
    camera.pos = 3;
    camera.size = 35;

    Tw::CaptureSettings filled;
    filled.area = QRect(10, 20, 300, 200);
    filled.flag = true;
    filled.value = 7;
    filled.audio = audio;
    filled.effects = effects;
    filled.video = video;
    filled.webCamera = camera;

    const std::string defaultAudio = "Audio: uids=[]; sysEn=0; sysVol=1; micVol=1; quality=5";
    const std::string filledAudio = "Audio: uids=[mic-1, out.monitor, ]; sysEn=1; sysVol=0.25; micVol=1.5; quality=9";
    const std::string defaultEffects = "Effects: showCursor=1; highlightCursor=0; highlightClicks=0; "
                                       "useClickSounds=0; volume=0; custom=; keystrokes=0";
    const std::string filledEffects = "Effects: showCursor=0; highlightCursor=1; highlightClicks=1; "
                                      "useClickSounds=1; volume=0.75; custom=/home/u/klick \xc3\xa9.wav; keystrokes=2";
    const std::string defaultVideo = "Video: codec=0; codecQuality=0; ensureSourceSize=0; gameCaptureMode=1; "
                                     "frameSizeId=0; frameRate=30; resizeMethod=0; videoCaptureMethod=0";
    const std::string filledVideo = "Video: codec=3; codecQuality=80; ensureSourceSize=1; gameCaptureMode=0; "
                                    "frameSizeId=4; frameRate=29.97; resizeMethod=2; videoCaptureMethod=1";
    const std::string defaultCamera = "Web: enabled=0; uid=; fps=30; resolution=size(-1:-1); pos=1; size=20";
    const std::string filledCamera = "Web: enabled=1; uid=/dev/video2; fps=15.5; resolution=size(640:480); pos=3; size=35";

    struct Case
    {
        char const* what;
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases {
        {"default audio", text(Tw::AudioSettings()), defaultAudio},
        {"filled audio", text(audio), filledAudio},
        {"default effects", text(Tw::EffectsSettings()), defaultEffects},
        {"filled effects", text(effects), filledEffects},
        {"default video", text(Tw::VideoSettings()), defaultVideo},
        {"filled video", text(video), filledVideo},
        {"default camera", text(Tw::WebCameraSettings()), defaultCamera},
        {"filled camera", text(camera), filledCamera},
        {"default record", text(Tw::CaptureSettings()),
            "Area: rect(0,0;0:0); sameAsInput=0\n" + defaultAudio + "\n" + defaultEffects + "\n" + defaultVideo + "\n"
                + defaultCamera + "\n\n"},
        {"filled record", text(filled),
            "Area: rect(10,20;300:200); sameAsInput=1\n" + filledAudio + "\n" + filledEffects + "\n" + filledVideo
                + "\n" + filledCamera + "\n\n"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(c.text, c.expected) << c.what;

    // Flags stay 1 or 0 on a stream that spells booleans out.
    std::ostringstream spelled;
    spelled << std::boolalpha << video;
    EXPECT_EQ(spelled.str(), filledVideo);
}

TEST_F(CapturingState, InfoReachesThePanelsWhileCapturing)
{
    Make();
    Running();
    auto* duration = controller->GetVideoRecordPanel()->findChild<QLabel*>("durationLabel");
    auto* control = controller->GetCaptureControlPanel();
    auto* info = control->findChild<QLabel*>("infoLabel");
    ASSERT_NE(duration, nullptr);
    ASSERT_NE(info, nullptr);

    control->show();
    engine->duration = 3'723'000'000LL;
    state->UpdateCapturingInfo();
    EXPECT_EQ(duration->text(), "01:02:03");
    EXPECT_TRUE(info->text().contains("[01:02:03 / 1.5 KB]")) << info->text().toStdString();

    // The control bar is told only while it shows; the recording panel always.
    control->hide();
    engine->duration = 4'000'000LL;
    state->UpdateCapturingInfo();
    EXPECT_EQ(duration->text(), "00:00:04");
    EXPECT_TRUE(info->text().contains("01:02:03")) << info->text().toStdString();

    // Not capturing: ticks change nothing.
    engine->capturing = false;
    engine->duration = 5'000'000LL;
    state->UpdateCapturingInfo();
    EXPECT_EQ(duration->text(), "00:00:04");
}

// The recording panel gives way to a recording it covers only where the tray icon can bring it back.
TEST_F(CapturingState, RecordPanelStaysUpOverTheAreaWhenNoTrayCanBringItBack)
{
    struct Case
    {
        const char* name;
        bool tray;
        bool overArea;
        bool minimised;
    };
    const Case cases[] = {
        {"tray, panel over the area", true, true, true},
        {"no tray, panel over the area", false, true, false},
        {"tray, panel beside the area", true, false, false},
        {"no tray, panel beside the area", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        trayShown = c.tray;
        Make();
        CapturingUi::VideoRecordPanel* panel = controller->GetVideoRecordPanel();
        panel->move(c.overArea ? QPoint(200, 100) : QPoint(1500, 900));
        ASSERT_TRUE(Record());
        state->OnCountdownStarted();
        state->OnCountdownTimeout();
        EXPECT_TRUE(panel->isVisible());
        EXPECT_EQ(panel->isMinimized(), c.minimised);
        state->StopCapture();
        state.reset();
        controller.reset();
    }
}

TEST(CapturingDuration, ShowsHoursMinutesSeconds)
{
    struct Case
    {
        long long microseconds;
        char const* text;
    };
    for (Case const& c : {Case {3'723'000'000LL, "01:02:03"}, Case {360'000'000'000LL, "100:00:00"},
             Case {59'999'999LL, "00:00:59"}, Case {0, "00:00:00"}}) {
        EXPECT_EQ(CapturingImpl::FormatDuration(c.microseconds).toStdString(), c.text) << c.microseconds;
    }
}

TEST(CapturingScale, OneWhenDownscaledOrNoWindowLiesUnderTheArea)
{
    Vorlix::TW::Service::DesktopCanvas::Canvas canvas(nullptr);
    const QRect nowhere(-100000, -100000, 10, 10);
    EXPECT_DOUBLE_EQ(canvas.GetMinScaleFactor(nowhere), 10.0);
    EXPECT_DOUBLE_EQ(CapturingImpl::CaptureScale(false, &canvas, nowhere), 1.0);
    EXPECT_DOUBLE_EQ(CapturingImpl::CaptureScale(true, &canvas, nowhere), 1.0);
    EXPECT_DOUBLE_EQ(CapturingImpl::CaptureScale(false, nullptr, nowhere), 1.0);
}

// How an initialization that fails is retried, and what the user sees.
TEST_F(CapturingState, InitializationFailuresRetryOnceThenFail)
{
    struct Case
    {
        char const* name;
        std::vector<std::exception_ptr> failures;
        bool silent;
        std::vector<QMessageBox::StandardButton> answers;
        int initializations;
        bool started;
        int boxes;
    };
    const std::vector<Case> cases {
        {"graphics card once", {GraphicsFailure()}, false, {}, 2, true, 0},
        {"graphics card twice", {GraphicsFailure(), GraphicsFailure()}, false, {}, 2, false, 1},
        {"silent camera", {CameraFailure()}, true, {}, 2, true, 0},
        {"silent camera twice", {CameraFailure(), CameraFailure()}, true, {}, 2, false, 1},
        {"camera, continue", {CameraFailure()}, false, {QMessageBox::Yes}, 2, true, 1},
        {"camera, stop", {CameraFailure()}, false, {QMessageBox::No}, 1, false, 1},
        {"encoder", {std::make_exception_ptr(Vorlix::Proc::CodecFactoryException())}, false, {}, 1, false, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Make();
        states.clear();
        engine->calls.clear();
        boxes.Clear();
        for (auto const& failure : c.failures)
            engine->initFailures.push_back(Throwing(failure));
        for (auto answer : c.answers)
            boxes.Answer(answer);

        EXPECT_EQ(Record(c.silent), c.started);
        EXPECT_EQ(Count(engine->calls, "Initialize"), c.initializations);
        EXPECT_EQ(static_cast<int>(boxes.Records().size()), c.boxes);
        if (c.started) {
            EXPECT_EQ(states.back(), State::CountdownStarted);
        } else {
            // Back to the configuring panel, free to start again.
            EXPECT_EQ(states.back(), State::ConfiguringReady);
            EXPECT_FALSE(captureLock.IsLocked());
            EXPECT_TRUE(hotkeyManager->AreHotkeysEnabled());
        }
        engine->initFailures.clear();
        state.reset();
        controller.reset();
    }
}

TEST_F(CapturingState, CameraFailureBoxOffersToContinueWithoutTheCamera)
{
    Make();
    engine->initFailures.push_back(Throwing(CameraFailure()));
    boxes.Answer(QMessageBox::Yes);
    ASSERT_TRUE(Record());
    ASSERT_EQ(boxes.Records().size(), 1u);
    const auto& box = boxes.Records().front();
    EXPECT_EQ(box.title, QString());
    EXPECT_EQ(box.buttonTexts.value(QMessageBox::Yes), "Continue Without Camera");
    EXPECT_EQ(box.buttonTexts.value(QMessageBox::No), "Stop Capture");
    // The failed attempt's empty project goes, so the retry can take its name.
    EXPECT_EQ(projects->closes, std::vector<bool> {true});
}

TEST_F(CapturingState, ProjectThatExistsIsNamedWithItsPathEscaped)
{
    Make();
    projects->createFailure
        = [] { throw Tw::IProject::ProjectAlreadyExistsException(Vorlix::ioPath("/tmp/<b>a&b</b>")); };
    EXPECT_FALSE(Record());
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records().front().title, "Error!");
    EXPECT_EQ(boxes.Records().front().text, "The project /tmp/&lt;b&gt;a&amp;b&lt;/b&gt; already exists");
    EXPECT_EQ(Count(engine->calls, "Initialize"), 0);
    EXPECT_TRUE(projects->closes.empty());
    EXPECT_FALSE(captureLock.IsLocked());
}

TEST_F(CapturingState, RefusedChecksStartNothingAndFreeTheLock)
{
    Make();
    checksPass = false;
    EXPECT_FALSE(Record());
    EXPECT_EQ(Count(engine->calls, "Initialize"), 0);
    EXPECT_EQ(states.back(), State::ConfiguringReady);
    EXPECT_FALSE(captureLock.IsLocked());
    // A silent start runs no checks.
    captureLock.Lock();
    EXPECT_TRUE(Record(true));
}

TEST_F(CapturingState, EngineThatFailsToStartEndsTheRecordingWithItsBox)
{
    Make();
    engine->startFailure
        = [] { throw Tw::ICaptureInfo::WriteException(0, Tw::ICaptureInfo::WriteException::NoDiskSpace); };
    ASSERT_TRUE(Record());
    state->OnCountdownStarted();
    state->OnCountdownTimeout();
    KW_TRY_COMPARE(Count(handler.calls, "OnCaptureingStopped"), 1);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_FALSE(boxes.Records().front().text.isEmpty());
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
    EXPECT_TRUE(hotkeyManager->AreHotkeysEnabled());
}

TEST_F(CapturingState, EngineErrorsFromAnotherThreadPauseShowOneBoxAndStopOnce)
{
    Make();
    Running();
    std::thread engineThread([this] {
        engine->ReportError(std::make_exception_ptr(Tw::ICaptureInfo::ReadException()));
        engine->ReportError(std::make_exception_ptr(Tw::ICaptureInfo::ReadException()));
    });
    engineThread.join();
    KW_TRY_COMPARE(Count(handler.calls, "OnCaptureingStopped"), 1);
    QTest::qWait(20);
    EXPECT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(Count(engine->calls, "PauseCapture"), 1);
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
}

TEST_F(CapturingState, CameraLostTwiceShowsOneBoxAndContinueResumes)
{
    presetSettings.webCamera.enabled = true;
    Make();
    Running();
    boxes.Answer(QMessageBox::Yes);
    std::thread devices([this] {
        state->captureObserver.OnDeviceDisconnect();
        state->captureObserver.OnDeviceDisconnect();
    });
    devices.join();
    KW_TRY_COMPARE(states.size(), std::size_t(2));
    QTest::qWait(20);
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records().front().text, "Long message about camera disconnected");
    EXPECT_EQ(states, (std::vector<int> {State::CapturePaused, State::CaptureResumed}));
    EXPECT_FALSE(engine->paused);
    EXPECT_TRUE(handler.calls.empty());
}

TEST_F(CapturingState, CameraLossWithoutCameraOnlyLogs)
{
    Make();
    Running();
    Klipwerk::Test::LogLines log;
    state->captureObserver.OnDeviceDisconnect();
    KW_TRY_COMPARE(log.count(google::GLOG_WARNING,
                       "auto Vorlix::TW::Module::Capturing::Capturing::Impl::CaptureObserver::OnDeviceDisconnect()::("
                       "anonymous class)::operator()() const: "),
        1);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_TRUE(states.empty());
}

TEST_F(CapturingState, EncoderFailureAtStartOnlyLogsAndReturnsToConfiguring)
{
    Make();
    Klipwerk::Test::LogLines log;
    engine->initFailures.push_back([] { throw Vorlix::Proc::CodecFactoryException(); });
    EXPECT_FALSE(Record());
    EXPECT_EQ(log.count(google::GLOG_ERROR, "Failed to created encoder, error info: "), 1);
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_EQ(states.back(), State::ConfiguringReady);
    EXPECT_TRUE(controller->GetVideoPanel()->isVisible());
}

TEST_F(CapturingState, DiskFullStopsFromTheEventLoopOnlyWhileTheStateLives)
{
    Make();
    Running();
    state->captureObserver.OnOverflowDrive();
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_TRUE(boxes.Records().front().text.startsWith("Not enough disk space"));
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 0);
    KW_TRY_COMPARE(Count(engine->calls, "StopCapture"), 1);

    // Posted, then the state is gone before the loop runs.
    Running();
    state->captureObserver.OnOverflowDrive();
    const int stops = Count(engine->calls, "StopCapture");
    state.reset();
    QTest::qWait(20);
    EXPECT_EQ(Count(engine->calls, "StopCapture"), stops);
}

TEST_F(CapturingState, QuitAlwaysAsksAndCancelResumes)
{
    // "Always delete" was ticked before: quitting still asks.
    settings->SetBool("remove_current_recording", true);
    settings->SetInt("remove_current_recording_choice", QMessageBox::Ok);
    Make();
    Running();
    boxes.Answer(QMessageBox::Cancel);
    state->OnAction(Vorlix::TW::UI::Action::ACTION_QUIT);
    ASSERT_EQ(boxes.Records().size(), 1u);
    const auto& box = boxes.Records().front();
    EXPECT_EQ(box.level, 2);
    EXPECT_EQ(box.text, "The recording will be permanently deleted.");
    EXPECT_EQ(box.buttonTexts.value(QMessageBox::Ok), "Delete");
    EXPECT_EQ(box.parent.data(), controller->GetVideoRecordPanel());
    EXPECT_EQ(states, (std::vector<int> {State::CapturePaused, State::CaptureResumed}));
    EXPECT_FALSE(engine->paused);
    EXPECT_EQ(projects->current->removed, 0);
}

TEST_F(CapturingState, DeleteButtonOffersToRememberAndDeletes)
{
    Make();
    Running();
    bool destroyedInCall = false;
    handler.onCanceled = [&] {
        state.reset();
        destroyedInCall = true;
    };
    boxes.Answer(QMessageBox::Ok, true);
    emit controller->GetVideoRecordPanel()->DeleteCurrentProject();
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_EQ(boxes.Records().front().confirmationId, "remove_current_recording");
    EXPECT_EQ(boxes.Records().front().confirmationText, "Always delete");
    EXPECT_EQ(projects->current->removed, 1);
    EXPECT_TRUE(destroyedInCall);
    EXPECT_EQ(Count(stimulus->calls, "BeginBusyC"), 1);
}

TEST_F(CapturingState, FailedScreenshotIsShownWithItsPathEscaped)
{
    // A file where the folder should be: nothing can be saved under it.
    const QString blocked = folder.filePath("a<b>&c");
    {
        QFile file(blocked);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    pathsSettings->SetScreenshotsFolderPath(blocked);
    Make();
    Running();
    Klipwerk::Test::LogLines log;
    state->TakeScreenshot();
    ASSERT_EQ(boxes.Records().size(), 1u);
    EXPECT_TRUE(boxes.Records().front().text.contains("a&lt;b&gt;&amp;c"))
        << boxes.Records().front().text.toStdString();
    EXPECT_EQ(log.count(google::GLOG_WARNING, "Can't save the screenshot to " + blocked.toStdString()), 1);
    EXPECT_FALSE(state->screenshotInProgress);
}

TEST_F(CapturingState, ScreenshotThatFailsToGrabDoesNotBlockTheNext)
{
    Make();
    Running();
    state->grabScreen = [](QRect const&) -> QImage { throw std::runtime_error("no screen"); };
    EXPECT_THROW(state->TakeScreenshot(), std::runtime_error);
    EXPECT_FALSE(state->screenshotInProgress);

    // A shot asked for while one is being taken is refused with a warning.
    Klipwerk::Test::LogLines log;
    state->grabScreen = [this](QRect const&) {
        state->TakeScreenshot();
        return QImage();
    };
    state->TakeScreenshot();
    EXPECT_EQ(log.count(google::GLOG_WARNING, "Trying to take a screenshot while taking another screenshot"), 1);
}

TEST_F(CapturingState, ScreenshotsOfOneSecondAreNumbered)
{
    Make();
    Running();
    state->TakeScreenshot();
    state->TakeScreenshot();
    const QStringList names = QDir(folder.filePath("shots")).entryList(QDir::Files, QDir::Name);
    ASSERT_GE(names.size(), 2);
    EXPECT_TRUE(boxes.Records().empty());
    // Two shots in one second share a stamp, the second ending in " 2"; across a second boundary both are plain.
    const bool numbered
        = std::any_of(names.begin(), names.end(), [](QString const& n) { return n.endsWith(" 2.png"); });
    const bool twoSeconds = names.size() == 2 && names[0].left(30) != names[1].left(30);
    EXPECT_TRUE(numbered || twoSeconds) << names.join(", ").toStdString();
}

TEST(CapturingCatalogue, EnglishGivesReadableTextsForTheKeys)
{
    Vorlix::App::LookAndFeelManager lookAndFeel(Vorlix::ioPath(CAPTUREMOD_RESOURCES), "twm", {"capturemod"}, {});
    lookAndFeel.Initialize("en", "Default");
    for (char const* key : {"Long message about camera disconnected",
             "Comrade through %1 you schedule recording if you will be in this moment, something to write, it will "
             "not start."}) {
        const QString text = QCoreApplication::translate("CaptureControllerWrapper", key);
        EXPECT_NE(text, QString::fromUtf8(key));
        EXPECT_FALSE(text.isEmpty());
    }
}

} // namespace
