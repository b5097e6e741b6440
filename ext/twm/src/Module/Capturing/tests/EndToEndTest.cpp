// The recorder as a user meets it: the container builds the module over the real services on a private X
// server with a window manager and a private sound server; a recording runs through the real engine.

#include "HostFakes.h"
#include "ServiceKit.h"

#include "Module/Capturing/Module.h"
#include "ModuleRunner/ModuleRunner.h"
#include "Module/Capturing/UI/CountdownWindow/CountdownWindow.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Module/Capturing/UI/VideoRecordPanel/VideoRecordPanel.h"
#include "Service/AreaSelector/Selector.h"

#include <Capture/ICaptureController.h>
#include <CaptureSettingsController/CaptureSettingsController.h>
#include <Hypodermic/Hypodermic.h>
#include <libTWCaptureSettings/CaptureAudioSettings.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWUtilCommon/WindowGeometry.h>
#include <libTWUserSettings/IUiSettings.h>
#include <testsupport/LogLines.h>
#include <testsupport/PulseDaemon.h>
#include <testsupport/Wait.h>
#include <testsupport/X11Rig.h>

#include <QPushButton>
#include <QToolButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <mutex>

using namespace Vorlix;
using namespace Vorlix::TW;

namespace {

// The real engine, with the moment of each start, pause, resume and stop noted.
class TimedEngine : public Tarnwell::ICaptureControllerEx
{
public:
    explicit TimedEngine(std::shared_ptr<Tarnwell::ICaptureControllerEx> engine)
        : m_engine(std::move(engine))
    {
        clock.start();
    }

    void RegisterEventHandler(Tarnwell::ICaptureControllerObserver* observer) override
    {
        m_engine->RegisterEventHandler(observer);
    }
    void UnregisterEventHandler(Tarnwell::ICaptureControllerObserver* observer) override
    {
        m_engine->UnregisterEventHandler(observer);
    }
    bool IsCapturing() const override { return m_engine->IsCapturing(); }
    bool IsPaused() const override { return m_engine->IsPaused(); }
    long long GetCaptureDuration() const override { return m_engine->GetCaptureDuration(); }
    void StartCapture() override
    {
        Note("start");
        m_engine->StartCapture();
    }
    void PauseCapture() override
    {
        Note("pause");
        m_engine->PauseCapture();
    }
    void ResumeCapture() override
    {
        Note("resume");
        m_engine->ResumeCapture();
    }
    void StopCapture() override
    {
        Note("stop");
        m_engine->StopCapture();
    }
    void Initialize(std::shared_ptr<Tarnwell::IProject> const& project, Tarnwell::CaptureSettings const& settings,
        std::vector<Tarnwell::Provider> const& providers) override
    {
        Note("initialize");
        m_engine->Initialize(project, settings, providers);
    }
    void Cleanup() override { m_engine->Cleanup(); }
    Tarnwell::CaptureSourceRegistry& GetCaptureSourceRegistry() override
    {
        return m_engine->GetCaptureSourceRegistry();
    }

    // Milliseconds since the engine was made, -1 when it never happened.
    qint64 At(std::string const& what) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (auto const& [name, ms] : m_calls) {
            if (name == what)
                return ms;
        }
        return -1;
    }
    int Count(std::string const& what) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return static_cast<int>(std::count_if(
            m_calls.begin(), m_calls.end(), [&what](auto const& call) { return call.first == what; }));
    }

    QElapsedTimer clock;

private:
    void Note(std::string const& what)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.emplace_back(what, clock.elapsed());
    }

    std::shared_ptr<Tarnwell::ICaptureControllerEx> m_engine;
    mutable std::mutex m_mutex;
    std::vector<std::pair<std::string, qint64>> m_calls;
};

std::vector<int> UiStates(Klipwerk::Test::LogLines const& log)
{
    std::vector<int> states;
    for (std::string const& line : log.lines(google::GLOG_INFO, "UI state "))
        states.push_back(std::stoi(line.substr(9)));
    return states;
}

