#pragma once

#include <libTWHotkey/GlobalHotkey.h>

#include <QList>
#include <QMap>
#include <QObject>

#include <memory>

namespace Vorlix::Tarnwell {

class HotkeySettings;

// The capture program's desktop-wide hotkeys. Takes the key texts (portable key-sequence notation) from the hotkey
// settings and follows their changes; while enabled, every hotkey with a key is grabbed on the desktop and its press
// emits HotkeyTriggered on the GUI thread. Works on X11 only; on any other platform it grabs nothing and stays silent.
class GlobalHotkeyManager : public QObject
{
    Q_OBJECT

public:
    explicit GlobalHotkeyManager(std::shared_ptr<HotkeySettings> settings, QObject* parent = nullptr);
    ~GlobalHotkeyManager() override;

    enum Collision {
        AppCollision = 0, // the program uses the key already
        SystemCollision = 1, // another client of the desktop holds it
    };

    // The hotkeys another program holds already, so that pressing them never reaches us; empty when none.
    virtual QList<QKeySequence> CheckCollision() const;
    // The clashes of proposed keys by hotkey id: a key proposed for two ids or held by one of our hotkeys that
    // is not proposed is the program's own; a key another client holds is the system's. Keys without a clash
    // are absent.
    virtual QMap<QKeySequence, Collision> CheckCollision(const QMap<QString, QKeySequence>& proposed) const;
    // Releases every grab until EnableHotkeys; presses in between are not reported.
    virtual void DisableHotkeys();
    virtual void EnableHotkeys();
    bool AreHotkeysEnabled() const;

    // The registered hotkeys, in id order: start/stop, pause/resume, screenshot, overlays.
    QList<App::GlobalHotkey> GetHotkeys() const;

signals:
    void HotkeyTriggered(const Vorlix::App::GlobalHotkey& hotkey);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Tarnwell
