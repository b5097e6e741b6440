#pragma once

#include <QGraphicsObject>

// Base of the editing scene's items that the user moves with the mouse. Reports a finished move
// (itemMoved) and, while movable, scales itself about its middle on Shift + wheel
// (geometryChanged). Its highlight flag is what the item hands to the frame painting.
class MovableItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit MovableItem(QGraphicsItem* parent = nullptr);
    ~MovableItem() override;

    // The item's content in item coordinates (what decorations frame and the scene tools measure).
    Q_INVOKABLE virtual QRectF contentRect() const = 0;

    bool highlight() const { return m_highlight; }

signals:
    void itemMoved();
    void geometryChanged();

public slots:
    void setHighlight(bool highlight);

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void wheelEvent(QGraphicsSceneWheelEvent* event) override;

private:
    bool m_highlight = false;
};
