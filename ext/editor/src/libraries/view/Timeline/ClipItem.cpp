#include "Timeline/ClipItem.h"

#include "Timeline/ItemSupport.h"
#include "Timeline/TapeItem.h"
#include "Timeline/TimelineGraphicsView.h"

#include "Format.h"
#include "StickyArea.h"
#include "StickyLinksSynchronizer.h"

#include "Animation/Item.h"
#include "Timeline/Clip.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <QFontMetrics>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

TimelineScene::ClipItem::ClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip)
    : m_synchronizer(synchronizer)
    , m_clip(clip)
{
    setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsScenePositionChanges);
    setAcceptHoverEvents(true);
    m_caption = clip && clip->name ? QString(*clip->name) : QString();
    setCursor(Qt::ArrowCursor);
}

TimelineScene::ClipItem::~ClipItem()
{
    if (TimelineScene* owner = timelineScene()) {
        owner->setFollowsScale(this, false);
        owner->forgetQuietItem(this);
    }
}

TimelineScene* TimelineScene::ClipItem::timelineScene() const
{
    return TimelineItems::sceneOf(this);
}

TimelineStyle const& TimelineScene::ClipItem::timelineStyle() const
{
    return TimelineItems::styleOf(this);
}

QTransform TimelineScene::ClipItem::viewportTransform() const
{
    return m_painting ? m_painting->viewport : TimelineItems::viewportOf(this);
}

double TimelineScene::ClipItem::itemWidthOf(double pixels) const
{
    return TimelineItems::itemSizeOf(this, QSizeF(pixels, 1)).width();
}

double TimelineScene::ClipItem::itemHeightOf(double pixels) const
{
    return TimelineItems::itemSizeOf(this, QSizeF(1, pixels)).height();
}

bool TimelineScene::ClipItem::setTiming(Timeline::ClipTiming const& timing)
{
    // A trim shifts most clips: a clip that only moves keeps its shape and content, and setX repaints it. Timings
    // are dear to copy, and a ripple sets thousands: a shift takes only the new start.
    long long const start = m_timing.timestamp;
    m_timing.timestamp = timing.timestamp;
    if (sameTiming(m_timing, timing) && m_rect.x() == 0 && m_rect.width() == double(timing.duration)
        && m_rect.height() == height()) {
        if (start == timing.timestamp)
            update();
        moveToX(double(timing.timestamp));
        return true;
    }
    m_timing = timing;
    prepareGeometryChange();
    moveToX(double(timing.timestamp));
    m_rect = QRectF(0, m_rect.y(), double(timing.duration), height());
    updateContent();
    return false;
}

void TimelineScene::ClipItem::moveToX(double x)
{
    // After the scene's own gesture a ripple's thousands stand where the model puts them: Qt's setX would find
    // that out dearer.
    if (pos().x() == x)
        return;
    if (scenePositionChangesSent()) {
        setX(x);
        return;
    }
    double const before = pos().x();
    setX(x);
    if (pos().x() != before && scene())
        scenePositionChanged(scenePlace());
}

void TimelineScene::ClipItem::catchUpScenePosition()
{
    QPointF const at = scenePlace();
    if (at != m_toldAt && scene())
        scenePositionChanged(at);
}

void TimelineScene::ClipItem::placeQuietly(QPointF const& at)
{
    QPointF const before = pos();
    setPos(at);
    if (pos() != before && scene())
        scenePositionChanged(scenePlace());
}

void TimelineScene::ClipItem::scenePositionChanged(QPointF const& at)
{
    m_toldAt = at;
    TimelineScene* const owner = sceneKept();
    if (owner)
        owner->noteClipMoved();
    if (!m_synchronizer)
        return;
    if (!(owner && owner->followingModel()))
        m_synchronizer->followMove(this, !m_resizing);
}

