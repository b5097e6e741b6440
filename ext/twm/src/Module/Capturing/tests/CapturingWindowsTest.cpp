#include <Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h>
#include <Module/Capturing/UI/CountdownWindow/CountdownWindow.h>

#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>

#include <testsupport/Wait.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using Vorlix::TW::Module::Capturing::UI::CaptureControlPanel;
using Vorlix::TW::Module::Capturing::UI::CountdownTicker;
using Vorlix::TW::Module::Capturing::UI::CountdownWindow;
using Mode = CaptureControlPanel::Mode;

namespace {

class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context).startsWith("Vorlix::TW::Module::Capturing::UI::"))
            return QStringLiteral("T:") + QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }
};

class ControlPanel : public ::testing::Test
{
protected:
    QToolButton* button(const char* name) { return panel.findChild<QToolButton*>(name); }
    QString text() { return panel.findChild<QLabel*>("infoLabel")->text(); }
    bool pauseShown() { return !button("pauseButton")->isHidden(); }
    bool resumeShown() { return !button("resumeButton")->isHidden(); }

    CaptureControlPanel panel {nullptr};
};

} // namespace

TEST_F(ControlPanel, StartsWithOneBlankAndTheTabledWidgets)
{
    EXPECT_EQ(panel.objectName(), QStringLiteral("CaptureControlPanel"));
    EXPECT_TRUE(panel.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(text(), QStringLiteral(" "));
    QStringList order;
    auto* layout = panel.layout();
    for (int i = 0; i < layout->count(); ++i)
        order << layout->itemAt(i)->widget()->objectName();
    EXPECT_EQ(order,
        (QStringList {"infoLabel", "takeScreenshotButton", "pauseButton", "resumeButton", "stopButton",
            "stopButtonRightSpacer"}));
    EXPECT_EQ(layout->spacing(), 10);
    EXPECT_TRUE(pauseShown());
    EXPECT_FALSE(resumeShown());
}

TEST_F(ControlPanel, ModesSetTextAndWhichOfPauseAndResumeShows)
{
    struct Case
    {
        Mode mode;
        QString text;
        bool paused;
    };
    const std::vector<Case> cases {
        {Mode::Paused, "Paused info", true},
        {Mode::Capturing, "Capturing info", false},
        {Mode::Paused, "Paused info", true},
        {Mode::Preparing, "Preparing info", false},
        {Mode::None, " info", false},
        {static_cast<Mode>(7), " info", false},
    };
    panel.SetInfo("info");
    for (const Case& c : cases) {
        panel.SetMode(c.mode);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(resumeShown(), c.paused) << c.text.toStdString();
        EXPECT_EQ(pauseShown(), !c.paused) << c.text.toStdString();
    }

    panel.SetMode(Mode::Paused);
    panel.Reset();
    EXPECT_EQ(text(), QStringLiteral("Preparing "));
    EXPECT_TRUE(pauseShown());
    EXPECT_FALSE(resumeShown());
}

TEST_F(ControlPanel, ButtonsRequestAndPauseSwapsBeforeAnyHandler)
{
    panel.show();
    QSignalSpy screenshot(&panel, &CaptureControlPanel::ScreenshotRequested);
    QSignalSpy pause(&panel, &CaptureControlPanel::PauseRequested);
    QSignalSpy resume(&panel, &CaptureControlPanel::ResumeRequested);
    QSignalSpy stop(&panel, &CaptureControlPanel::StopRequested);

    // Fires at the press, also when the release ends up elsewhere.
    QTest::mousePress(button("takeScreenshotButton"), Qt::LeftButton);
    EXPECT_EQ(screenshot.size(), 1);
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(panel.width() - 1, panel.height() - 1));
    EXPECT_EQ(screenshot.size(), 1);

    bool resumeShownInHandler = false;
    QObject::connect(&panel, &CaptureControlPanel::PauseRequested, &panel, [&] { resumeShownInHandler = resumeShown(); });
    QTest::mouseClick(button("pauseButton"), Qt::LeftButton);
    EXPECT_EQ(pause.size(), 1);
    EXPECT_TRUE(resumeShownInHandler);
    EXPECT_TRUE(resumeShown());
    EXPECT_FALSE(pauseShown());
    QTest::mouseClick(button("resumeButton"), Qt::LeftButton);
    EXPECT_EQ(resume.size(), 1);
    EXPECT_TRUE(pauseShown());
    EXPECT_FALSE(resumeShown());

    // A blocked stop emits nothing and Reset does not lift the block.
    panel.EnableStopButton(false);
    panel.Reset();
    panel.SetMode(Mode::Capturing);
    QTest::mouseClick(button("stopButton"), Qt::LeftButton);
    EXPECT_EQ(stop.size(), 0);
    EXPECT_TRUE(button("stopButton")->isEnabled());
    panel.EnableStopButton(true);
    QTest::mouseClick(button("stopButton"), Qt::LeftButton);
    EXPECT_EQ(stop.size(), 1);
}

