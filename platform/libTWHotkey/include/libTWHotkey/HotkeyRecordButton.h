#pragma once

#include <QKeySequence>
#include <QPushButton>

namespace Vorlix::App {

// A button that records a key combination: a click starts recording, the next key pressed with at least one
// modifier becomes its hotkey, Escape alone or leaving the button ends recording without a change. A key without
// a modifier is shown while recording but not taken.
class HotkeyRecordButton : public QPushButton
{
    Q_OBJECT
public:
    explicit HotkeyRecordButton(QWidget* parent = nullptr);
    ~HotkeyRecordButton() override;

    QKeySequence GetHotkey() const { return m_hotkey; }
    // Announces HotkeyChanged when the key differs, also when it does not come from recording.
    void SetHotkey(const QKeySequence& hotkey);

    bool IsRecording() const { return m_recording; }
    void StartRecording();
    void StopRecording();

signals:
    void HotkeyChanged(const QKeySequence& hotkey, const QKeySequence& previous);
    // What is held down while recording, before anything is taken.
    void RecordingHotkeyChanged(const QKeySequence& sequence);
    // A combination was taken; HotkeyChanged came before when it differs.
    void RecordingSuccessfully();
    void RecordingStoped();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UpdateText();

    QKeySequence m_hotkey;
    bool m_recording = false;
};

} // namespace Vorlix::App