Timeline::ClipTiming TimelineScene::ClipItem::timing() const
{
    Timeline::ClipTiming shown = m_timing;
    shown.timestamp = static_cast<long long>(scenePlace().x());
    shown.duration = static_cast<long long>(m_rect.width());
    return shown;
}

TimelineScene::ClipItem::ResizeContext TimelineScene::ClipItem::currentContext() const
{
    return {m_resizeBorder, m_spacing, timing()};
}

QRectF TimelineScene::ClipItem::marginArea() const
{
    if (m_painting)
        return m_painting->margins;
    return marginAreaIn(TimelineItems::viewportOf(this));
}

QRectF TimelineScene::ClipItem::marginAreaIn(QTransform const& viewport) const
{
    TimelineStyle const& look = timelineStyle();
    double const pixelsH = look.paintedRectHorIndent();
    double const pixelsV = look.paintedRectVertIndent();
    QTransform const toItem = deviceTransform(viewport).inverted();
    double h = 0;
    double v = 0;
    // Unrotated, a mapped width does not depend on the height: both indents in one mapping.
    if (toItem.type() <= QTransform::TxScale) {
        QSizeF const units = toItem.mapRect(QRectF(0, 0, pixelsH, pixelsV)).size();
        h = units.width();
        v = units.height();
    } else {
        h = toItem.mapRect(QRectF(0, 0, pixelsH, 1)).width();
        v = toItem.mapRect(QRectF(0, 0, 1, pixelsV)).height();
    }
    QRectF area = boundingRect().adjusted(h, v, -h, -v);
    if (area.width() < 0)
        area.setWidth(0);
    return area;
}

QRectF TimelineScene::ClipItem::paintedRect() const
{
    QRectF painted = marginArea();
    double const spacer = double(m_spacing);
    if (m_resizeBorder == LeftBorder)
        painted.setLeft(painted.left() + spacer);
    else if (m_resizeBorder == RightBorder)
        painted.setRight(painted.right() - spacer);
    if (painted.width() < 0)
        painted.setWidth(0);
    return painted;
}

QMarginsF TimelineScene::ClipItem::spacerMargins() const
{
    if (m_resizeBorder == LeftBorder)
        return QMarginsF(double(m_spacing), 0, 0, 0);
    if (m_resizeBorder == RightBorder)
        return QMarginsF(0, 0, double(m_spacing), 0);
    return {};
}

QRectF TimelineScene::ClipItem::spacerRect() const
{
    QRectF const painted = paintedRect();
    double const spacer = double(m_spacing);
    if (m_resizeBorder == RightBorder)
        return QRectF(painted.right(), painted.top(), spacer, painted.height()).intersected(marginArea());
    if (m_resizeBorder == LeftBorder)
        return QRectF(painted.left() - spacer, painted.top(), spacer, painted.height()).intersected(marginArea());
    return {};
}

QRectF TimelineScene::ClipItem::devicePaintedRect() const
{
    return m_painting ? m_painting->painted : viewportTransform().mapRect(paintedRect());
}

QRectF TimelineScene::ClipItem::imageContentRect() const
{
    if (m_contentPixmap.isNull())
        return {};
    TimelineStyle const& look = timelineStyle();
    QRectF const d = devicePaintedRect();
    double const availableWidth = d.width() - look.leftContentIndent() - look.rightContentIndent();
    double const availableHeight = d.height() - look.topContentIndent() - look.bottomContentIndent();
    double const scaledHeight = m_contentPixmap.height() * double(m_pixmapScale);
    double const h = std::min(scaledHeight, availableHeight);
    double w = std::trunc(m_contentPixmap.width() * double(m_pixmapScale));
    if (scaledHeight != 0)
        w = std::trunc(w * h / scaledHeight);
    w = std::max(0.0, std::min(w, std::trunc(availableWidth)));
    return QRectF(d.left() + look.leftContentIndent(), d.top() + d.height() / 2 - h / 2, w, h);
}

