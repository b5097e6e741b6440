#pragma once

#include <QGraphicsObject>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QPolygonF>
#include <QTransform>

class AbstractTool;
class StylingObject;

// A frame drawn over a group of scene items, carrying handle tools that edit the items directly.
//
// The frame: for one item, the item's content rectangle (the result of an invokable "contentRect()"
// returning QRectF when the item is a QGraphicsObject that offers one, else its boundingRect()) in the
// item's own coordinates, so it turns and scales with the item; for several items, the scene rectangle
// around all their content rectangles. The decoration follows the items when they move or change.
//
// The decoration takes no mouse buttons itself: a drag inside the frame reaches the items below, which
// move themselves when they are movable. Only its handles take the mouse; they keep their on-screen size
// whatever the view's scale. Decorated items that are its siblings are stacked under it (among equal z
// values), so that the handles lie over them. Every finished handle drag that changed the items emits
// contentEdited() once.
//
// Plain QGraphicsItems (not QGraphicsObjects) must outlive their decoration or be dropped with
// setItems/clear before they are deleted; QGraphicsObjects are dropped by themselves when they go.
class GroupDecoration : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit GroupDecoration(QGraphicsItem* parent = nullptr);
    ~GroupDecoration() override;

    void setItems(QList<QGraphicsItem*> const& items);
    QList<QGraphicsItem*> items() const;

    // The tools are shown in the order of the list: a later tool's handles lie over an earlier one's.
    // Tools left out of a new list are hidden but not deleted (their Qt parent owns them).
    void setTools(QList<AbstractTool*> const& tools);
    QList<AbstractTool*> tools() const;

    // Pens, brushes and handle size; null draws a default look. The pointer is guarded.
    void setStylingObject(StylingObject* style);
    StylingObject* stylingObject() const;

    // Whether the frame itself is drawn (the handles are drawn either way).
    void setBoundsVisible(bool visible);
    bool boundsVisible() const;

    // Drops the items and the tools: no handle is left on the decoration.
    void clear();

    // The frame rectangle in frame coordinates and the mapping of those to scene coordinates.
    QRectF frameRect() const;
    QTransform frameToScene() const;
    // The frame's four corners in scene coordinates (top left, top right, bottom right, bottom left).
    QPolygonF sceneFrame() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Reads the frame again from the items and places the handles.
    void updateGeometry();

signals:
    // The user changed the decorated items through a tool (once per finished drag).
    void contentEdited();

protected:
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;

private:
    friend class AbstractTool;
    void itemDestroyed(QObject* object);
    void scheduleUpdate();
    void stackOverItems();

    QList<QGraphicsItem*> m_items;
    QHash<QObject*, QGraphicsItem*> m_objects; // the items that are objects, to notice their deletion
    QList<QMetaObject::Connection> m_itemConnections;
    QList<QPointer<AbstractTool>> m_tools;
    QPointer<StylingObject> m_style;
    bool m_boundsVisible = true;
    QRectF m_frameRect;
    QTransform m_frameToScene;
    QRectF m_bounds;
    bool m_updateQueued = false;
    bool m_clearing = false;
    QMetaObject::Connection m_sceneConnection;
};
