#include "gfxbase/GraphicsViewportMouseGuard.h"

#include <QApplication>
#include <QWidget>

GraphicsViewportMouseGuard::GraphicsViewportMouseGuard(QObject* parent)
    : QObject(parent)
{ }

GraphicsViewportMouseGuard::~GraphicsViewportMouseGuard()
{
    releaseCursor();
}

bool GraphicsViewportMouseGuard::eventFilter(QObject*, QEvent*)
{
    return false;
}

void GraphicsViewportMouseGuard::holdCursor(QWidget* widget)
{
    releaseCursor();
    m_holding = true;
    m_override = widget == nullptr;
    m_widget = widget;
    if (widget)
        m_cursor = widget->cursor();
}

void GraphicsViewportMouseGuard::releaseCursor()
{
    if (!m_holding)
        return;
    m_holding = false;
    if (m_override)
        QApplication::restoreOverrideCursor();
    else if (m_widget)
        m_widget->setCursor(m_cursor);
    m_widget = nullptr;
}