QRectF TimelineScene::ClipItem::textContentRect() const
{
    TimelineStyle const& look = timelineStyle();
    QRectF const d = devicePaintedRect();
    double const image = imageContentRect().width();
    double const left = look.leftContentIndent();
    return QRectF(d.left() + 2 * left + image, d.top(), d.width() - 2 * left - image - look.rightContentIndent(),
        d.height());
}

TimelineScene::ClipItem::ResizeContext TimelineScene::ClipItem::prepareResize(
    ResizeContext const& context, ResizeBorder border, qint64 time) const
{
    ResizeContext result = context;
    long long const m = m_timing.transitionHalf + Timeline::Clip::MIN_DURATION + m_leftShift;
    long long const ts = context.timing.timestamp;
    long long const pos = context.timing.sourcePosition;
    long long const dur = context.timing.duration;
    Timeline::ClipTiming& t = result.timing;
    if (!m_clip || !m_clip->unlimitedDuration) {
        long long const origin = ts - pos;
        long long const source = m_timing.sourceDuration;
        if (border == RightBorder) {
            // The minimum wins over the end of the source.
            t.duration = std::max(std::min(time - ts, source - pos), m);
        } else if (border == LeftBorder) {
            long long const end = ts + dur;
            // The start of the source wins over the minimum.
            t.timestamp = std::max(std::min(time, end - m), origin);
            t.duration = end - t.timestamp;
        }
        t.sourcePosition = t.timestamp - origin;
    } else {
        if (border == RightBorder) {
            t.duration = std::max(time - ts, m);
        } else if (border == LeftBorder) {
            t.timestamp = std::min(time, ts + dur - m);
            t.duration = ts + dur - t.timestamp;
        }
        t.sourcePosition = pos + (t.timestamp - ts);
    }
    result.border = border;
    return result;
}

void TimelineScene::ClipItem::applyResize(ResizeContext const& context)
{
    // The main line's clips may stay quiet: its layout below tells each of its move.
    if (TimelineScene* owner = timelineScene())
        owner->restoreMoveNotifications(false);
    bool const wasResizing = m_resizing;
    m_resizing = true;
    long long const delta = context.timing.sourcePosition - m_timing.sourcePosition;
    setTiming(context.timing);
    m_resizeBorder = context.border;
    m_spacing = context.spacing;
    if (m_synchronizer) {
        {
            // A trim on the main line moves every clip after it, and each restores its slaves.
            StickyLinksSynchronizer::RestoreBatch const batch(m_synchronizer);
            if (StickyArea* area = m_synchronizer->findArea(this)) {
                auto* const line = dynamic_cast<VideoTape*>(area);
                if (line)
                    line->placeQuietlyNext(true);
                area->updateLayout(this);
                if (line)
                    line->placeQuietlyNext(false);
            }
        }
        QSet<QGraphicsItem*> const linked = m_synchronizer->slaves(this);
        for (QGraphicsItem* slave : linked) {
            auto* native = ClipItem::of(slave);
            if (native && native->storedTiming().track == TrackTypes::VideoAudio) {
                ResizeContext own = context;
                own.timing.track = TrackTypes::VideoAudio;
                native->applyResize(own);
            }
        }
        ResizeBorder const border = context.border;
        // What hangs on the clip's content keeps its place in time when its start is trimmed.
        m_synchronizer->restoreSlaves(this, [border, delta](QGraphicsItem* slave, QPointF const& offset) {
            auto* item = ClipItem::of(slave);
            if (border == RightBorder || (item && item->storedTiming().track == TrackTypes::VideoAudio))
                return offset;
            return QPointF(offset.x() - double(delta), offset.y());
        });
        double const duration = double(context.timing.duration);
        double const spacing = double(context.spacing);
        double const low = context.border == LeftBorder ? spacing : 0.0;
        double const high = context.border == LeftBorder ? duration : duration - spacing;
        StickyLinksSynchronizer::LinkMap const& links = m_synchronizer->linkMap();
        for (QGraphicsItem* slave : linked) {
            double const offset = links.contains(slave) ? links.value(slave).offset.x() : 0.0;
            double const opacity = offset < low || offset > high ? 0.5 : 1.0;
            QList<QGraphicsItem*> chain {slave};
            for (QGraphicsItem* next : m_synchronizer->slaves(slave))
                chain.append(next);
            for (QGraphicsItem* member : qAsConst(chain)) {
                member->setOpacity(opacity);
                if (auto const indicator = m_synchronizer->slaveIndicator(member))
                    indicator->setOpacity(opacity);
            }
        }
    }
    m_resizing = wasResizing;
    updateContent();
}

