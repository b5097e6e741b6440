#pragma once

#include <QObject>
#include <QSet>
#include <QVector>

class QWidget;

namespace Vorlix::Util {

// Widgets that show their hover state together: while the mouse is over any of them, every member
// carries the dynamic property "hovered" = true (false otherwise) and is re-polished, so style-sheet
// rules on [hovered="true"] highlight the whole group.
class HoverGroup : public QObject
{
    Q_OBJECT
public:
    explicit HoverGroup(QObject* parent = nullptr);
    ~HoverGroup() override;

    void addItem(QWidget* widget);
    bool isHovered() const { return !m_underMouse.isEmpty(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(QWidget* widget, bool over);
    void apply(QWidget* widget);
    void removeItem(QObject* widget);

    QVector<QWidget*> m_items;
    QSet<QObject*> m_underMouse;
};

} // namespace Vorlix::Util
