#include "libTWHotkey/HotkeyRecordButton.h"

#include <QEvent>
#include <QKeyEvent>

namespace Vorlix::App {

namespace {

constexpr Qt::KeyboardModifiers chordModifiers
    = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

bool IsModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr || key == Qt::Key_unknown || key == 0;
}

// The modifier a modifier key stands for; platforms differ in whether its own press or release already shows it.
int OwnModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
        return Qt::SHIFT;
    case Qt::Key_Control:
        return Qt::CTRL;
    case Qt::Key_Alt:
        return Qt::ALT;
    case Qt::Key_Meta:
        return Qt::META;
    default:
        return 0;
    }
}

// Shift, Ctrl, Alt and Meta as the bits a key sequence carries.
int ModifierBits(Qt::KeyboardModifiers modifiers)
{
    return int(modifiers & chordModifiers);
}

} // namespace

HotkeyRecordButton::HotkeyRecordButton(QWidget* parent)
    : QPushButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCheckable(false);
    connect(this, &QPushButton::clicked, this, [this] {
        if (m_recording)
            StopRecording();
        else
            StartRecording();
    });
    UpdateText();
}

HotkeyRecordButton::~HotkeyRecordButton() = default;

void HotkeyRecordButton::SetHotkey(const QKeySequence& hotkey)
{
    if (hotkey == m_hotkey) {
        UpdateText();
        return;
    }
    const QKeySequence previous = m_hotkey;
    m_hotkey = hotkey;
    UpdateText();
    emit HotkeyChanged(m_hotkey, previous);
}

void HotkeyRecordButton::StartRecording()
{
    if (m_recording)
        return;
    m_recording = true;
    setFocus(Qt::OtherFocusReason);
    UpdateText();
}

void HotkeyRecordButton::StopRecording()
{
    if (!m_recording)
        return;
    m_recording = false;
    UpdateText();
    emit RecordingStoped();
}

bool HotkeyRecordButton::event(QEvent* event)
{
    // Tab and Backtab would move the focus away before they could be recorded.
    if (m_recording && event->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(event));
        return true;
    }
    if (m_recording && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    return QPushButton::event(event);
}

void HotkeyRecordButton::keyPressEvent(QKeyEvent* event)
{
    if (!m_recording) {
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
    const int key = event->key();
    const int modifiers = ModifierBits(event->modifiers());
    if (key == Qt::Key_Escape && modifiers == 0) {
        StopRecording();
        return;
    }
    if (IsModifierKey(key)) {
        const int held = modifiers | OwnModifier(key);
        emit RecordingHotkeyChanged(held ? QKeySequence(held) : QKeySequence());
        return;
    }
    const QKeySequence chord(key | modifiers);
    emit RecordingHotkeyChanged(chord);
    if (modifiers == 0)
        return;
    SetHotkey(chord);
    emit RecordingSuccessfully();
    StopRecording();
}

void HotkeyRecordButton::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_recording) {
        QPushButton::keyReleaseEvent(event);
        return;
    }
    event->accept();
    if (IsModifierKey(event->key())) {
        const int held = ModifierBits(event->modifiers()) & ~OwnModifier(event->key());
        emit RecordingHotkeyChanged(held ? QKeySequence(held) : QKeySequence());
    }
}

void HotkeyRecordButton::focusOutEvent(QFocusEvent* event)
{
    StopRecording();
    QPushButton::focusOutEvent(event);
}

void HotkeyRecordButton::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        UpdateText();
    QPushButton::changeEvent(event);
}

void HotkeyRecordButton::UpdateText()
{
    if (m_recording)
        setText(tr("Type shortcut"));
    else if (m_hotkey.isEmpty())
        setText(tr("None"));
    else
        setText(m_hotkey.toString(QKeySequence::NativeText));
}

} // namespace Vorlix::App
