#pragma once

#include <QStyledItemDelegate>

namespace Vorlix::Gui {

// Draws the entries marked as separators (Qt::AccessibleDescriptionRole "separator", as
// QComboBox::insertSeparator marks them, which also makes them unselectable) as a thin line, the others
// as usual.
class SeparatorDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit SeparatorDelegate(QObject* parent = nullptr);
    ~SeparatorDelegate() override;

    static bool isSeparator(QModelIndex const& index);

    void paint(QPainter* painter, QStyleOptionViewItem const& option, QModelIndex const& index) const override;
    QSize sizeHint(QStyleOptionViewItem const& option, QModelIndex const& index) const override;
};

} // namespace Vorlix::Gui
