#include "ExpandClickFilter.h"

#include <QAbstractButton>
#include <QEvent>

ExpandClickFilter::ExpandClickFilter(QAbstractButton* button, QObject* target)
    : QObject(target)
    , m_button(button)
    , m_target(target)
{
    if (target)
        target->installEventFilter(this);
}

bool ExpandClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target && event->type() == QEvent::MouseButtonPress && m_button)
        m_button->click();
    return QObject::eventFilter(watched, event);
}
