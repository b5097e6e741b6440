#pragma once

#include <QColor>
#include <QGraphicsObject>
#include <QString>

#include <memory>

// An overlay item's SVG picture as a graphics item, animated through the document's own animations at
// a time given from outside (never by a clock of its own), and the colours it paints with. Painted
// fills and outlines are recoloured; "none" stays none, so an item without an outline does not gain
// one. Text that is not SVG comes back unchanged and draws nothing.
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

    // Forgets the drawn document, so that the next drawing shows the current colours.
    void invalidate();

    // The document's view box in item units; empty for text that is not SVG.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

public slots:
    // Shows the document at the given item time in milliseconds.
    void setCurrentTime(int time);

private:
    class Impl;
    std::unique_ptr<Impl> d;
};
