#include "ToolPanel.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>

ToolPanel::ToolPanel(QWidget* parent)
    : QWidget(parent)
    , m_activityAction(new QAction(this))
{
    m_activityAction->setCheckable(true);
    connect(this, &ToolPanel::completed, m_activityAction, [this] { m_activityAction->setChecked(false); });
}

ToolPanel::~ToolPanel() = default;

void ToolPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        emit enabledChanged(isEnabled());
}

void ToolPanel::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
