#pragma once

#include "Timeline/ClipItem.h"

#include "CenterAlignmentItem.h"

#include "Animation/Item.h"

#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QScopedPointer>
#include <QSharedPointer>

#include <optional>
#include <vector>

namespace Vorlix::Util::QtRAII {
class CursorGuard;
}

// A centring item that holds one child of a known type.
template <class T> class CenterAlignmentItemT : public CenterAlignmentItem
{
public:
    explicit CenterAlignmentItemT(T* child, QGraphicsItem* parent = nullptr)
        : CenterAlignmentItem(child, parent)
        , m_item(child)
    { }

    T* item() const { return m_item; }

private:
    T* m_item;
};

// A draggable point of an envelope, centred on its key's scene point; it keeps its pixel size.
class TimelineScene::HandleItem : public CenterAlignmentItemT<QGraphicsPixmapItem>
{
public:
    explicit HandleItem(QGraphicsPixmapItem* item);

    void setNormalPixmap(QPixmap const& pixmap);
    void setActivePixmap(QPixmap const& pixmap);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    QPixmap normalPixmap() const { return m_normal; }
    QPixmap activePixmap() const { return m_activePixmap; }

private:
    void refresh();

    QPixmap m_normal;
    QPixmap m_activePixmap;
    bool m_active = false;
};

// The line of an envelope, clipped to its clip's rectangle.
class TimelineScene::EnvelopeItem : public QGraphicsPathItem
{
public:
    EnvelopeItem();

    void setClipRect(QRectF const& rect);
    QRectF clipRect() const { return m_clipRect; }

    QPainterPath shape() const override;
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QRectF m_clipRect;
    // The shape last made, with the line, pen and clip it was made of.
    mutable QPainterPath m_shape;
    mutable QPainterPath m_shapeLine;
    mutable QPen m_shapePen;
    mutable QRectF m_shapeClip;
    mutable bool m_shapeKept = false;
};

using HandleList = std::vector<QSharedPointer<TimelineScene::HandleItem>>;

// The index of the handle that is `item` or `item`'s top-level item; -1 for none.
int handleIndexOf(HandleList const& handles, QGraphicsItem const* item);
// Deletes a released item: at once outside a scene, otherwise from the event loop, so that an item
// is never destroyed inside its own event handling.
void itemDefferedDeleter(QGraphicsItem* item);

