#pragma once

#include <QGraphicsEffect>
#include <QRectF>

// Paints only the part of the item inside a rectangle of the item's own coordinates. The rectangle is
// the animatable property "clipRect"; an empty one hides the item.
class GraphicsEffectClip : public QGraphicsEffect
{
    Q_OBJECT
    Q_PROPERTY(QRectF clipRect READ clipRect WRITE setClipRect)

public:
    explicit GraphicsEffectClip(QRectF const& clipRect, QObject* parent = nullptr);
    ~GraphicsEffectClip() override;

    QRectF clipRect() const;
    void setClipRect(QRectF const& rect);

protected:
    void draw(QPainter* painter) override;

private:
    QRectF m_clipRect;
};
