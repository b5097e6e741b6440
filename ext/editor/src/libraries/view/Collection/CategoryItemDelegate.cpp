#include "Collection/CategoryItemDelegate.h"

#include "Collection/CollectionStyle.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

CategoryItemDelegate::CategoryItemDelegate(QObject* parent, CollectionStyle const* style)
    : QStyledItemDelegate(parent)
    , m_style(style)
{ }

QRect CategoryItemDelegate::badgeRect(QRect const& row, int textWidth, CollectionStyle const& style)
{
    int const width = std::min(style.newCategoryWidth(), row.width() - textWidth - 10);
    if (width < 0)
        return {};
    int const height = style.newCategoryHeight();
    return QRect(row.left() + textWidth + 10, row.top() + (row.height() + 1 - height) / 2, width, height);
}

void CategoryItemDelegate::paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_style || !index.data(CategoryRole::New).toBool())
        return;
    // The badge assumes the text starts at the row's left edge.
    int const textWidth = QFontMetrics(option.font).horizontalAdvance(index.data(Qt::DisplayRole).toString());
    QRect const rect = badgeRect(option.rect, textWidth, *m_style);
    if (rect.isNull())
        return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(rect, m_style->newCategoryPixmap());
    painter->restore();
}
