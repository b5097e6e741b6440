#include "VSpinBox.h"

#include <QWheelEvent>

VSpinBox::VSpinBox(QWidget* parent)
    : QSpinBox(parent)
{ }

void VSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!m_editableInFocus || hasFocus())
        QSpinBox::wheelEvent(event);
    else
        event->ignore(); // the panel under it scrolls instead
}
