#include "Timeline/ClipIndicators.h"

#include "Timeline/ClipItemKinds.h"
#include "Timeline/ItemSupport.h"
#include "Tools/ClipAdjustmentsEditor.h"

#include "Effect/Object.h"
#include "Timeline/Clip.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>

TimelineScene::TransitionItem::TransitionItem(QPixmap const& icon, ClipItem* holder)
    : m_icon(icon)
    , m_holder(holder)
{
    setFlag(ItemIsSelectable);
    setAcceptHoverEvents(true);
}

TimelineScene::TransitionItem::~TransitionItem()
{
    // A scene that goes may delete the marker before its clip item.
    if (auto* video = dynamic_cast<VideoClipItem*>(m_holder))
        video->forgetTransition(this);
}

void TimelineScene::TransitionItem::setRect(QRectF const& rect)
{
    // Every zoom step lays every marker out again.
    if (rect == m_rect)
        return;
    prepareGeometryChange();
    m_rect = rect;
    update();
}

void TimelineScene::TransitionItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    TimelineStyle const& look = TimelineItems::styleOf(this);
    QTransform const viewport = TimelineItems::viewportOf(this);
    painter->save();
    painter->setTransform(viewport.inverted(), true);
    QRectF const d = viewport.mapRect(m_rect);
    QColor left = look.leftSideTransitionAreaColor();
    QColor right = look.rightSideTransitionAreaColor();
    if (option && (option->state & QStyle::State_MouseOver))
        std::swap(left, right);
    painter->fillRect(d, left);
    painter->fillRect(QRectF(d.left() + d.width() / 2, d.top(), d.width() - d.width() / 2, d.height()), right);

    bool const selected = option && (option->state & QStyle::State_Selected);
    painter->setPen(QPen(selected ? look.clipBorderColor() : look.transitionRectStrokeColor(), 1.0, Qt::DotLine,
        Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(d.left(), d.top(), d.width(), d.height() - 1));

    double const s = look.iconScaleFactor();
    double const w = std::min(double(std::lround(m_icon.width() * s)), d.width());
    double const h = double(std::lround(m_icon.height() * s));
    // A marker narrower than its icon shows the icon's left part.
    if (std::abs(s) > 0.00001 && w >= 0 && h >= 0) {
        QRectF const target(d.center().x() - w / 2, d.center().y() - h / 2, w, h);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawPixmap(target, m_icon, QRectF(0, 0, w / s, h / s));
    }
    painter->restore();
}

void TimelineScene::TransitionItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    if (TimelineScene* owner = TimelineItems::sceneOf(this))
        owner->requestShowTransitionInspector(m_holder ? m_holder->clip() : nullptr);
    QGraphicsItem::mouseDoubleClickEvent(event);
}

TimelineScene::LinkItem::LinkItem(QGraphicsItem* linked)
    : m_linked(linked)
{
    // Not by ignoring the view's transformations: the scene maps each such item anew on every walk, and a
    // timeline has hundreds of bars.
    setZValue(-5);
}

void TimelineScene::LinkItem::setPixelUnits(QSizeF const& units)
{
    if (units == m_units.units())
        return;
    prepareGeometryChange();
    m_units.set(units);
}

void TimelineScene::LinkItem::updateLink(QGraphicsItem* master)
{
    if (!master || !m_linked)
        return;
    QRectF const a = m_linked->sceneBoundingRect();
    QRectF const b = master->sceneBoundingRect();
    // The scene follows a ripple its own layout already showed: each bar is asked again where it stands.
    if (m_linkedRect && TimelineItems::sameRect(a, *m_linkedRect) && TimelineItems::sameRect(b, m_masterRect)
        && pos().x() == m_corner.x() && pos().y() == m_corner.y())
        return;
    m_linkedRect = a;
    m_masterRect = b;
    QLineF segment;
    // The bar leaves the linked clip on the side that faces its master.
    if (std::abs(a.top() - b.top()) < std::abs(a.top() - b.bottom()))
        segment = QLineF(a.left(), a.bottom(), a.left(), b.top());
    else
        segment = QLineF(a.left(), a.top(), a.left(), b.bottom());
    QRectF const box = QRectF(segment.p1(), segment.p2()).normalized();
    // The bounds follow the bar's length; a bar that only moves, as in a ripple, is carried by setPos alone.
    double const length = segment.length();
    if (length != m_length)
        prepareGeometryChange();
    setPos(box.topLeft());
    m_corner = pos();
    m_line = segment;
    m_length = length;
}

