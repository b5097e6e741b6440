#pragma once

#include <corebase/NotNull.h>

#include <QWidget>

#include <functional>
#include <memory>

namespace Vorlix::Tarnwell {
class HotkeySettings;
class ICaptureDurationLimitSettings;
class IUiSettings;
} // namespace Vorlix::Tarnwell

namespace Vorlix::TW::Module::Capturing::UI {

// The one-second beat of the countdown. A repeating timer in the program; a test ticks by hand.
class CountdownTicker
{
public:
    virtual ~CountdownTicker() = default;
    // Calls tick once a second until Stop; starting a running ticker starts it over.
    virtual void Start(const std::function<void()>& tick) = 0;
    virtual void Stop() = 0;
    virtual bool IsActive() const = 0;
};

// Counts down the seconds before a recording over the whole screen the recording happens on, with the global
// hotkeys for pause, finish and screenshot below. Switched off in the settings, it shows nothing and reports
// the end at once. Settings are read when needed, so a change applies to the next countdown. GUI thread only.
class CountdownWindow : public QWidget
{
    Q_OBJECT
public:
    // ticker: null for a one-second QTimer.
    CountdownWindow(const std::shared_ptr<Vorlix::Tarnwell::IUiSettings>& uiSettings,
        const std::shared_ptr<Vorlix::Tarnwell::HotkeySettings>& hotkeys,
        const std::shared_ptr<Vorlix::Tarnwell::ICaptureDurationLimitSettings>& durationLimit,
        std::unique_ptr<CountdownTicker> ticker = nullptr);
    ~CountdownWindow() override;

    // On the screen that contains point; a running countdown starts over.
    void StartCountdown(const QPoint& point);
    // Stops and hides without a signal.
    void BreakCountdown();
    bool IsCountdownRunning() const;
    void UpdateText();

signals:
    void Started();
    // The countdown is over or was skipped. Emitted while the window is still up; it hides right after.
    void Timeout();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct UI;

    void OnTick();
    void UpdateShape();

    std::unique_ptr<UI> m_ui;
    std::unique_ptr<CountdownTicker> m_ticker;
    NotNull<std::shared_ptr<Vorlix::Tarnwell::IUiSettings>> m_uiSettings;
    NotNull<std::shared_ptr<Vorlix::Tarnwell::HotkeySettings>> m_hotkeys;
    NotNull<std::shared_ptr<Vorlix::Tarnwell::ICaptureDurationLimitSettings>> m_durationLimit;
    int m_remainingSeconds = 0;
};

} // namespace Vorlix::TW::Module::Capturing::UI