TEST_F(ControlPanel, ALanguageChangeRetranslatesTheModeAndKeepsTheInfo)
{
    panel.SetMode(Mode::Capturing);
    panel.SetInfo("00:01");
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&panel, &change);
    EXPECT_EQ(text(), QStringLiteral("T:Capturing 00:01"));
    QCoreApplication::removeTranslator(&translator);
}

namespace {

// Ticks by hand and counts the starts, so a test steps through the seconds.
class ManualTicker : public CountdownTicker
{
public:
    struct State
    {
        std::function<void()> tick;
        bool active = false;
        int starts = 0;
    };
    explicit ManualTicker(std::shared_ptr<State> state)
        : m_state(std::move(state))
    { }
    void Start(const std::function<void()>& tick) override
    {
        m_state->tick = tick;
        m_state->active = true;
        ++m_state->starts;
    }
    void Stop() override { m_state->active = false; }
    bool IsActive() const override { return m_state->active; }

private:
    std::shared_ptr<State> m_state;
};

class Countdown : public ::testing::Test
{
protected:
    Countdown()
    {
        hotkeys->SetGlobalHotkeyPauseResumeCapture("Ctrl+Shift+P");
        hotkeys->SetGlobalHotkeyStartStopCapture("Alt+F9");
        // Cleared by the user: no key to show.
        hotkeys->SetGlobalHotkeyTakeScreenshot(std::string());
        ui->SetCountdownDuration(std::chrono::microseconds(3900000));
    }

    QString label(const char* name) { return window->findChild<QLabel*>(name)->text(); }
    void tick()
    {
        ASSERT_TRUE(ticker->active);
        ticker->tick();
    }

    std::shared_ptr<Vorlix::Tarnwell::UiSettings> ui = std::make_shared<Vorlix::Tarnwell::UiSettings>();
    std::shared_ptr<Vorlix::Tarnwell::HotkeySettings> hotkeys = std::make_shared<Vorlix::Tarnwell::HotkeySettings>();
    std::shared_ptr<Vorlix::Tarnwell::SchedulerSettings> limit = std::make_shared<Vorlix::Tarnwell::SchedulerSettings>();
    std::shared_ptr<ManualTicker::State> ticker = std::make_shared<ManualTicker::State>();
    std::unique_ptr<CountdownWindow> window
        = std::make_unique<CountdownWindow>(ui, hotkeys, limit, std::make_unique<ManualTicker>(ticker));
};

} // namespace

TEST_F(Countdown, NullSettingsAreRefused)
{
    using Vorlix::TW::Module::Capturing::UI::CountdownWindow;
    EXPECT_THROW(CountdownWindow(nullptr, hotkeys, limit), std::logic_error);
    EXPECT_THROW(CountdownWindow(ui, nullptr, limit), std::logic_error);
    EXPECT_THROW(CountdownWindow(ui, hotkeys, nullptr), std::logic_error);
}

TEST_F(Countdown, ThreePointNineSecondsShowThreeTwoOneThenTimeOut)
{
    QSignalSpy started(window.get(), &CountdownWindow::Started);
    QSignalSpy timeout(window.get(), &CountdownWindow::Timeout);
    bool visibleAtTimeout = false;
    QObject::connect(window.get(), &CountdownWindow::Timeout, [&] { visibleAtTimeout = window->isVisible(); });

    window->StartCountdown(QPoint(10, 10));
    EXPECT_EQ(started.size(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->IsCountdownRunning());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
    QStringList shown {label("timeoutLabel")};
    tick();
    shown << label("timeoutLabel");
    tick();
    shown << label("timeoutLabel");
    EXPECT_EQ(shown, (QStringList {"3", "2", "1"}));
    EXPECT_EQ(timeout.size(), 0);
    // The third second ends it.
    tick();
    EXPECT_EQ(timeout.size(), 1);
    EXPECT_TRUE(visibleAtTimeout);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsCountdownRunning());
}