QRectF TimelineScene::LinkItem::pixelRect() const
{
    TimelineStyle const& look = TimelineItems::styleOf(this);
    double const h = look.paintedRectHorIndent();
    double const v = look.paintedRectVertIndent();
    return QRectF(h + 1, -v, 2, 2 * v + m_length);
}

QRectF TimelineScene::LinkItem::boundingRect() const
{
    return m_units.rectOf(pixelRect());
}

void TimelineScene::LinkItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (auto* clip = dynamic_cast<ClipItem*>(m_linked))
        m_color = clip->linkColor();
    // Only the transform changes: hundreds of bars are painted on each ripple.
    QTransform const scene = painter->transform();
    TimelineItems::paintInPixels(painter);
    painter->fillRect(pixelRect(), m_color);
    painter->setTransform(scene);
}

TimelineScene::AdjustmentsIndicator::AdjustmentsIndicator(Timeline::Clip const* clip, QGraphicsItem* parent)
    : PubSub::Agent("TimelineScene::AdjustmentsIndicator")
    , QGraphicsItem(parent)
{
    setAcceptHoverEvents(true);
    if (clip)
        clipObserve(clip);
    updateState();
}

TimelineScene::AdjustmentsIndicator::~AdjustmentsIndicator() = default;

Timeline::Clip const* TimelineScene::AdjustmentsIndicator::observedClip() const
{
    auto const& known = knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

bool TimelineScene::AdjustmentsIndicator::updateState()
{
    QStringList const list = ClipAdjustmentsEditor::adjustments(observedClip());
    bool const shown = !list.isEmpty();
    // Every layout of the clip asks again: nothing changes unless the adjustments do.
    if (shown == isVisible() && list == m_shownAdjustments)
        return false;
    bool const appears = shown != isVisible();
    prepareGeometryChange();
    setVisible(shown);
    m_shownAdjustments = list;
    setToolTip(QFontMetrics(QFont()).elidedText(list.join(QStringLiteral(", ")), Qt::ElideRight, 400));
    return appears;
}

void TimelineScene::AdjustmentsIndicator::retranslate()
{
    QString const list = ClipAdjustmentsEditor::adjustments(observedClip()).join(QStringLiteral(", "));
    setToolTip(QFontMetrics(QFont()).elidedText(list, Qt::ElideRight, 400));
}

void TimelineScene::AdjustmentsIndicator::setMaxWidth(int width)
{
    if (width == m_maxWidth)
        return;
    prepareGeometryChange();
    m_maxWidth = width;
}

void TimelineScene::AdjustmentsIndicator::setPixelUnits(QSizeF const& units)
{
    if (units == m_units.units())
        return;
    prepareGeometryChange();
    m_units.set(units);
}

void TimelineScene::AdjustmentsIndicator::clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before)
{
    if (clip && before && clip->effects == before->effects)
        return;
    // A badge that appears is laid out by its clip, which skips hidden ones.
    if (updateState() && isVisible()) {
        if (auto* holder = dynamic_cast<ClipItem*>(parentItem()))
            holder->updateContent();
    }
}

QSizeF TimelineScene::AdjustmentsIndicator::pixelSize() const
{
    TimelineStyle const& look = TimelineItems::styleOf(this);
    QPixmap const shown = m_pixmap.isNull() ? look.effectsPixmapNormal() : m_pixmap;
    double const s = look.iconScaleFactor();
    double const w = double(std::lround(shown.width() * s));
    double const h = double(std::lround(shown.height() * s));
    return QSizeF(std::min(w, double(m_maxWidth)), h);
}

QRectF TimelineScene::AdjustmentsIndicator::boundingRect() const
{
    return m_units.rectOf(pixelSize());
}

void TimelineScene::AdjustmentsIndicator::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    TimelineStyle const& look = TimelineItems::styleOf(this);
    if (m_pixmap.isNull())
        m_pixmap = look.effectsPixmapNormal();
    double const s = look.iconScaleFactor();
    double const sourceScale = std::abs(s) > 0.00001 ? s : 1.0;
    QRectF const target(0, 0, std::min(double(std::lround(m_pixmap.width() * s)), double(m_maxWidth)),
        double(std::lround(m_pixmap.height() * s)));
    painter->save();
    TimelineItems::paintInPixels(painter);
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter->drawPixmap(
        target, m_pixmap, QRectF(0, 0, target.width() / sourceScale, target.height() / sourceScale));
    painter->restore();
}

