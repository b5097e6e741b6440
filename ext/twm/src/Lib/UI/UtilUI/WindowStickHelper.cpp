#include "UI/UtilUI/WindowStickHelper.h"

#include <QEvent>
#include <QMoveEvent>
#include <QWidget>

namespace Vorlix::Tarnwell::UI::Util {

WindowStickHelper::WindowStickHelper(QWidget* first, QWidget* second)
    : QObject(first ? static_cast<QObject*>(first) : static_cast<QObject*>(second))
    , m_first(first)
    , m_second(second)
{
    // Parented to one window, it dies with it; the other one's end is watched here.
    QWidget* watched = first ? second : nullptr;
    if (watched)
        connect(watched, &QObject::destroyed, this, [this] { delete this; });
    if (!first && !second) {
        deleteLater();
        return;
    }
    if (first)
        first->installEventFilter(this);
    if (second && second != first)
        second->installEventFilter(this);
}

WindowStickHelper::~WindowStickHelper()
{
    if (m_first)
        m_first->removeEventFilter(this);
    if (m_second)
        m_second->removeEventFilter(this);
}

bool WindowStickHelper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Move || m_moving || !m_first || !m_second || m_first == m_second)
        return false;
    QWidget* moved = watched == m_first ? m_first.data() : watched == m_second ? m_second.data() : nullptr;
    if (!moved || !moved->isVisible())
        return false;
    QWidget* partner = moved == m_first ? m_second.data() : m_first.data();
    // A visible partner is placed by its own code; only the one waiting off screen follows.
    if (partner->isVisible())
        return false;
    const auto* move = static_cast<QMoveEvent*>(event);
    const QPoint delta = move->pos() - move->oldPos();
    if (delta.isNull())
        return false;
    m_moving = true;
    partner->move(partner->pos() + delta);
    m_moving = false;
    return false;
}

} // namespace Vorlix::Tarnwell::UI::Util