TEST_F(Countdown, ZeroSecondsShowZeroForOneTick)
{
    ui->SetCountdownDuration(std::chrono::microseconds(999999));
    QSignalSpy timeout(window.get(), &CountdownWindow::Timeout);
    window->StartCountdown({});
    EXPECT_EQ(label("timeoutLabel"), QStringLiteral("0"));
    EXPECT_EQ(timeout.size(), 0);
    tick();
    EXPECT_EQ(timeout.size(), 1);
}

TEST_F(Countdown, SwitchedOffItReportsBothSignalsAtOnceAndShowsNothing)
{
    ui->SetShowCountdownWindow(false);
    QStringList order;
    QObject::connect(window.get(), &CountdownWindow::Started, [&] { order << "Started"; });
    QObject::connect(window.get(), &CountdownWindow::Timeout, [&] { order << "Timeout"; });
    window->StartCountdown({});
    EXPECT_EQ(order, (QStringList {"Started", "Timeout"}));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->IsCountdownRunning());
    EXPECT_EQ(ticker->starts, 0);
}

TEST_F(Countdown, BreakingEmitsNothingAndRestartingCountsFromTheTop)
{
    QSignalSpy started(window.get(), &CountdownWindow::Started);
    QSignalSpy timeout(window.get(), &CountdownWindow::Timeout);
    window->StartCountdown({});
    tick();
    window->StartCountdown({});
    EXPECT_EQ(started.size(), 2);
    EXPECT_EQ(ticker->starts, 2);
    EXPECT_EQ(label("timeoutLabel"), QStringLiteral("3"));

    window->BreakCountdown();
    EXPECT_EQ(timeout.size(), 0);
    EXPECT_EQ(started.size(), 2);
    EXPECT_FALSE(window->IsCountdownRunning());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Countdown, HotkeysInNativeNotationAndDescriptionsAlways)
{
    window->StartCountdown({});
    struct Case
    {
        const char* label;
        QString key;
        const char* description;
        const char* text;
    };
    const std::vector<Case> cases {
        {"pauseHotkeyLabel", QKeySequence("Ctrl+Shift+P").toString(QKeySequence::NativeText),
            "pauseHotkeyDescription", "Pause"},
        {"stopHotkeyLabel", QKeySequence("Alt+F9").toString(QKeySequence::NativeText), "stopHotkeyDescription",
            "Finish"},
        {"screenshotHotkeyLabel", QString(), "screenshotHotkeyDescription", "Screenshot"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label(c.label), c.key) << c.label;
        EXPECT_EQ(label(c.description), QString::fromLatin1(c.text)) << c.description;
    }
    // Read at the next countdown, not kept from the first.
    window->BreakCountdown();
    hotkeys->SetGlobalHotkeyTakeScreenshot("Ctrl+F5");
    window->StartCountdown({});
    EXPECT_EQ(label("screenshotHotkeyLabel"), QKeySequence("Ctrl+F5").toString(QKeySequence::NativeText));
}

TEST(CountdownTimer, TheRealTimerTimesOutAfterTheWholeSeconds)
{
    auto ui = std::make_shared<Vorlix::Tarnwell::UiSettings>();
    ui->SetCountdownDuration(std::chrono::microseconds(1500000));
    CountdownWindow window(ui, std::make_shared<Vorlix::Tarnwell::HotkeySettings>(),
        std::make_shared<Vorlix::Tarnwell::SchedulerSettings>());
    QSignalSpy timeout(&window, &CountdownWindow::Timeout);
    QElapsedTimer clock;
    clock.start();
    window.StartCountdown({});
    KW_TRY_COMPARE(timeout.size(), 1);
    EXPECT_GE(clock.elapsed(), 950);
    EXPECT_FALSE(window.IsCountdownRunning());
}