void TimelineScene::AdjustmentsIndicator::hoverEnterEvent(QGraphicsSceneHoverEvent* event)
{
    prepareGeometryChange();
    m_pixmap = TimelineItems::styleOf(this).effectsPixmapHover();
    QGraphicsItem::hoverEnterEvent(event);
}

void TimelineScene::AdjustmentsIndicator::hoverLeaveEvent(QGraphicsSceneHoverEvent* event)
{
    prepareGeometryChange();
    m_pixmap = TimelineItems::styleOf(this).effectsPixmapNormal();
    QGraphicsItem::hoverLeaveEvent(event);
}

void TimelineScene::AdjustmentsIndicator::mousePressEvent(QGraphicsSceneMouseEvent* event)
{
    // Neither selects nor drags the clip under it.
    event->accept();
}

void TimelineScene::AdjustmentsIndicator::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseReleaseEvent(event);
    ClipAdjustmentsEditor::showAdjustments(observedClip(), QCursor::pos());
}

TimelineScene::TapeIndicator::TapeIndicator(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{
    setZValue(-10);
}

void TimelineScene::TapeIndicator::setLine(QPointF const& from, QPointF const& to)
{
    if (from == m_from && to == m_to)
        return;
    prepareGeometryChange();
    m_from = from;
    m_to = to;
}

QRectF TimelineScene::TapeIndicator::boundingRect() const
{
    return QRectF(m_from.x(), m_from.y(), m_to.x() - m_from.x(), m_to.y() + 2 - m_from.y());
}

void TimelineScene::TapeIndicator::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    TimelineStyle const& look = TimelineItems::styleOf(this);
    // A line as long as the timeline costs its whole length to stroke: only what the device shows is drawn.
    QPointF from = m_from;
    QPointF to = m_to;
    bool invertible = false;
    QTransform const toItem = painter->transform().inverted(&invertible);
    if (invertible && from.y() == to.y()) {
        QRectF const shown = toItem.mapRect(QRectF(painter->viewport()).adjusted(-4, -4, 4, 4));
        from.setX(std::max(std::min(from.x(), to.x()), shown.left()));
        to.setX(std::min(std::max(m_from.x(), to.x()), shown.right()));
        if (from.x() > to.x())
            return;
    }
    if (!TimelineItems::fillHorizontalLine(painter, QLineF(from, to), look.hDelimiterBorderColor())) {
        painter->setPen(look.hDelimiterBorderColor());
        painter->drawLine(from, to);
    }
    QLineF const below(from + QPointF(0, 1), to + QPointF(0, 1));
    if (!TimelineItems::fillHorizontalLine(painter, below, look.hDelimiterColor())) {
        painter->setPen(look.hDelimiterColor());
        painter->drawLine(below);
    }
}

TimelineScene::MarkerItem::MarkerItem() = default;

void TimelineScene::MarkerItem::setTime(qint64 time)
{
    prepareGeometryChange();
    setX(double(time));
}

void TimelineScene::MarkerItem::setHeight(double height)
{
    if (std::abs(height - m_height) < 0.5)
        return;
    prepareGeometryChange();
    m_height = height;
}

QRectF TimelineScene::MarkerItem::boundingRect() const
{
    double const w = TimelineItems::itemSizeOf(this, QSizeF(1, 1)).width();
    return QRectF(-w / 2, 0, w, m_height);
}

QPainterPath TimelineScene::MarkerItem::shape() const
{
    return {};
}

void TimelineScene::MarkerItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    painter->fillRect(boundingRect(), TimelineItems::styleOf(this).markerBackgroundColor());
}

TimelineScene::PlaceholderItem::PlaceholderItem(QRectF const& rect, QGraphicsItem* parent)
    : QGraphicsItem(parent)
    , m_rect(rect)
{ }

void TimelineScene::PlaceholderItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QTransform const viewport = TimelineItems::viewportOf(this);
    painter->save();
    painter->setTransform(viewport.inverted(), true);
    painter->setPen(QPen(TimelineItems::styleOf(this).placeholderBorderColor(), 2.0, Qt::DashLine, Qt::SquareCap,
        Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(viewport.mapRect(m_rect));
    painter->restore();
}

TimelineScene::PlaceholderLineItem::PlaceholderLineItem(QGraphicsItem* parent)
    : QGraphicsLineItem(parent)
{ }

qint64 TimelineScene::PlaceholderLineItem::position() const
{
    return qint64(x() + 0.5);
}

void TimelineScene::PlaceholderLineItem::setPosition(qint64 position)
{
    setX(double(position));
}
