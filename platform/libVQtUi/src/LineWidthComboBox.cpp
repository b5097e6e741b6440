#include "libVQtUi/LineWidthComboBox.h"

namespace Vorlix::Gui {

LineWidthComboBox::LineWidthComboBox(QWidget* parent) : QComboBox(parent) {}

LineWidthComboBox::~LineWidthComboBox() = default;

void LineWidthComboBox::addWidth(int width, QString const& text)
{
    addItem(text.isEmpty() ? QString::number(width) : text, width);
}

int LineWidthComboBox::currentWidth() const
{
    return currentIndex() < 0 ? 0 : currentData().toInt();
}

bool LineWidthComboBox::setCurrentWidth(int width)
{
    int const index = findData(width);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void LineWidthComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
}

} // namespace Vorlix::Gui
