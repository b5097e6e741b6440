#include "util/Hotkeys/KlipwerkHotkeys.h"

namespace KlipwerkHotkeys {

Vorlix::App::HotkeyTable klipwerkHotkeys()
{
    Vorlix::App::HotkeyTable table;
    table.insert(QStringLiteral("split"), {QKeySequence(Qt::CTRL | Qt::Key_B)});
    // Ctrl+O stays the platform's Open, which adds media.
    table.insert(QStringLiteral("openProject"), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    table.insert(QStringLiteral("nextFrame"), {QKeySequence(Qt::CTRL | Qt::Key_Right)});
    table.insert(QStringLiteral("prevFrame"), {QKeySequence(Qt::CTRL | Qt::Key_Left)});
    table.insert(QStringLiteral("fullscreen"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)});
    table.insert(QStringLiteral("forward"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Right)});
    table.insert(QStringLiteral("backward"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Left)});
    table.insert(QStringLiteral("freeze"), {QKeySequence(Qt::CTRL | Qt::Key_E)});
    table.insert(QStringLiteral("addKeyFrame"), {QKeySequence(Qt::CTRL | Qt::Key_T)});
    return table;
}

} // namespace KlipwerkHotkeys
