#include "libVQtUi/SeparatorDelegate.h"

#include <QPainter>

namespace Vorlix::Gui {

SeparatorDelegate::SeparatorDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{ }

SeparatorDelegate::~SeparatorDelegate() = default;

bool SeparatorDelegate::isSeparator(QModelIndex const& index)
{
    return index.data(Qt::AccessibleDescriptionRole).toString() == QLatin1String("separator");
}

void SeparatorDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    if (!isSeparator(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    int const y = option.rect.center().y();
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->drawLine(option.rect.left() + 2, y, option.rect.right() - 2, y);
    painter->restore();
}

QSize SeparatorDelegate::sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    if (!isSeparator(index))
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), 5);
}

} // namespace Vorlix::Gui
