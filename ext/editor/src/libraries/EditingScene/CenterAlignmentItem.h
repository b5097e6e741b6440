#pragma once

#include <QGraphicsItem>

// A graphics item without content of its own that keeps its one child centred on its origin.
class CenterAlignmentItem : public QGraphicsItem
{
public:
    // Takes `child` as its own child item.
    CenterAlignmentItem(QGraphicsItem* child, QGraphicsItem* parent = nullptr);
    ~CenterAlignmentItem() override;

    // Centres the child again, after its size changed.
    void align();

    QGraphicsItem* child() const { return m_child; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QGraphicsItem* m_child;
};