// The editable layer of one envelope of one clip item: a line and a handle per key of a working copy,
// which the clip item shows while the mouse drags and which goes to the model on release. The kind of
// envelope decides, through the virtual operations, how keys map to the scene and what a drag changes.
template <class T>
class TimelineScene::EnvelopeDecoration : public QGraphicsItem,
                                          public TimelineScene::BaseItem<TimelineScene::EnvelopeDecoration<T>>
{
public:
    using Envelope = T;
    using Value = typename T::ValueType;
    using Key = typename T::Key;

    EnvelopeDecoration();
    ~EnvelopeDecoration() override;

    void enableEnvelope(ClipItem* item);
    ClipItem*& targetItem() { return m_target; }
    ClipItem* target() const { return m_target; }
    bool editInProgress() const { return m_target && m_currentHandle; }
    void abortEdit();

    virtual qint64 editTimestamp(QPointF const& scenePos) const;
    virtual void updateDecoration() = 0;
    virtual void addPoint(QPointF const& scenePos);
    virtual void clearPoints();
    void removePoint(QGraphicsItem const* item);
    void editPoint(QGraphicsItem const* item);
    void resetPoint(QGraphicsItem const* item);
    void copyPoint(QGraphicsItem const* item);
    void pastePoint(QPointF const& scenePos);
    bool canPaste() const { return m_target && m_copied.has_value(); }
    double clipMinimalGap() const;

    bool isPoint(QGraphicsItem const* item) const;
    bool isEnvelope(QGraphicsItem const* item) const;
    bool isEmpty() const { return m_handles.size() < 3; }
    bool isModified() const;

    HandleList& handles() { return m_handles; }
    HandleList const& handles() const { return m_handles; }
    QScopedPointer<EnvelopeItem>& envelopePath() { return m_line; }
    EnvelopeItem* envelopeLine() const { return m_line.data(); }
    HandleItem*& currentHandle() { return m_currentHandle; }
    HandleItem* currentHandle() const { return m_currentHandle; }
    int& currentHandleIndex() { return m_currentIndex; }
    bool& eventGuard() { return m_eventGuard; }
    QScopedPointer<Vorlix::Util::QtRAII::CursorGuard>& cursorGuard() { return m_cursorGuard; }
    T& currentEnvelope() { return m_currentEnvelope; }
    T const& currentEnvelope() const { return m_currentEnvelope; }
    bool& abort() { return m_abort; }

    void init();
    void deinit();
    bool isInitialized() const { return scene() && m_line; }
    HandleItem* createHandle() const;

    // A drag, as the scene's events drive it: the press on a handle or on the line (a segment between
    // two keys), the moves, the release.
    void editStart(QGraphicsItem const* item, QPointF const& scenePos);
    void editProcess(QPointF const& pressScenePos, QPointF const& scenePos);
    virtual void editFinish(QPointF const& scenePos);
    bool segmentDrag() const { return m_segmentDrag; }

    // The envelope's step at a scene point: the clip's source time over its source length.
    virtual double mapStepFromScenePoint(QPointF const& scenePos) const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    // The segment a press on the line at the point drags (its left key's index), if the kind drags one there.
    virtual std::optional<std::size_t> segmentAt(QPointF const& scenePos) const = 0;
    // The segment's drag has begun: the kind keeps what its moves start from.
    virtual void segmentGrabbed(std::size_t index, QPointF const& scenePos) = 0;
    // Moves the working copy's keys for the pointer; false when there is nothing to move or show.
    virtual bool dragKeys(QPointF const& pressScenePos, QPointF const& scenePos) = 0;
    // A copy of the model's envelope, or an empty one.
    virtual T clipEnvelope() const;
    virtual T const* clipEnvelopePointer() const = 0;
    virtual T const* clipEnvelopePointerOverrided() const = 0;
    virtual void setClipEnvelope(T* envelope) = 0;
    virtual void overrideClipEnvelope(T const* envelope) = 0;
    virtual Value mapValueFromScenePoint(QPointF const& scenePos) const = 0;
    virtual QPointF mapScenePointFromKeyValue(Key const& key) const = 0;
    virtual void showToolTipAt(QPointF const& scenePos) const = 0;
    virtual bool pointAvailable(unsigned long index) const = 0;
    virtual void editPointByIndex(unsigned long index) = 0;

    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;

    // The end of a drag: the working copy goes to the model unless aborted or unchanged (the mouse
    // did not move), and the item shows the model again.
    void commitEdit(qint64 timestamp);
    // The release of all handles, and a new one per key, added to the scene and filtered here.
    void rebuildHandles(std::size_t count);
    // Whether the target's timing maps envelope time to the scene (a source of no length does not).
    bool timingUsable() const;
    // The model clip of the target, supplied by the scene while the item has none yet; null without either.
    Timeline::Clip const* modelClip() const;

    // The working copy to show: null before the decoration has a line, else refreshed from the model
    // unless a drag is in progress.
    T* workingCopyToShow();
    // Hides the line and the handles when there is no target or its timing maps nothing; whether there is
    // anything to show.
    bool showsTarget();
    // The handles at the points, one each in order: shown inside the clip, usable unless it is muted.
    void placeHandles(std::vector<QPointF> const& points, Qt::CursorShape cursor);
    // The line along the path, clipped to the clip; the kind sets its cursor.
    void drawLine(QPainterPath const& path);

    // The steps the key at the index may take in a drag: within the clip, and the minimal gap away from
    // the keys on either side of it.
    struct StepLimits
    {
        double lowest;
        double highest;
        double clipEnd; // the step at the clip's right edge
    };
    StepLimits stepLimits(std::size_t index) const;

private:
    HandleList m_handles;
    QScopedPointer<EnvelopeItem> m_line;
    HandleItem* m_currentHandle = nullptr;
    int m_currentIndex = -1;
    bool m_eventGuard = false;
    QScopedPointer<Vorlix::Util::QtRAII::CursorGuard> m_cursorGuard;
    ClipItem* m_target = nullptr;
    T m_currentEnvelope;
    bool m_segmentDrag = false;
    bool m_abort = false;
    std::optional<Value> m_copied;
};

extern template class TimelineScene::EnvelopeDecoration<Animation::VolumeEnvelope>;
extern template class TimelineScene::EnvelopeDecoration<Animation::TransformationEnvelope>;
