#include "libVQtUtil/CursorGuard.h"

#include <QApplication>

namespace Vorlix::Util::QtRAII {

CursorGuard::CursorGuard(QWidget* widget, QCursor const& cursor)
    : m_widget(widget)
    , m_hadWidget(widget != nullptr)
    , m_cursor(cursor)
{ }

CursorGuard::~CursorGuard()
{
    if (m_widget)
        m_widget->setCursor(m_cursor);
    else if (!m_hadWidget)
        QApplication::restoreOverrideCursor();
}

} // namespace Vorlix::Util::QtRAII