void TimelineScene::ClipItem::finishResize()
{
    m_resizeBorder = NoBorder;
}

void TimelineScene::ClipItem::updateLeftShift()
{
    updateLeftShift(nullptr);
}

void TimelineScene::ClipItem::updateLeftShift(Timeline::Object::TrackTiming const* main)
{
    setLeftShift(leftShiftIn(main));
}

void TimelineScene::ClipItem::setLeftShift(qint64 shift)
{
    if (shift == m_leftShift)
        return;
    prepareGeometryChange();
    m_leftShift = shift;
}

qint64 TimelineScene::ClipItem::leftShiftIn(Timeline::Object::TrackTiming const* main) const
{
    if (!m_clip || !m_clip->timeline)
        return 0;
    Timeline::Object const* model = m_clip->timeline;
    Timeline::ClipTiming const* own = &m_timing;
    // Without the main track at hand the stored timing may be older than the model's.
    if (!main) {
        auto const found = model->clips.find(m_clip);
        if (found == model->clips.end())
            return 0;
        own = &found->second;
    }
    long long start = 0;
    if (own->track == TrackTypes::VideoAudio) {
        auto const link = model->links.find(m_clip);
        if (link == model->links.end() || !link->second.master)
            return 0;
        auto const master = model->clips.find(link->second.master);
        if (master == model->clips.end() || master->second.track != TrackTypes::MainVideo)
            return 0;
        start = master->second.timestamp;
    } else if (own->track == TrackTypes::MainVideo) {
        start = own->timestamp;
    } else {
        return 0;
    }
    Timeline::Object::TrackTiming computed;
    if (!main) {
        computed = model->trackTiming(TrackTypes::MainVideo);
        main = &computed;
    }
    // The last main clip that starts before this one.
    auto const next = main->lower_bound(start);
    Timeline::Clip const* before = next == main->begin() ? nullptr : std::prev(next)->second;
    // A clip must leave room for the incoming half of the transition before it.
    return before ? model->clips.at(before).transitionHalf : 0;
}

void TimelineScene::ClipItem::setHighlight(int highlight)
{
    m_highlight = highlight;
    update();
}

void TimelineScene::ClipItem::setEnvelopesVisible(bool visible)
{
    m_envelopesVisible = visible;
    update();
}

bool TimelineScene::ClipItem::isMuted() const
{
    if (!m_clip)
        return false;
    if (!m_clip->enabled)
        return true;
    if (!m_clip->timeline)
        return false;
    return m_clip->timeline->isDisabledByTrack(m_clip);
}

Animation::VolumeEnvelope const* TimelineScene::ClipItem::volumeEnvelope() const
{
    return m_volumeOverride ? m_volumeOverride : m_clip ? m_clip->volumeEnvelope : nullptr;
}

Animation::TransformationEnvelope const* TimelineScene::ClipItem::cropEnvelope() const
{
    return m_cropOverride ? m_cropOverride : m_clip ? m_clip->cropEnvelope : nullptr;
}

Animation::TransformationEnvelope const* TimelineScene::ClipItem::moveEnvelope() const
{
    return m_moveOverride ? m_moveOverride : m_clip ? m_clip->moveEnvelope : nullptr;
}

