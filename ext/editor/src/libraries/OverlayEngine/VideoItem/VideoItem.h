#pragma once

#include <QGraphicsObject>
#include <QPixmap>
#include <QPointer>
#include <QSizeF>

class StylingObject;

// The current frame of a video sticker. It decodes nothing: whoever plays the sticker puts the frame
// for the current time into it.
class VideoItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit VideoItem(QSizeF const& sceneSize, QGraphicsItem* parent = nullptr);
    ~VideoItem() override;

    // The size given at construction; the bounds while no frame is set.
    QSizeF sceneSize() const { return m_sceneSize; }

    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(QPixmap const& pixmap);

    // Not owned; the pointer is guarded. Without one no hover frame is drawn.
    void setStylingObject(StylingObject* styling);

    // The frame's size in item units, grown by half a pixel on every side while the item is selectable.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Scales the item's transformation so that its bounds take the given size; the factor comes on
    // top of the current transformation.
    void setSize(QSizeF const& size);
    void setHighlight(bool highlight);

signals:
    void geometryChanged();
    // A drag with the left button moved the item.
    void itemMoved();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointer<StylingObject> m_styling;
    bool m_highlight = false;
    QPixmap m_pixmap;
    QSizeF m_sceneSize;
};
