#include "libVQtUi/LineWidthComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace Vorlix::Gui {

namespace {

// Draws a horizontal line of `width` pixels across `rect`, centred, or the text for width 0.
void drawWidth(QPainter* painter, QRect const& rect, int width, QString const& text, QColor const& color)
{
    if (width <= 0) {
        if (!text.isEmpty()) {
            painter->setPen(color);
            painter->drawText(rect, Qt::AlignCenter, text);
        }
        return;
    }
    int const margin = qMin(6, rect.width() / 6);
    QRect line(rect.left() + margin, rect.center().y() - (width - 1) / 2, rect.width() - 2 * margin, width);
    painter->fillRect(line.intersected(rect), color);
}

class LineWidthDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override
    {
        QStyleOptionViewItem background(option);
        initStyleOption(&background, index);
        background.text.clear();
        background.icon = QIcon();
        QStyle* style = background.widget ? background.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &background, painter, background.widget);
        bool const selected = option.state & QStyle::State_Selected;
        QColor const color = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        painter->save();
        drawWidth(
            painter, option.rect, index.data(Qt::UserRole).toInt(), index.data(Qt::DisplayRole).toString(), color);
        painter->restore();
    }

    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override
    {
        QSize hint = QStyledItemDelegate::sizeHint(option, index);
        hint.setHeight(qMax(hint.height(), index.data(Qt::UserRole).toInt() + 8));
        hint.setWidth(qMax(hint.width(), 40));
        return hint;
    }
};

} // namespace

LineWidthComboBox::LineWidthComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setItemDelegate(new LineWidthDelegate(this));
    setMinimumWidth(50);
}

LineWidthComboBox::~LineWidthComboBox() = default;

void LineWidthComboBox::addWidth(int width, QString const& text)
{
    addItem(text, width);
}

int LineWidthComboBox::currentWidth() const
{
    return currentIndex() < 0 ? 0 : currentData(Qt::UserRole).toInt();
}

bool LineWidthComboBox::setCurrentWidth(int width)
{
    int const index = findData(width, Qt::UserRole);
    if (index < 0)
        return false;
    setCurrentIndex(index);
    return true;
}

void LineWidthComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    if (currentIndex() < 0)
        return;
    QRect const field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    QColor const color = palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    drawWidth(&painter, field, currentWidth(), currentText(), color);
}

} // namespace Vorlix::Gui