void TimelineScene::ClipItem::overrideVolumeEnvelope(Animation::VolumeEnvelope const* envelope)
{
    m_volumeOverride = envelope;
    onVolumeEnvelopeChanged();
}

void TimelineScene::ClipItem::overrideCropEnvelope(Animation::TransformationEnvelope const* envelope)
{
    m_cropOverride = envelope;
    onCropEnvelopeChanged();
}

void TimelineScene::ClipItem::overrideMoveEnvelope(Animation::TransformationEnvelope const* envelope)
{
    m_moveOverride = envelope;
    onMoveEnvelopeChanged();
}

void TimelineScene::ClipItem::setContentPixmap(QPixmap const& pixmap, float scale)
{
    m_contentPixmap = pixmap;
    m_pixmapScale = scale;
}

QRectF TimelineScene::ClipItem::boundingRect() const
{
    return m_rect;
}

QPainterPath TimelineScene::ClipItem::shape() const
{
    // Qt asks on every paint of an item whose hidden badges it clips (every clip in view on a ripple's repaint) and
    // on every hit test: the path is made again only when the rectangle changes.
    if (!m_shapeKept || !TimelineItems::sameRect(m_shapeRect, m_rect)) {
        QPainterPath path;
        path.addRect(m_rect);
        m_shape = path;
        m_shapeRect = m_rect;
        m_shapeKept = true;
    }
    return m_shape;
}

void TimelineScene::ClipItem::paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget)
{
    m_painting.reset();
    QTransform const viewport = viewportTransform();
    m_painting = PaintGeometry {viewport, marginAreaIn(viewport), {}};
    m_painting->painted = viewport.mapRect(paintedRect());
    painter->save();
    painter->setTransform(m_painting->viewport.inverted(), true);
    drawSpacer(painter, option, widget);
    drawBackground(painter, option, widget);
    drawImageContent(painter, option, widget);
    drawTextContent(painter, option, widget);
    drawBorder(painter, option, widget);
    drawEnvelopes(painter, option, widget);
    painter->restore();
    m_painting.reset();
}

void TimelineScene::ClipItem::updateContent()
{
    TimelineScene const* owner = timelineScene();
    QFont const font = owner && owner->view() ? owner->view()->font() : QFont();
    long long const duration = timing().duration;
    // Every zoom step updates every item: the text is shaped again only when it changes.
    if (duration == m_toolTipDuration && m_caption == m_toolTipCaption && font == m_toolTipFont)
        return;
    m_toolTipDuration = duration;
    m_toolTipCaption = m_caption;
    m_toolTipFont = font;
    QString const name = QFontMetrics(font).elidedText(m_caption, Qt::ElideRight, 500);
    setToolTip(QStringLiteral("%1\n%2").arg(name, Format::formatFull(duration, true)));
}

void TimelineScene::ClipItem::updateScale()
{ }

bool TimelineScene::ClipItem::followsScale() const
{
    return false;
}

void TimelineScene::ClipItem::noteFollowsScale()
{
    if (TimelineScene* owner = timelineScene())
        owner->setFollowsScale(this, followsScale());
    // A paint walks into the children of every item it passes, hidden ones too, unless the item says they stay
    // within its shape; while none shows, that holds. Said rather than enforced: a clip for them would cost every
    // clip in view its own painter clip on each repaint, for children that draw nothing.
    QList<QGraphicsItem*> const children = childItems();
    bool const shown = std::any_of(children.begin(), children.end(), [](QGraphicsItem* c) { return c->isVisible(); });
    if (bool(flags() & ItemContainsChildrenInShape) == shown)
        setFlag(ItemContainsChildrenInShape, !shown);
}

int TimelineScene::ClipItem::cropEnvelopeMargin() const
{
    return 0;
}

int TimelineScene::ClipItem::moveEnvelopeMargin() const
{
    return 0;
}