template <class W> W* Window(char const* name)
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == QLatin1String(name))
            if (auto* typed = qobject_cast<W*>(widget))
                return typed;
    }
    return nullptr;
}

QJsonObject Probe(QString const& path)
{
    QProcess process;
    process.start(QStringLiteral("ffprobe"),
        {"-v", "error", "-print_format", "json", "-show_streams", "-show_format", path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KW_START_WINDOW_MANAGER(manager);
        KW_START_PULSE(pulse);
        kit = std::make_unique<CapturingTest::ServiceKit>();
        engine = std::make_shared<TimedEngine>(kit->engine);
        kit->engine = engine;
        kit->uiSettings->SetShowCountdownWindow(true);
        kit->uiSettings->SetCountdownDuration(std::chrono::seconds(1));
        kit->captureSettings->GetAudioSettings()->SetSystemAudioEnabled(true);

        handler = std::make_shared<TW::Test::FakeCapturingHandler>();
        handler->closeAnswer = false;
        Hypodermic::ContainerBuilder builder;
        kit->Register(builder);
        Module::Capturing::RegisterModuleIoC(builder);
        builder.registerInstance(std::static_pointer_cast<Module::IHandler>(handler)).as<Module::IHandler>();
        container = builder.build();

        runner.Configure(container);
        module = runner.GetModule<Module::Capturing::IModule>();
        ASSERT_NE(module, nullptr);
    }

    void TearDown() override
    {
        if (module && module->IsActivated())
            module->Deactivate();
    }

    void Hotkey(char const* id)
    {
        for (App::GlobalHotkey const& hotkey : kit->hotkeys->GetHotkeys()) {
            if (hotkey.GetId() == QLatin1String(id)) {
                emit kit->hotkeys->HotkeyTriggered(hotkey);
                return;
            }
        }
        ADD_FAILURE() << "no hotkey " << id;
    }

    Klipwerk::Test::WindowManager manager {QString::fromLocal8Bit(qgetenv("DISPLAY"))};
    Klipwerk::Test::PulseDaemon pulse;
    std::unique_ptr<CapturingTest::ServiceKit> kit;
    std::shared_ptr<TimedEngine> engine;
    std::shared_ptr<Hypodermic::Container> container;
    std::shared_ptr<TW::Test::FakeCapturingHandler> handler;
    TW::ModuleRunner runner;
    Module::Capturing::IModule* module = nullptr;
};

} // namespace

TEST_F(EndToEnd, ActivationShowsThePanelBesideAnAreaCentredOnThePrimaryScreen)
{
    module->Activate(Module::IModule::RunState::Normal);
    auto* panel = Window<Module::Capturing::UI::VideoPanel>("VideoPanel");
    ASSERT_NE(panel, nullptr);
    KW_TRY_VERIFY(panel->isVisible());
    const QRect area = kit->selector->GetSelectedArea().rect;
    EXPECT_EQ(area, QRect(320, 220, 640, 360));
    // The magnet puts the panel next to the area, title bar included, never over it.
    QTest::qWait(1500);
    const QRect frame = Tarnwell::GetWindowFrameGeometry(panel);
    EXPECT_GT(frame.height(), panel->geometry().height()) << "the window manager did not frame the panel";
    EXPECT_FALSE(frame.intersects(area)) << frame.y() << " " << area.bottom();
    EXPECT_TRUE(frame.intersects(area.adjusted(-40, -40, 40, 40)));
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    if (!qEnvironmentVariableIsEmpty("KW_SHOT_DIR"))
        shot.save(QDir(qEnvironmentVariable("KW_SHOT_DIR")).filePath(QStringLiteral("capturing-activated.png")));
    // The desktop shows through the area; the panel is drawn beside it.
    const QColor inside = shot.pixelColor(area.center());
    const QRect panelRect = panel->frameGeometry();
    const QColor onPanel = shot.pixelColor(panelRect.center());
    EXPECT_NE(inside, onPanel);
    EXPECT_GT(qAbs(onPanel.lightness() - inside.lightness()) + qAbs(onPanel.hue() - inside.hue()), 0);
}

