#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace Vorlix::TW::Module::Capturing::UI {

// The small frameless bar shown while a recording is prepared and runs: mode and information text, and
// screenshot, pause, resume and stop buttons. Its only logic is swapping pause and resume; the capturing state
// drives the rest. GUI thread only.
class CaptureControlPanel : public QWidget
{
    Q_OBJECT
public:
    enum class Mode
    {
        None = 0,
        Preparing = 1,
        Capturing = 2,
        Paused = 3,
    };

    explicit CaptureControlPanel(QWidget* parent);
    ~CaptureControlPanel() override;

    void SetMode(Mode mode);
    void SetInfo(const QString& text);
    // While disabled, clicks on stop are ignored; the button looks the same.
    void EnableStopButton(bool enable);
    // Pause shown, no info text, mode Preparing; the stop block stays as it is.
    void Reset();
    void UpdateText();
    void RetranslateUi();
    QString GetModeText(Mode mode) const;

signals:
    void ScreenshotRequested();
    void PauseRequested();
    void ResumeRequested();
    void StopRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ShowPaused(bool paused);

    QLabel* m_infoLabel = nullptr;
    QToolButton* m_takeScreenshotButton = nullptr;
    QToolButton* m_pauseButton = nullptr;
    QToolButton* m_resumeButton = nullptr;
    QToolButton* m_stopButton = nullptr;
    Mode m_mode = Mode::None;
    QString m_info;
    bool m_stopBlocked = false;
};

} // namespace Vorlix::TW::Module::Capturing::UI
