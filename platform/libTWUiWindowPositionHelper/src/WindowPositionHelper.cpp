#include "libTWUiWindowPositionHelper/WindowPositionHelper.h"

#include <QCursor>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <QWidget>

namespace Vorlix::TW::UI {

namespace {

QString KeyOf(QWidget const* window)
{
    const QString name = window->objectName();
    return name.isEmpty() ? QString::fromLatin1(window->metaObject()->className()) : name;
}

bool IsOnAScreen(QPoint const& point)
{
    for (QScreen const* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point))
            return true;
    }
    return false;
}

QPoint CentredOnCursorScreen(QWidget const* window)
{
    QScreen const* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return window->pos();
    const QRect available = screen->availableGeometry();
    QRect frame(QPoint(), window->frameGeometry().size());
    frame.moveCenter(available.center());
    // A window larger than the screen keeps its title bar reachable.
    return QPoint(qMax(frame.left(), available.left()), qMax(frame.top(), available.top()));
}

} // namespace

class WindowPositionHelper::Impl
{
public:
    QHash<QString, QPoint> positions;
};

WindowPositionHelper::WindowPositionHelper()
    : d(std::make_unique<Impl>())
{ }

WindowPositionHelper::~WindowPositionHelper() = default;

void WindowPositionHelper::UpdatePosition(QWidget* window, std::function<void(QWidget*, QPoint const&)> const& placed)
{
    if (!window)
        return;
    const auto remembered = d->positions.constFind(KeyOf(window));
    const QPoint position = remembered != d->positions.cend() && IsOnAScreen(*remembered)
        ? *remembered
        : CentredOnCursorScreen(window);
    window->move(position);
    if (placed)
        placed(window, window->pos());
}

void WindowPositionHelper::UpdatePreviousPosition(QWidget* window)
{
    if (window)
        d->positions.insert(KeyOf(window), window->pos());
}

} // namespace Vorlix::TW::UI
