#include "VStackedWidget.h"

VStackedWidget::VStackedWidget(QWidget* parent)
    : VPageStack(parent)
{
    connect(this, &QStackedWidget::currentChanged, this, &VStackedWidget::fitToContent);
}

void VStackedWidget::setAutoFit(bool on)
{
    m_autoFit = on;
    if (on)
        updateGeometry();
}

void VStackedWidget::fitToContent()
{
    if (m_autoFit)
        updateGeometry();
}

void VStackedWidget::showEvent(QShowEvent* event)
{
    if (m_autoFit)
        updateGeometry();
    QStackedWidget::showEvent(event);
}

QSize VStackedWidget::sizeHint() const
{
    if (m_autoFit && currentWidget())
        return currentWidget()->minimumSizeHint();
    return QFrame::sizeHint();
}

QSize VStackedWidget::minimumSizeHint() const
{
    if (m_autoFit && currentWidget())
        return currentWidget()->minimumSizeHint();
    return QWidget::minimumSizeHint();
}
