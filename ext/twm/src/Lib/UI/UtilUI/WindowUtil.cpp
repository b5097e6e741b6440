#include "UI/UtilUI/WindowUtil.h"

#include <QWidget>

namespace Vorlix::TW::UI::Util {

void ShowRaisedWindow(QWidget* window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

void HideWindow(QWidget* window)
{
    if (window)
        window->hide();
}

} // namespace Vorlix::TW::UI::Util
