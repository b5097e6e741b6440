#pragma once

#include <QCursor>
#include <QPointer>
#include <QWidget>

namespace Vorlix::Util::QtRAII {

// Gives a cursor back when it goes: the saved cursor to the widget when there is one, otherwise the
// application's override cursor is restored once (its holder pushed one when it made the guard).
class CursorGuard
{
public:
    CursorGuard(QWidget* widget, QCursor const& cursor);
    CursorGuard(CursorGuard const&) = delete;
    CursorGuard& operator=(CursorGuard const&) = delete;
    ~CursorGuard();

private:
    QPointer<QWidget> m_widget;
    bool m_hadWidget;
    QCursor m_cursor;
};

} // namespace Vorlix::Util::QtRAII