QBrush TimelineScene::ClipItem::backgroundBrush(QStyleOptionGraphicsItem const* option) const
{
    QColor colour = normalBgColor();
    if (option && (option->state & QStyle::State_MouseOver))
        colour = hoverBgColor();
    if (m_highlight & 1)
        colour = hoverBgColor();
    if (m_highlight & 2)
        colour = selectedBgColor();
    if (isMuted())
        colour = mutedBgColor();
    return QBrush(colour);
}

void TimelineScene::ClipItem::drawBackground(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    painter->fillRect(devicePaintedRect(), backgroundBrush(option));
}

void TimelineScene::ClipItem::drawBorder(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget*)
{
    bool const edited = (m_highlight & 2) && m_timing.track != TrackTypes::VideoAudio;
    bool const selected = option && (option->state & QStyle::State_Selected);
    // Most clips of a ripple's repaint have no border: nothing after it needs the pen.
    if (!edited && !selected)
        return;
    QRectF const d = devicePaintedRect();
    QRectF const r(d.x() + 0.5, d.y() + 0.5, d.width() - 1, d.height() - 1);
    painter->setPen(QPen(timelineStyle().clipBorderColor(), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    if (edited) {
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    } else if (!TimelineItems::fillRectOutline(painter, r, timelineStyle().clipBorderColor())) {
        painter->drawRect(r);
    }
}

void TimelineScene::ClipItem::drawSpacer(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QRectF const d = viewportTransform().mapRect(spacerRect());
    if (d.width() <= 0 || d.height() <= 0)
        return;
    painter->save();
    painter->setOpacity(0.2);
    painter->setPen(Qt::NoPen);
    painter->fillRect(d, Qt::white);
    painter->restore();
}

void TimelineScene::ClipItem::drawImageContent(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QRectF const r = imageContentRect();
    if (m_contentPixmap.isNull() || (r.width() == 0 && r.height() == 0))
        return;
    double const s = m_contentPixmap.height() != 0 ? r.height() / m_contentPixmap.height() : 1.0;
    QRectF const source(m_contentPixmap.rect().left(), m_contentPixmap.rect().top(), s != 0 ? r.width() / s : 0,
        m_contentPixmap.height());
    bool const unscaled = qFuzzyCompare(r.width(), source.width()) && qFuzzyCompare(r.height(), source.height());
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, !unscaled);
    painter->drawPixmap(r, m_contentPixmap, source);
    painter->restore();
}

void TimelineScene::ClipItem::drawTextContent(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    QRectF const r = textContentRect();
    if (m_caption.isEmpty() || r != r.normalized())
        return;
    // Within a paint, the item restores the painter once at its end: what comes after the caption sets its own pen,
    // and only the clip of an overflowing caption must go. A clip that was set before is left to a restore.
    bool const ownState = !m_painting || painter->hasClipping();
    if (ownState)
        painter->save();
    painter->setPen(fontColor());
    painter->setFont(timelineStyle().textFont());
    m_captionLayout.drawRestored(painter, r, m_caption);
    if (ownState)
        painter->restore();
    else if (painter->hasClipping())
        painter->setClipping(false);
}

void TimelineScene::ClipItem::drawEnvelopes(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    if (!m_envelopesVisible)
        return;
    // Most clips have no envelope: a ripple repaints every clip in view.
    auto const keyed
        = [](Animation::TransformationEnvelope const* envelope) { return envelope && !envelope->keyValues.empty(); };
    if (!keyed(cropEnvelope()) && !keyed(moveEnvelope()))
        return;
    QRectF const d = devicePaintedRect();
    painter->save();
    painter->setClipRect(d, Qt::ReplaceClip);
    QPen pen(envelopeColor());
    pen.setWidth(timelineStyle().envelopeWidth());
    painter->setPen(pen);
    drawEnvelope(painter, cropEnvelope(), d.bottom() - cropEnvelopeMargin());
    drawEnvelope(painter, moveEnvelope(), d.top() + moveEnvelopeMargin());
    painter->restore();
}

void TimelineScene::ClipItem::drawEnvelope(
    QPainter* painter, Animation::TransformationEnvelope const* envelope, double y)
{
    if (!envelope || envelope->keyValues.empty())
        return;
    Timeline::ClipTiming const t = timing();
    QTransform const viewport = viewportTransform();
    auto const xOf = [&](double step) {
        double const itemX = double(t.sourceDuration) * step - double(t.sourcePosition);
        return viewport.map(QPointF(itemX, 0)).x();
    };
    QPixmap const arrow = envelopeArrowPixmap();
    double const scale = timelineStyle().iconScaleFactor();
    int const w = int(std::lround(arrow.width() * scale));
    int const h = int(std::lround(arrow.height() * scale));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    auto const& keys = envelope->keyValues;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        // Only the stretches where the picture moves or zooms are marked.
        if (keys[i].value == keys[i - 1].value)
            continue;
        double const from = xOf(keys[i - 1].step);
        double const to = xOf(keys[i].step);
        painter->drawLine(QPointF(from, y), QPointF(to, y));
        if (!arrow.isNull())
            painter->drawPixmap(QRectF(to - w, y - h / 2, w, h), arrow, QRectF(arrow.rect()));
    }
}

