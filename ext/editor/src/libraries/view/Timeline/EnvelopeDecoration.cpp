#include "Timeline/EnvelopeDecoration.h"

#include "Timeline/ItemSupport.h"

#include "Timeline/Clip.h"
#include "Utility/ScopedFlagInvert.h"

#include <libVQtUtil/CursorGuard.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

// --- handle and line ---------------------------------------------------------------------------

TimelineScene::HandleItem::HandleItem(QGraphicsPixmapItem* item)
    : CenterAlignmentItemT<QGraphicsPixmapItem>(item)
{ }

void TimelineScene::HandleItem::setNormalPixmap(QPixmap const& pixmap)
{
    m_normal = pixmap;
    refresh();
}

void TimelineScene::HandleItem::setActivePixmap(QPixmap const& pixmap)
{
    m_activePixmap = pixmap;
    refresh();
}

void TimelineScene::HandleItem::setActive(bool active)
{
    m_active = active;
    refresh();
}

void TimelineScene::HandleItem::refresh()
{
    item()->setPixmap(m_active ? m_activePixmap : m_normal);
}

TimelineScene::EnvelopeItem::EnvelopeItem()
{
    setFlag(ItemClipsToShape);
}

void TimelineScene::EnvelopeItem::setClipRect(QRectF const& rect)
{
    prepareGeometryChange();
    m_clipRect = rect;
}

namespace {

// Exactly: QPainterPath's own comparison is fuzzy.
bool samePath(QPainterPath const& a, QPainterPath const& b)
{
    if (a.elementCount() != b.elementCount() || a.fillRule() != b.fillRule())
        return false;
    for (int i = 0; i < a.elementCount(); ++i) {
        QPainterPath::Element const x = a.elementAt(i);
        QPainterPath::Element const y = b.elementAt(i);
        if (x.type != y.type || x.x != y.x || x.y != y.y)
            return false;
    }
    return true;
}

} // namespace

QPainterPath TimelineScene::EnvelopeItem::shape() const
{
    // The stroke of the whole line cut at the clip: Qt asks for the bounds and the shape several times for each
    // repaint and each pass over the changed items. Made again only when the line, its pen or the clip changes.
    QPainterPath const line = path();
    QPen const stroke = pen();
    if (!m_shapeKept || !TimelineItems::sameRect(m_clipRect, m_shapeClip) || !(stroke == m_shapePen)
        || !samePath(line, m_shapeLine)) {
        QPainterPath clip;
        clip.addRect(m_clipRect);
        m_shape = QGraphicsPathItem::shape().intersected(clip);
        m_shapeLine = line;
        m_shapePen = stroke;
        m_shapeClip = m_clipRect;
        m_shapeKept = true;
    }
    return m_shape;
}

QRectF TimelineScene::EnvelopeItem::boundingRect() const
{
    return shape().boundingRect();
}

void TimelineScene::EnvelopeItem::paint(QPainter* painter, QStyleOptionGraphicsItem const*, QWidget*)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setClipRect(m_clipRect, Qt::IntersectClip);
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path());
    painter->restore();
}

int handleIndexOf(HandleList const& handles, QGraphicsItem const* item)
{
    if (!item)
        return -1;
    QGraphicsItem const* top = item->topLevelItem();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        QGraphicsItem const* handle = handles[i].data();
        if (handle == item || handle == top)
            return int(i);
    }
    return -1;
}

namespace {

// Holds one released item until the event loop deletes it. A scene deletes its items before its
// child objects: an item it still held when it went is not deleted a second time.
class DefferedDeleter : public QObject
{
public:
    DefferedDeleter(QGraphicsItem* item, QGraphicsScene* scene)
        : QObject(scene)
        , m_item(item)
        , m_scene(scene)
    { }
    ~DefferedDeleter() override
    {
        if (m_scene)
            delete m_item;
    }

private:
    QGraphicsItem* m_item;
    QPointer<QGraphicsScene> m_scene;
};

} // namespace

