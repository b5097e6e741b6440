#include "Module/Capturing/UI/CountdownWindow/CountdownWindow.h"

#include <Service/DesktopCanvas/X11Shim.h>
#include <libTWScheduler/ICaptureSchedulerSettings.h>
#include <libTWUserSettings/HotkeySettings.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libVQtUtil/WidgetTweaks.h>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace Vorlix::TW::Module::Capturing::UI {

namespace {

class TimerTicker : public CountdownTicker
{
public:
    TimerTicker() { m_timer.setInterval(1000); }

    void Start(const std::function<void()>& tick) override
    {
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(&m_timer, &QTimer::timeout, tick);
        m_timer.start();
    }
    void Stop() override { m_timer.stop(); }
    bool IsActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

QFrame* MakeFrame(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    return frame;
}

QLabel* MakeLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

template <typename Layout>
Layout* Tight(Layout* layout)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

QString NativeHotkey(const std::string& hotkey)
{
    const QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(hotkey), QKeySequence::NativeText);
    return sequence.toString(QKeySequence::NativeText);
}

} // namespace

struct CountdownWindow::UI
{
    struct Hotkey
    {
        QFrame* frame = nullptr;
        QLabel* label = nullptr;
        QLabel* description = nullptr;
    };

    explicit UI(QWidget* window)
    {
        auto* grid = new QGridLayout(window);
        countdownFrame = MakeFrame(window, "countdownFrame");
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
        grid->addWidget(countdownFrame, 1, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 1);

        timeoutLabel = MakeLabel(countdownFrame, "timeoutLabel");
        hotkeysFrame = MakeFrame(countdownFrame, "hotkeysFrame");
        auto* column = Tight(new QVBoxLayout(countdownFrame));
        column->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
        column->addWidget(timeoutLabel, 0, Qt::AlignCenter);
        column->addItem(new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding));
        column->addWidget(hotkeysFrame, 0, Qt::AlignCenter);

        pause = MakeHotkey("pauseHotkeyFrame", "pauseHotkeyLabel", "pauseHotkeyDescription");
        stop = MakeHotkey("stopHotkeyFrame", "stopHotkeyLabel", "stopHotkeyDescription");
        screenshot = MakeHotkey("screenshotHotkeyFrame", "screenshotHotkeyLabel", "screenshotHotkeyDescription");
        auto* row = Tight(new QHBoxLayout(hotkeysFrame));
        row->addWidget(pause.frame, 0, Qt::AlignCenter);
        row->addWidget(MakeFrame(hotkeysFrame, "pauseStopSeparator"), 0, Qt::AlignCenter);
        row->addWidget(stop.frame, 0, Qt::AlignCenter);
        row->addWidget(MakeFrame(hotkeysFrame, "stopScreenshotSeparator"), 0, Qt::AlignCenter);
        row->addWidget(screenshot.frame, 0, Qt::AlignCenter);
    }

    Hotkey MakeHotkey(const char* frameName, const char* labelName, const char* descriptionName)
    {
        Hotkey hotkey;
        hotkey.frame = MakeFrame(hotkeysFrame, frameName);
        hotkey.label = MakeLabel(hotkey.frame, labelName);
        hotkey.description = MakeLabel(hotkey.frame, descriptionName);
        auto* layout = Tight(new QVBoxLayout(hotkey.frame));
        layout->addWidget(hotkey.label, 0, Qt::AlignHCenter | Qt::AlignBottom);
        layout->addWidget(hotkey.description, 0, Qt::AlignHCenter | Qt::AlignTop);
        return hotkey;
    }

    QFrame* countdownFrame = nullptr;
    QLabel* timeoutLabel = nullptr;
    QFrame* hotkeysFrame = nullptr;
    Hotkey pause;
    Hotkey stop;
    Hotkey screenshot;
};

CountdownWindow::CountdownWindow(const std::shared_ptr<Vorlix::Tarnwell::IUiSettings>& uiSettings,
    const std::shared_ptr<Vorlix::Tarnwell::HotkeySettings>& hotkeys,
    const std::shared_ptr<Vorlix::Tarnwell::ICaptureDurationLimitSettings>& durationLimit,
    std::unique_ptr<CountdownTicker> ticker)
    : QWidget(nullptr)
    , m_ticker(ticker ? std::move(ticker) : std::make_unique<TimerTicker>())
    , m_uiSettings(uiSettings)
    , m_hotkeys(hotkeys)
    , m_durationLimit(durationLimit)
{
    setObjectName(QStringLiteral("CountdownWindow"));
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::BypassWindowManagerHint);
    setAttribute(Qt::WA_TranslucentBackground);
    m_ui = std::make_unique<UI>(this);
    m_ui->countdownFrame->installEventFilter(this);
}

CountdownWindow::~CountdownWindow()
{
    m_ticker->Stop();
}

void CountdownWindow::StartCountdown(const QPoint& point)
{
    m_remainingSeconds = static_cast<int>(m_uiSettings->GetCountdownDuration().count() / 1000000);
    emit Started();
    if (!m_uiSettings->IsShowCountdownWindow()) {
        emit Timeout();
        return;
    }
    UpdateText();
    m_ticker->Start([this] { OnTick(); });

    QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    show();
    m_ui->timeoutLabel->setText(QString::number(m_remainingSeconds));
}

void CountdownWindow::BreakCountdown()
{
    m_ticker->Stop();
    hide();
}

bool CountdownWindow::IsCountdownRunning() const
{
    return m_ticker->IsActive();
}

void CountdownWindow::UpdateText()
{
    m_ui->pause.label->setText(NativeHotkey(m_hotkeys->GetGlobalHotkeyPauseResumeCapture()));
    m_ui->stop.label->setText(NativeHotkey(m_hotkeys->GetGlobalHotkeyStartStopCapture()));
    m_ui->screenshot.label->setText(NativeHotkey(m_hotkeys->GetGlobalHotkeyTakeScreenshot()));
    m_ui->pause.description->setText(tr("Pause"));
    m_ui->stop.description->setText(tr("Finish"));
    m_ui->screenshot.description->setText(tr("Screenshot"));
}

void CountdownWindow::showEvent(QShowEvent* event)
{
    Vorlix::Util::setHasShadow(winId(), false);
    QWidget::showEvent(event);
    UpdateShape();
}

bool CountdownWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->countdownFrame && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        UpdateShape();
    return QWidget::eventFilter(watched, event);
}

void CountdownWindow::OnTick()
{
    const int seconds = m_remainingSeconds;
    m_remainingSeconds = seconds - 1;
    if (seconds < 2) {
        emit Timeout();
        m_ticker->Stop();
        hide();
        return;
    }
    m_ui->timeoutLabel->setText(QString::number(seconds - 1));
}

void CountdownWindow::UpdateShape()
{
    namespace X11 = Vorlix::TW::Service::DesktopCanvas::Detail::X11;
    // Without a compositing manager the see-through parts would come out black over the whole screen, so the
    // window is cut down to the countdown itself.
    if (!isVisible() || !X11::Available() || X11::HasCompositor())
        return;
    const QVector<QRect> rects {m_ui->countdownFrame->geometry()};
    X11::SetBoundingShape(winId(), &rects);
}

} // namespace Vorlix::TW::Module::Capturing::UI