TEST_F(EndToEnd, ARecordingRunsFromTheRecordButtonToTheHandOver)
{
    Klipwerk::Test::LogLines log;
    module->Activate(Module::IModule::RunState::Normal);
    auto* panel = Window<Module::Capturing::UI::VideoPanel>("VideoPanel");
    ASSERT_NE(panel, nullptr);
    KW_TRY_VERIFY(panel->isVisible());
    const std::vector<int> before = UiStates(log);

    auto* countdown = Window<Module::Capturing::UI::CountdownWindow>("CountdownWindow");
    ASSERT_NE(countdown, nullptr);
    qint64 countdownOver = -1;
    QObject::connect(countdown, &Module::Capturing::UI::CountdownWindow::Timeout, countdown,
        [&] { countdownOver = engine->clock.elapsed(); });
    panel->findChild<QToolButton*>(QStringLiteral("recButton"))->click();

    auto* recordPanel = Window<Module::Capturing::UI::VideoRecordPanel>("VideoRecordPanel");
    ASSERT_NE(recordPanel, nullptr);
    auto* stop = recordPanel->findChild<QPushButton*>(QStringLiteral("stopButton"));
    ASSERT_NE(stop, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return countdownOver >= 0; }, 10000)) << "the countdown never ended";
    qint64 controlsBack = -1;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            if (controlsBack < 0 && stop->isEnabled() && kit->hotkeys->AreHotkeysEnabled())
                controlsBack = engine->clock.elapsed();
            return controlsBack >= 0;
        },
        5000));
    ASSERT_GE(engine->At("start"), 0) << "the engine never started";
    EXPECT_NEAR(engine->At("start") - countdownOver, 300, 150);
    EXPECT_NEAR(controlsBack - countdownOver, 1300, 250);

    std::vector<int> states = UiStates(log);
    states.erase(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(states, (std::vector<int> {4, 9, 5}));

    Hotkey("capturePauseResume");
    KW_TRY_VERIFY(engine->IsPaused());
    Hotkey("capturePauseResume");
    KW_TRY_VERIFY(!engine->IsPaused());
    EXPECT_EQ(engine->Count("pause"), 1);
    EXPECT_EQ(engine->Count("resume"), 1);

    QTest::qWait(3000);
    stop->click();
    KW_TRY_COMPARE(handler->count("OnCaptureingStopped project"), 1);
    EXPECT_EQ(engine->Count("stop"), 1);
    // Nothing quits after the hand-over here, so the configuring panel comes back for the next recording.
    KW_TRY_VERIFY(panel->isVisible());
    states = UiStates(log);
    states.erase(states.begin(), states.begin() + static_cast<std::ptrdiff_t>(before.size()));
    EXPECT_EQ(states, (std::vector<int> {4, 9, 5, 2, 3, 6, 1}));

    ASSERT_EQ(handler->projects.size(), 1u);
    const QDir folder(QString::fromStdString(handler->projects.front()->GetPath().string()));
    // The project's own recording files, whatever they are called, are media that ffprobe reads.
    const QStringList recordings = folder.entryList({"*.vrec", "*.mkv", "*.mp4"}, QDir::Files);
    ASSERT_FALSE(recordings.isEmpty()) << folder.path().toStdString();
    bool video = false;
    for (QString const& name : recordings) {
        const QJsonObject probe = Probe(folder.filePath(name));
        for (auto const& stream : probe.value("streams").toArray())
            video = video || stream.toObject().value("codec_type").toString() == "video";
        EXPECT_GT(probe.value("format").toObject().value("duration").toString().toDouble(), 2.0) << name.toStdString();
    }
    EXPECT_TRUE(video);
}