void itemDefferedDeleter(QGraphicsItem* item)
{
    if (!item)
        return;
    item->hide();
    QGraphicsScene* scene = item->scene();
    if (!scene) {
        delete item;
        return;
    }
    (new DefferedDeleter(item, scene))->deleteLater();
}

// --- decoration --------------------------------------------------------------------------------

template <class T> TimelineScene::EnvelopeDecoration<T>::EnvelopeDecoration()
{
    setVisible(false);
    setFlag(ItemHasNoContents);
}

template <class T> TimelineScene::EnvelopeDecoration<T>::~EnvelopeDecoration()
{
    for (auto const& handle : m_handles) {
        if (QGraphicsScene* owner = handle->scene())
            owner->removeItem(handle.data());
    }
    m_handles.clear();
    m_copied.reset();
    m_cursorGuard.reset();
    m_line.reset();
}

template <class T> QRectF TimelineScene::EnvelopeDecoration<T>::boundingRect() const
{
    return {};
}

template <class T>
void TimelineScene::EnvelopeDecoration<T>::paint(QPainter*, QStyleOptionGraphicsItem const*, QWidget*)
{ }

template <class T> bool TimelineScene::EnvelopeDecoration<T>::timingUsable() const
{
    return m_target && m_target->timing().sourceDuration != 0;
}

template <class T> Timeline::Clip const* TimelineScene::EnvelopeDecoration<T>::modelClip() const
{
    TimelineScene* owner = TimelineItems::sceneOf(m_target);
    if (!m_target || !owner)
        return nullptr;
    return m_target->clip() ? m_target->clip() : owner->supplyClip(m_target);
}

template <class T> T TimelineScene::EnvelopeDecoration<T>::clipEnvelope() const
{
    T const* model = clipEnvelopePointer();
    return model ? *model : T();
}

template <class T> double TimelineScene::EnvelopeDecoration<T>::mapStepFromScenePoint(QPointF const& scenePos) const
{
    if (!m_target)
        return 0;
    Timeline::ClipTiming const t = m_target->timing();
    return (double(t.sourcePosition) + (scenePos.x() - double(t.timestamp))) / double(t.sourceDuration);
}

template <class T> T* TimelineScene::EnvelopeDecoration<T>::workingCopyToShow()
{
    if (!isInitialized())
        return nullptr;
    if (!editInProgress())
        m_currentEnvelope = clipEnvelope();
    return &m_currentEnvelope;
}

template <class T> bool TimelineScene::EnvelopeDecoration<T>::showsTarget()
{
    m_line->setVisible(m_target != nullptr);
    if (m_target && timingUsable())
        return true;
    m_line->setVisible(false);
    for (auto const& handle : m_handles)
        handle->setVisible(false);
    return false;
}

