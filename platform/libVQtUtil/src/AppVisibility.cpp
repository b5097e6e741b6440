#include "libVQtUtil/AppVisibility.h"

#include <QApplication>
#include <QWidget>

namespace Vorlix::Util {

void hideOtherApplications()
{ }

void hide()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->isWindow() && widget->isVisible())
            widget->hide();
    }
}

} // namespace Vorlix::Util
