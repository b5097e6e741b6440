#include "Timeline/ItemSupport.h"

#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TimelineScene.h"

#include <QGraphicsItem>
#include <QPaintEngine>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace TimelineItems {

namespace {

class EmptyStyle : public TimelineStyle
{
public:
#define KW_EMPTY_GETTER(Type, name, Name)                                                                              \
    Type name() const override { return Type {}; }
    KW_TIMELINE_STYLE_GETTERS_BEFORE_INVITATION(KW_EMPTY_GETTER)
    KW_TIMELINE_STYLE_GETTERS_AFTER_INVITATION(KW_EMPTY_GETTER)
#undef KW_EMPTY_GETTER
    QPixmap invitationPixmap() const override { return {}; }
};

} // namespace

TimelineStyle const& emptyStyle()
{
    static EmptyStyle const style;
    return style;
}

TimelineScene* sceneOf(QGraphicsItem const* item)
{
    return item ? qobject_cast<TimelineScene*>(item->scene()) : nullptr;
}

TimelineStyle const& styleOf(QGraphicsItem const* item)
{
    TimelineScene const* scene = sceneOf(item);
    TimelineStyle const* look = scene ? scene->timelineStyle() : nullptr;
    return look ? *look : emptyStyle();
}

QTransform viewportOf(QGraphicsItem const* item)
{
    TimelineScene const* scene = sceneOf(item);
    return scene && scene->view() ? scene->view()->viewportTransform() : QTransform();
}

QSizeF itemSizeOf(QGraphicsItem const* item, QSizeF const& pixels)
{
    QRectF const mapped = item->deviceTransform(viewportOf(item)).inverted().mapRect(QRectF(QPointF(), pixels));
    return mapped.size();
}

namespace {

bool rasterWithoutAntialiasing(QPainter const* painter)
{
    QPaintEngine const* engine = painter->paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && !painter->testRenderHint(QPainter::Antialiasing)
        && !painter->testRenderHint(QPainter::Qt4CompatiblePainting) && painter->opacity() == 1.0
        && painter->device() && painter->device()->devicePixelRatioF() == 1.0;
}

bool nearOne(double value)
{
    return std::abs(value - 1.0) < 1e-9;
}

} // namespace

bool fillHorizontalLine(QPainter* painter, QLineF const& line, QColor const& colour)
{
    QTransform const t = painter->transform();
    // Where the spans were checked against the stroker: zoomed out to at most one unit a pixel,
    // unscaled vertically, at least two pixels long.
    if (!rasterWithoutAntialiasing(painter) || line.y1() != line.y2() || t.isRotating() || t.m11() <= 0
        || t.m11() > 1 || !nearOne(t.m22()))
        return false;
    QPointF const a = t.map(line.p1());
    QPointF const b = t.map(line.p2());
    double const x1 = std::min(a.x(), b.x());
    double const x2 = std::max(a.x(), b.x());
    if (x2 - x1 < 2)
        return false;
    // Only what the device shows, so that far ends stay in integer range.
    double const left = std::max(std::floor(x1), -1.0);
    double const right = std::min(std::floor(x2), double(painter->device()->width()));
    if (right < left)
        return true;
    QRect const span(int(left), int(std::floor(a.y())), int(right - left) + 1, 1);
    painter->save();
    painter->resetTransform();
    painter->fillRect(span, colour);
    painter->restore();
    return true;
}

bool fillRectOutline(QPainter* painter, QRectF const& rect, QColor const& colour)
{
    QTransform const t = painter->transform();
    if (!rasterWithoutAntialiasing(painter) || t.isRotating() || !nearOne(t.m11()) || !nearOne(t.m22()))
        return false;
    QRectF const d = t.mapRect(rect.normalized());
    // The stroker places corners differently once it clips an edge at the device's border.
    QRectF const device(0, 0, painter->device()->width() - 1.01, painter->device()->height() - 1.01);
    if (d.width() < 1 || d.height() < 2 || !device.contains(d))
        return false;
    int const l = int(std::floor(d.left()));
    int const r = int(std::floor(d.right()));
    int const top = int(std::floor(d.top()));
    int const bottom = int(std::floor(d.bottom()));
    painter->save();
    painter->resetTransform();
    painter->fillRect(QRect(l, top, r - l + 1, 1), colour);
    painter->fillRect(QRect(l, bottom, r - l + 1, 1), colour);
    painter->fillRect(QRect(l, top, 1, bottom - top + 1), colour);
    painter->fillRect(QRect(r, top, 1, bottom - top + 1), colour);
    painter->restore();
    return true;
}

CaptionLayout::CaptionLayout() = default;

CaptionLayout::~CaptionLayout() = default;

namespace {

// Text that drawText lays out as one left-aligned line, whatever the rectangle: no breaks, tabs, length variants
// or trailing spaces (those count in drawText's width).
bool plainLine(QString const& text)
{
    if (text.isEmpty() || text.back().isSpace())
        return false;
    return std::none_of(text.begin(), text.end(), [](QChar c) {
        ushort const u = c.unicode();
        return u < 0x20 || u == 0x9c || u == 0x2028 || u == 0x2029;
    });
}

} // namespace

bool CaptionLayout::prepare(QPainter const* painter, QString const& text)
{
    QFont const& font = painter->font();
    int const dpi = painter->device() ? painter->device()->logicalDpiY() : 0;
    Qt::LayoutDirection const direction = painter->layoutDirection();
    if (m_prepared && text == m_text && font == m_font && dpi == m_dpi && direction == m_direction)
        return m_usable;
    m_text = text;
    m_font = font;
    m_dpi = dpi;
    m_direction = direction;
    m_prepared = true;
    m_usable = plainLine(text);
    m_layout.reset();
    if (!m_usable)
        return false;
    m_layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    m_layout->setTextOption(option);
    m_layout->setCacheEnabled(true);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    if (line.isValid()) {
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        m_height = line.ascent() + line.descent();
        m_width = line.naturalTextWidth();
    }
    // A second line would have made drawText place the first one otherwise.
    bool const single = line.isValid() && !m_layout->createLine().isValid();
    m_layout->endLayout();
    m_usable = single;
    return m_usable;
}

void CaptionLayout::draw(QPainter* painter, QRectF const& rect, QString const& text)
{
    draw(painter, rect, text, false);
}

void CaptionLayout::drawRestored(QPainter* painter, QRectF const& rect, QString const& text)
{
    draw(painter, rect, text, true);
}

void CaptionLayout::draw(QPainter* painter, QRectF const& rect, QString const& text, bool restored)
{
    // Right to left, drawText aligns the text to the right.
    m_drewFromLayout = painter->layoutDirection() != Qt::RightToLeft && prepare(painter, text);
    if (!m_drewFromLayout) {
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    double const top = (rect.height() - m_height) / 2;
    QRectF const bounds(rect.x(), rect.y() + top, m_width, m_height);
    // drawText clips only text that overflows its rectangle.
    bool const clip = !rect.contains(bounds);
    bool const save = clip && !restored;
    if (save)
        painter->save();
    if (clip)
        painter->setClipRect(rect, Qt::IntersectClip);
    m_layout->lineAt(0).draw(painter, QPointF(rect.x(), rect.y() + top));
    if (save)
        painter->restore();
}

void paintInPixels(QPainter* painter)
{
    QPointF const origin = painter->transform().map(QPointF());
    painter->setTransform(QTransform::fromTranslate(origin.x(), origin.y()));
}

} // namespace TimelineItems
