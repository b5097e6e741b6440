#pragma once

#include "StickyListArea.h"

#include <vector>

// Items laid end to end without gaps from the origin, like a tape.
class StickyMagneticLine : public StickyListArea
{
    Q_OBJECT

public:
    explicit StickyMagneticLine(QObject* parent = nullptr);

    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item) override;
    StickyPoint findStickyPoint(const QPointF& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void insertItems(const StickyPoint& point, QGraphicsItem* item, const QList<QGraphicsItem*>& items) override;
    void alignItems(QGraphicsItem* item, QList<QGraphicsItem*>& items) const override;
    double width() const override;

    // The length the item takes on the line; the width of its bounding rectangle by default.
    virtual double itemDuration(QGraphicsItem* item) const;

    // Puts the listed members in the listed order into the places they hold among the items; what is not
    // listed keeps its place, what is not a member is ignored. The next layout shows the new order.
    void arrange(const QList<QGraphicsItem*>& order);

protected:
    void insertItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void moveItemInternal(const StickyPoint& point, QGraphicsItem* item) override;
    void removeItemInternal(QGraphicsItem* item) override;
    void updateLayoutInner(QGraphicsItem* item) override;
    void geometryHoldChanged() override;
    // Puts a member where the layout wants it.
    virtual void placeItem(QGraphicsItem* item, const QPointF& at);

private:
    void forgetWidth()
    {
        m_widthKnown = false;
        m_edgesKnown = false;
    }
    // The distinct edges between the items, ascending.
    const std::vector<double>& edges();

    // The width summed once while the geometry is held, with the origin it was summed from.
    mutable bool m_widthKnown = false;
    mutable double m_knownWidth = 0.0;
    mutable double m_knownOriginX = 0.0;
    // The edges, kept the same way: every slave of a line laid out under a hold asks where it would hang.
    std::vector<double> m_edges;
    bool m_edgesKnown = false;
    double m_edgesOriginX = 0.0;
};