template <class T>
void TimelineScene::EnvelopeDecoration<T>::placeHandles(std::vector<QPointF> const& points, Qt::CursorShape cursor)
{
    ClipItem* clip = m_target;
    QRectF const inside = clip->sceneBoundingRect().adjusted(-0.001, 0, 0.001, 0);
    bool const muted = clip->isMuted();
    float const scale = TimelineItems::styleOf(clip).iconScaleFactor();
    for (std::size_t i = 0; i < points.size() && i < m_handles.size(); ++i) {
        HandleItem* handle = m_handles[i].data();
        handle->setNormalPixmap(clip->envelopeHandlePixmap());
        handle->setActivePixmap(clip->envelopeActiveHandlePixmap());
        handle->setScale(scale);
        handle->align();
        handle->setPos(points[i]);
        handle->setVisible(!muted && inside.contains(points[i]));
        handle->setZValue(clip->zValue() + 50);
        handle->setEnabled(!muted);
        if (muted)
            handle->unsetCursor();
        else
            handle->setCursor(cursor);
    }
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::drawLine(QPainterPath const& path)
{
    ClipItem* clip = m_target;
    m_line->setVisible(!clip->isMuted());
    m_line->setPath(path);
    m_line->setClipRect(clip->sceneBoundingRect());
    QPen pen(clip->envelopeActiveColor());
    pen.setWidth(TimelineItems::styleOf(clip).envelopeWidth());
    pen.setCosmetic(true);
    m_line->setPen(pen);
    m_line->setZValue(clip->zValue() + 45);
}

template <class T>
typename TimelineScene::EnvelopeDecoration<T>::StepLimits TimelineScene::EnvelopeDecoration<T>::stepLimits(
    std::size_t index) const
{
    double const gap = clipMinimalGap();
    QRectF const c = m_target->sceneBoundingRect();
    double const clipEnd = mapStepFromScenePoint(QPointF(c.x() + c.width(), c.y()));
    StepLimits limits {mapStepFromScenePoint(c.topLeft()), clipEnd, clipEnd};
    auto const around = m_currentEnvelope.envelopeIntervalOf(index);
    if (around.first)
        limits.lowest = std::max(limits.lowest, around.first->step + gap);
    if (around.second)
        limits.highest = std::min(limits.highest, around.second->step - gap);
    return limits;
}

template <class T>
void TimelineScene::EnvelopeDecoration<T>::editStart(QGraphicsItem const* item, QPointF const& scenePos)
{
    if (!m_target || !timingUsable())
        return;
    std::size_t index = 0;
    if (isEnvelope(item)) {
        std::optional<std::size_t> const segment = segmentAt(scenePos);
        if (!segment || *segment >= m_handles.size())
            return;
        index = *segment;
    } else {
        int const handle = handleIndexOf(m_handles, item);
        if (handle < 0)
            return;
        index = std::size_t(handle);
    }
    m_currentIndex = int(index);
    m_currentHandle = m_handles[index].data();
    if (isEnvelope(item)) {
        m_segmentDrag = true;
        segmentGrabbed(index, scenePos);
    }
    showToolTipAt(scenePos);
    m_target->setData(1, true);
}

template <class T>
void TimelineScene::EnvelopeDecoration<T>::editProcess(QPointF const& pressScenePos, QPointF const& scenePos)
{
    if (!m_target || !m_currentHandle)
        return;
    TimelineScene* owner = TimelineItems::sceneOf(m_target);
    if (owner && clipEnvelopePointer() == clipEnvelopePointerOverrided())
        owner->onEditStarted();
    if (!dragKeys(pressScenePos, scenePos))
        return;
    overrideClipEnvelope(&m_currentEnvelope);
    updateDecoration();
    showToolTipAt(scenePos);
    if (owner)
        owner->onEditProgress(editTimestamp(scenePos));
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::editFinish(QPointF const& scenePos)
{
    if (!m_target)
        return;
    // Read before the drag's state goes: a segment's time is the pointer's.
    qint64 const timestamp = editTimestamp(scenePos);
    m_currentIndex = -1;
    m_currentHandle = nullptr;
    m_segmentDrag = false;
    m_target->setData(1, false);
    commitEdit(timestamp);
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::enableEnvelope(ClipItem* item)
{
    if (item == m_target)
        return;
    if (m_target) {
        if (editInProgress())
            abortEdit();
        if (m_target)
            m_target->setEnvelopesVisible(true);
    }
    m_target = item;
    // A muted clip keeps drawing its own envelopes.
    if (m_target)
        m_target->setEnvelopesVisible(m_target->isMuted());
    updateDecoration();
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::abortEdit()
{
    if (!m_target || !m_currentHandle || !scene())
        return;
    Vorlix::Util::ScopedFlagInvert const aborting(m_abort);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    scene()->sendEvent(m_currentHandle, &release);
    // A release sent while the filter runs does not pass it again.
    if (editInProgress()) {
        m_cursorGuard.reset();
        editFinish(QPointF());
    }
}

template <class T> qint64 TimelineScene::EnvelopeDecoration<T>::editTimestamp(QPointF const& scenePos) const
{
    if (m_currentHandle) {
        QRectF const bounds = m_currentHandle->sceneBoundingRect();
        return qint64(bounds.left() + bounds.width() / 2);
    }
    return qint64(scenePos.x());
}

template <class T> double TimelineScene::EnvelopeDecoration<T>::clipMinimalGap() const
{
    if (!m_target || !m_target->clip())
        return 0;
    Timeline::ClipTiming const shown = m_target->timing();
    for (long long length : {m_target->clip()->sourceDuration, shown.sourceDuration, shown.duration}) {
        if (length > 0)
            return double(Timeline::Clip::MIN_DURATION) / double(length);
    }
    return 0;
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::addPoint(QPointF const& scenePos)
{
    if (!m_target || !timingUsable())
        return;
    double const t = mapStepFromScenePoint(scenePos);
    double const gap = clipMinimalGap();
    T copy = m_currentEnvelope;
    auto const around = copy.intervalOf(t);
    // Too close to a neighbour: nothing changes.
    if ((around.first && t < around.first->step + gap) || (around.second && t > around.second->step - gap))
        return;
    copy.addKeyValue(Key(t, copy.valueAt(t)));
    auto const index = copy.indexIntervalOf(t).first;
    setClipEnvelope(new T(copy));
    if (index)
        editPointByIndex(static_cast<unsigned long>(*index));
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::removePoint(QGraphicsItem const* item)
{
    int const index = handleIndexOf(m_handles, item);
    if (!m_target || index < 0)
        return;
    T envelope = clipEnvelope();
    if (std::size_t(index) >= envelope.keyValues.size())
        return;
    envelope.removeKeyValue(std::size_t(index));
    if (!envelope.keyValues.empty())
        setClipEnvelope(new T(envelope));
    else
        clearPoints();
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::editPoint(QGraphicsItem const* item)
{
    int const index = handleIndexOf(m_handles, item);
    if (m_target && index >= 0)
        editPointByIndex(static_cast<unsigned long>(index));
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::resetPoint(QGraphicsItem const* item)
{
    int const index = handleIndexOf(m_handles, item);
    if (!m_target || index < 0)
        return;
    T envelope = clipEnvelope();
    if (std::size_t(index) >= envelope.keyValues.size())
        return;
    double const t = envelope.removeKeyValue(std::size_t(index)).step;
    envelope.addKeyValue(Key(t, envelope.valueAt(t)));
    setClipEnvelope(new T(envelope));
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::clearPoints()
{
    if (m_target)
        setClipEnvelope(nullptr);
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::copyPoint(QGraphicsItem const* item)
{
    int const index = handleIndexOf(m_handles, item);
    if (!m_target || index < 0)
        return;
    T const envelope = clipEnvelope();
    if (std::size_t(index) < envelope.keyValues.size())
        m_copied = envelope.keyValues[std::size_t(index)].value;
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::pastePoint(QPointF const& scenePos)
{
    if (!m_target || !m_copied || !timingUsable())
        return;
    addPoint(scenePos);
    double const t = mapStepFromScenePoint(scenePos);
    T copy = m_currentEnvelope;
    auto const index = copy.indexIntervalOf(t).first;
    // When the point was refused, the value lands on the key at or before the position.
    if (index && *index < copy.keyValues.size()) {
        copy.keyValues[*index].value = *m_copied;
        setClipEnvelope(new T(copy));
    }
}

template <class T> bool TimelineScene::EnvelopeDecoration<T>::isPoint(QGraphicsItem const* item) const
{
    int const index = handleIndexOf(m_handles, item);
    return index >= 0 && pointAvailable(static_cast<unsigned long>(index));
}

template <class T> bool TimelineScene::EnvelopeDecoration<T>::isEnvelope(QGraphicsItem const* item) const
{
    return item && item == m_line.data();
}

template <class T> bool TimelineScene::EnvelopeDecoration<T>::isModified() const
{
    return m_target && !clipEnvelope().keyValues.empty();
}

template <class T> bool TimelineScene::EnvelopeDecoration<T>::sceneEventFilter(QGraphicsItem* watched, QEvent* event)
{
    if (m_eventGuard)
        return false;
    if (!m_target || m_target->isMuted())
        return false;
    Vorlix::Util::ScopedFlagInvert const guard(m_eventGuard);
    switch (event->type()) {
    case QEvent::GraphicsSceneMousePress: {
        auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        editStart(watched, mouse->scenePos());
        if (!editInProgress())
            return false;
        auto* pushed = new Vorlix::Util::QtRAII::CursorGuard(nullptr, QCursor(Qt::ArrowCursor));
        QApplication::setOverrideCursor(watched->cursor());
        m_cursorGuard.reset(pushed);
        return true;
    }
    case QEvent::GraphicsSceneMouseMove: {
        if (editInProgress()) {
            auto* mouse = static_cast<QGraphicsSceneMouseEvent*>(event);
            editProcess(mouse->buttonDownScenePos(Qt::LeftButton), mouse->scenePos());
        }
        return false;
    }
    case QEvent::GraphicsSceneMouseRelease:
        if (editInProgress()) {
            m_cursorGuard.reset();
            editFinish(static_cast<QGraphicsSceneMouseEvent*>(event)->scenePos());
        }
        return false;
    case QEvent::GraphicsSceneMouseDoubleClick: {
        int const index = handleIndexOf(m_handles, watched);
        if (index >= 0)
            editPointByIndex(static_cast<unsigned long>(index));
        return true;
    }
    default:
        return false;
    }
}

template <class T>
QVariant TimelineScene::EnvelopeDecoration<T>::itemChange(GraphicsItemChange change, QVariant const& value)
{
    if (change == ItemSceneChange && scene() && m_line)
        deinit();
    else if (change == ItemSceneHasChanged)
        init();
    return QGraphicsItem::itemChange(change, value);
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::init()
{
    if (!scene())
        return;
    m_line.reset(new EnvelopeItem);
    scene()->addItem(m_line.data());
    m_line->installSceneEventFilter(this);
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::deinit()
{
    if (!m_line)
        return;
    m_line->removeSceneEventFilter(this);
    if (QGraphicsScene* owner = m_line->scene())
        owner->removeItem(m_line.data());
    m_line.reset();
}

template <class T> TimelineScene::HandleItem* TimelineScene::EnvelopeDecoration<T>::createHandle() const
{
    auto* pixmap = new QGraphicsPixmapItem;
    pixmap->setTransformationMode(Qt::SmoothTransformation);
    pixmap->setShapeMode(QGraphicsPixmapItem::BoundingRectShape);
    auto* handle = new HandleItem(pixmap);
    handle->setAcceptHoverEvents(true);
    handle->setFlag(ItemIsSelectable, false);
    handle->setFlag(ItemIgnoresTransformations);
    return handle;
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::commitEdit(qint64 timestamp)
{
    if (clipEnvelopePointer() == clipEnvelopePointerOverrided())
        return;
    if (!abort())
        setClipEnvelope(new T(currentEnvelope()));
    if (!target())
        return;
    if (TimelineScene* owner = TimelineItems::sceneOf(target()))
        owner->onEditFinished(timestamp, false);
    overrideClipEnvelope(nullptr);
    currentEnvelope() = clipEnvelope();
    updateDecoration();
}

template <class T> void TimelineScene::EnvelopeDecoration<T>::rebuildHandles(std::size_t count)
{
    m_handles.clear();
    for (std::size_t i = 0; i < count; ++i) {
        HandleItem* handle = createHandle();
        scene()->addItem(handle);
        handle->installSceneEventFilter(this);
        m_handles.emplace_back(handle, itemDefferedDeleter);
    }
}

template class TimelineScene::EnvelopeDecoration<Animation::VolumeEnvelope>;
template class TimelineScene::EnvelopeDecoration<Animation::TransformationEnvelope>;
