#pragma once

#include <QKeySequence>
#include <QMetaType>
#include <QString>

#include <utility>

namespace Vorlix::TW::Hotkey {

// Ids of the capture program's global hotkeys.
inline constexpr const char* CAPTURE_START_STOP = "captureStartStop";
inline constexpr const char* CAPTURE_PAUSE_RESUME = "capturePauseResume";
inline constexpr const char* TAKE_SCREENSHOT = "takeScreenshot";
inline constexpr const char* SHOW_HIDE_OVERLAYS = "showHideOverlays";

} // namespace Vorlix::TW::Hotkey

namespace Vorlix::App {

// One global hotkey: its id and the key combination that triggers it.
class GlobalHotkey
{
public:
    GlobalHotkey() = default;
    GlobalHotkey(QString id, QKeySequence sequence)
        : m_id(std::move(id))
        , m_sequence(std::move(sequence))
    { }

    QString GetId() const { return m_id; }
    QKeySequence GetKeySequence() const { return m_sequence; }

    bool operator==(const GlobalHotkey& other) const { return m_id == other.m_id && m_sequence == other.m_sequence; }
    bool operator!=(const GlobalHotkey& other) const { return !(*this == other); }

private:
    QString m_id;
    QKeySequence m_sequence;
};

} // namespace Vorlix::App

Q_DECLARE_METATYPE(Vorlix::App::GlobalHotkey)
