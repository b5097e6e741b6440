#pragma once

#include "Timeline/ClipItem.h"

#include <memory>

class QGraphicsPixmapItem;

namespace Vorlix::Util::QtRAII {
class CursorGuard;
}

// The two trim handles of the edited clip. A drag on one proposes trims that the clip item computes
// and shows, either directly or keeping the longer timing with the difference veiled (spacer mode);
// the scene hears the dragged edge move and the trim end, committed or aborted.
class TimelineScene::ResizeDecoration : public QGraphicsItem, public TimelineScene::BaseItem<TimelineScene::ResizeDecoration>
{
public:
    explicit ResizeDecoration(StickyLinksSynchronizer* synchronizer);
    ~ResizeDecoration() override;

    void enableResize(ClipItem* item);
    ClipItem* clipItem() const { return m_item; }
    bool resizeInProgress() const;
    void abortResize();
    void updateDecoration();
    qint64 resizeTimestamp() const;
    ClipItem::ResizeContext clipContext() const;
    bool spacerMode() const { return m_spacerMode; }
    QGraphicsPixmapItem* leftHandle() const { return m_left; }
    QGraphicsPixmapItem* rightHandle() const { return m_right; }

    // The steps of a trim, with the mouse's scene x.
    void resizeStart(QGraphicsItem const* handle, qint64 time);
    void resizeProcess(qint64 time);
    void resizeFinish();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

protected:
    bool sceneEventFilter(QGraphicsItem* watched, QEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;

private:
    void updateSpacing();

    StickyLinksSynchronizer* m_synchronizer;
    QGraphicsPixmapItem* m_left;
    QGraphicsPixmapItem* m_right;
    std::unique_ptr<Vorlix::Util::QtRAII::CursorGuard> m_cursorGuard;
    bool m_filtering = false;
    qint64 m_grabOffset = 0;
    ClipItem* m_item = nullptr;
    ClipItem::ResizeContext m_reference;
    ClipItem::ResizeContext m_requested;
    bool m_spacerMode = false;
    bool m_aborted = false;
};
