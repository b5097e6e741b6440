#pragma once

#include <QStyledItemDelegate>

class CollectionStyle;

// Data roles of the rows of a catalogue page's category list.
namespace CategoryRole {
enum : int {
    Id = Qt::UserRole + 1, // category id (QString); category rows only
    New = Qt::UserRole + 2, // bool: the category is new
    Favorites = Qt::UserRole + 3, // bool true on the "Favorites" row
    All = Qt::UserRole + 4, // bool true on the "All" row
    Default = Qt::UserRole + 5, // bool: the category is the default one
};
}

// Paints a category row and, for a new category, its badge right after the text.
class CategoryItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    CategoryItemDelegate(QObject* parent, CollectionStyle const* style);

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;

    // Where the badge of a new category goes in a row (empty when there is no room for it).
    static QRect badgeRect(QRect const& row, int textWidth, CollectionStyle const& style);

private:
    CollectionStyle const* m_style;
};
