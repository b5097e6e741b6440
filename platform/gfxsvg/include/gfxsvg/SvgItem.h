#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>

class StylingObject;

// An overlay item's SVG picture as a graphics item, animated through the document's own animations at
// a time given from outside (never by a clock of its own), and the colours it paints with. Painted
// fills and outlines are recoloured; "none" stays none, so an item without an outline does not gain
// one. Text that is not SVG comes back unchanged and draws nothing. Everything set on the item is
// written into its document, so toSvgText() gives back the item as it is now.
//
// Adjustable points are the elements with the ids "adjust-1", "adjust-2", ... (numbered without gaps
// from 1); a point is the centre of its element, and moving the point moves the element.
//
// The recolouring alone needs no GUI application: the renderer is made the first time the item is
// measured or drawn.
class SvgItem : public QGraphicsObject
{
    Q_OBJECT
public:
    explicit SvgItem(QString const& svgText, QGraphicsItem* parent = nullptr);
    ~SvgItem() override;
    SvgItem(SvgItem const&) = delete;
    SvgItem& operator=(SvgItem const&) = delete;

    // Every painted fill; the document element's when nothing sets one.
    void setFillColor(QColor const& color);
    // Every painted outline.
    void setOutlineColor(QColor const& color);

    // The first painted fill or outline in document order, opaque; the opacities (0 to 255) are that
    // element's. Without a painted fill: the document element's fill, black by default; without a
    // painted outline: black, opacity 255, width 0.
    QColor fillColor() const;
    QColor outlineColor() const;
    int fillOpacity() const;
    int outlineOpacity() const;
    // In document units, rounded.
    int outlineWidth() const;
    // On every painted fill or outline; values are kept within 0 to 255.
    void setFillOpacity(int opacity);
    void setOutlineOpacity(int opacity);
    // On every painted outline; 0 draws none, a larger width brings it back. Negative counts as 0.
    void setOutlineWidth(int width);

    QString toSvgText() const;

    // The length of the item's life in milliseconds; the shown time never passes it (0: no bound).
    void setDuration(int duration);
    int duration() const;
    // Document time runs this many times faster than the item's time; values that are not positive
    // and finite count as 1.
    void setAnimationSpeed(double speed);
    double animationSpeed() const;
    int currentTime() const;
    // The document's own animation length in milliseconds, 0 for a still picture.
    int documentDuration() const;
    // The document time in milliseconds at which the picture shows whole: the document element's
    // "data-full-view" clock value ("1.5s", "800ms") when it has one, else the end of its animations.
    int documentFullViewTime() const;

    int adjustablePointCount() const;
    // Where point `index` may go: the item's bounds (empty for an index that is not a point).
    QRectF adjustablePointBounds(int index) const;
    // Item coordinates; the origin for an index that is not a point.
    QPointF adjustablePoint(int index) const;
    // Moves the point's element so that its centre comes to `position` (item coordinates).
    void setAdjustablePoint(int index, QPointF const& position);

    // Not owned; the pointer is guarded. Draws the hover frame; without one none is drawn.
    void setStylingObject(StylingObject* styling);
    StylingObject* stylingObject() const;

    // Forgets the drawn document, so that the next drawing shows the current colours.
    void invalidate();

    // The document's view box in item units; empty for text that is not SVG.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Shows the document at the given item time in milliseconds.
    void setCurrentTime(int time);

signals:
    // A drag with the left button moved the item.
    void itemMoved();

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