void TimelineScene::ClipItem::onVolumeEnvelopeChanged()
{ }

void TimelineScene::ClipItem::onCropEnvelopeChanged()
{ }

void TimelineScene::ClipItem::onMoveEnvelopeChanged()
{ }

void TimelineScene::ClipItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event)
{
    update();
    QGraphicsItem::mouseReleaseEvent(event);
}

void TimelineScene::ClipItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        if (TimelineScene* owner = timelineScene())
            owner->requestEditClip(m_clip);
    }
}

QVariant TimelineScene::ClipItem::itemChange(GraphicsItemChange change, QVariant const& value)
{
    if (change == ItemSceneChange) {
        if (TimelineScene* leaving = timelineScene()) {
            leaving->setFollowsScale(this, false);
            leaving->forgetQuietItem(this);
        }
    } else if (change == ItemSceneHasChanged) {
        m_sceneKept = TimelineItems::sceneOf(this);
        noteFollowsScale();
    }
    if (change == ItemScenePositionHasChanged)
        scenePositionChanged(value.toPointF());
    return QGraphicsItem::itemChange(change, value);
}

TimelineScene::ClipItem::IndicationItem::IndicationItem(QGraphicsItem* parent)
    : QGraphicsItem(parent)
{ }

void TimelineScene::ClipItem::IndicationItem::setPixmap(QPixmap const& pixmap)
{
    if (pixmap.cacheKey() == m_pixmap.cacheKey())
        return;
    prepareGeometryChange();
    m_pixmap = pixmap;
}

void TimelineScene::ClipItem::IndicationItem::setPixelUnits(QSizeF const& units)
{
    if (units == m_units.units())
        return;
    prepareGeometryChange();
    m_units.set(units);
}

void TimelineScene::ClipItem::IndicationItem::setIconScale(double scale)
{
    if (scale == m_iconScale)
        return;
    prepareGeometryChange();
    m_iconScale = scale;
}

QRectF TimelineScene::ClipItem::IndicationItem::boundingRect() const
{
    return m_units.rectOf(QSizeF(m_pixmap.size()) * m_iconScale);
}

void TimelineScene::ClipItem::IndicationItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    int const w = std::min(m_pixmap.width(), maxWidth);
    QRectF const part(0, 0, w, m_pixmap.height());
    painter->save();
    TimelineItems::paintInPixels(painter);
    painter->drawPixmap(QRectF(0, 0, w * m_iconScale, m_pixmap.height() * m_iconScale), m_pixmap, part);
    painter->restore();
}
