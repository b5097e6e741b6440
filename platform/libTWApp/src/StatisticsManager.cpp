#include "libTWApp/StatisticsManager.h"

#include <QEvent>

#include <algorithm>

namespace Vorlix::Tarnwell::Tracking {

StatisticsManager::StatisticsManager(QObject* parent)
    : QObject(parent)
{ }

StatisticsManager::~StatisticsManager()
{
    for (QPointer<QWidget> const& widget : m_widgets) {
        if (widget)
            widget->removeEventFilter(this);
    }
}

void StatisticsManager::RegisterWidget(QWidget* widget)
{
    if (!widget)
        return;
    m_widgets.erase(
        std::remove_if(m_widgets.begin(), m_widgets.end(), [](QPointer<QWidget> const& known) { return !known; }),
        m_widgets.end());
    if (std::any_of(
            m_widgets.begin(), m_widgets.end(), [widget](QPointer<QWidget> const& known) { return known == widget; }))
        return;
    m_widgets.emplace_back(widget);
    widget->installEventFilter(this);
}

std::vector<QWidget*> StatisticsManager::GetWidgets() const
{
    std::vector<QWidget*> alive;
    for (QPointer<QWidget> const& widget : m_widgets) {
        if (widget)
            alive.push_back(widget.data());
    }
    return alive;
}

int StatisticsManager::GetShowCount(QString const& objectName) const
{
    return m_showCounts.value(objectName, 0);
}

bool StatisticsManager::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && !event->spontaneous())
        ++m_showCounts[watched->objectName()];
    return QObject::eventFilter(watched, event);
}

} // namespace Vorlix::Tarnwell::Tracking
