#pragma once

#include "MovableItem.h"

#include <QPixmap>
#include <QPointer>

class StylingObject;

// A picture on the editing scene, drawn with its own opacity, optionally framed, and optionally
// shaded where another item lies over it (or everywhere else).
class PixmapItem : public MovableItem
{
    Q_OBJECT
public:
    // ShadeInside tints the part of the picture under the shading item, ShadeOutside the rest.
    enum ShadingMode : int { ShadeInside = 0, ShadeOutside = 1 };
    Q_ENUM(ShadingMode)

    explicit PixmapItem(QPixmap const& pixmap, QGraphicsItem* parent = nullptr);
    ~PixmapItem() override;

    QPixmap pixmap() const { return m_pixmap; }
    void setPixmap(QPixmap const& pixmap);

    // Percent, 100 opaque; the frame and the shading keep their full strength.
    int pixmapOpacity() const { return m_opacity; }
    void setPixmapOpacity(int percent);

    bool boundsVisible() const { return m_boundsVisible; }
    void setBoundsVisible(bool visible);

    // The item is not owned; the pointer is guarded. Null switches the shading off.
    void setShading(QGraphicsObject* item, PixmapItem::ShadingMode mode);
    QGraphicsObject* shadingItem() const;
    ShadingMode shadingMode() const { return m_shadingMode; }

    // Not owned; the pointer is guarded.
    void setStylingObject(StylingObject* styling);
    StylingObject* stylingObject() const;

    QRectF contentRect() const override;
    // The picture grown by half a pixel on every side while the item is selectable.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Scales the item's transformation so that its bounds take the given size.
    void setSize(QSizeF const& size);

private:
    QPointer<StylingObject> m_styling;
    QPixmap m_pixmap;
    int m_opacity = 100;
    bool m_boundsVisible = true;
    QPointer<QGraphicsObject> m_shadingItem;
    ShadingMode m_shadingMode = ShadeInside;
};
