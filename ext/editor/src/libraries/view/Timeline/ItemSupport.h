#pragma once

#include "Timeline/TimelineStyle.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <memory>

class QGraphicsItem;
class QPainter;
class QTextLayout;
class TimelineScene;

// What the timeline's items reach through their scene: the scene, the view's look and the view's
// viewport transform. Outside a timeline scene with a view, an empty look and no transform.
namespace TimelineItems {

TimelineScene* sceneOf(QGraphicsItem const* item);
TimelineStyle const& styleOf(QGraphicsItem const* item);
QTransform viewportOf(QGraphicsItem const* item);
// A size in device pixels in the item's own units.
QSizeF itemSizeOf(QGraphicsItem const* item, QSizeF const& pixels);
TimelineStyle const& emptyStyle();
// Whether two rectangles are the same to the last bit: QRectF's own comparison is fuzzy, and a kept
// result made for one rectangle must not stand for a nearby one.
inline bool sameRect(QRectF const& a, QRectF const& b)
{
    return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}
// Keeps the painter's origin and drops its scaling: what follows is drawn in device pixels, as an
// item that ignores the view's transformations would be.
void paintInPixels(QPainter* painter);

// The raster engine strokes thin lines pixel by pixel; these give the same pixels as spans, where
// they can be sure to. A false return draws nothing: the caller strokes as before.
// A horizontal line in item units, stroked with a solid pen of width 1.
bool fillHorizontalLine(QPainter* painter, QLineF const& line, QColor const& colour);
// A rectangle's outline, stroked with a solid cosmetic pen.
bool fillRectOutline(QPainter* painter, QRectF const& rect, QColor const& colour);

// One line of text drawn as QPainter::drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text) draws it, with the
// shaping kept between paints: shaping is most of what painting a clip's caption costs, and a ripple repaints every
// visible clip. Laid out anew when the text or the painter's font changes; text that drawText would break into
// lines or expand, and text drawn right to left, is handed to drawText itself.
class CaptionLayout
{
public:
    CaptionLayout();
    ~CaptionLayout();
    CaptionLayout(CaptionLayout const&) = delete;
    CaptionLayout& operator=(CaptionLayout const&) = delete;

    void draw(QPainter* painter, QRectF const& rect, QString const& text);
    // The same, for a caller that restores the painter's state right after: the clip of an overflowing caption is
    // left set rather than saved and restored once more, a ripple repaints every caption in view.
    void drawRestored(QPainter* painter, QRectF const& rect, QString const& text);
    // Whether the last draw came from the kept layout rather than from drawText.
    bool drewFromLayout() const { return m_drewFromLayout; }

private:
    bool prepare(QPainter const* painter, QString const& text);
    void draw(QPainter* painter, QRectF const& rect, QString const& text, bool restored);

    std::unique_ptr<QTextLayout> m_layout;
    QString m_text;
    QFont m_font;
    int m_dpi = 0;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_prepared = false;
    bool m_usable = false;
    bool m_drewFromLayout = false;
    double m_width = 0;
    double m_height = 0;
};

// The item units of one device pixel, for a small item that keeps its pixel size at every zoom
// without ignoring the view's transformations (the scene handles many of those slowly). Its
// holder gives the units on every zoom step.
class PixelUnits
{
public:
    QSizeF units() const { return m_units; }
    void set(QSizeF const& units) { m_units = units; }
    QRectF rectOf(QSizeF const& pixels) const { return rectOf(QRectF(QPointF(), pixels)); }
    QRectF rectOf(QRectF const& pixels) const
    {
        return QRectF(pixels.x() * m_units.width(), pixels.y() * m_units.height(), pixels.width() * m_units.width(),
            pixels.height() * m_units.height());
    }

private:
    QSizeF m_units {1, 1};
};

} // namespace TimelineItems
