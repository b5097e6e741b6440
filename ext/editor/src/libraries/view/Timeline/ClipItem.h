#pragma once

#include "Timeline/ItemSupport.h"
#include "Timeline/TimelineScene.h"

#include "Animation/ItemTypes.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include <QFont>
#include <QGraphicsItem>
#include <QMarginsF>
#include <QPixmap>
#include <QTransform>

#include <optional>

class StickyLinksSynchronizer;

// The item of one clip: its place and width are the clip's timing in milliseconds, its height the
// kind's in pixels. It paints in device pixels through the inverse of the view's viewport transform,
// so pens, icons and text keep their size at every zoom. The kinds give colours, pictures and sizes.
class TimelineScene::ClipItem : public QGraphicsItem, public TimelineScene::BaseItem<TimelineScene::ClipItem>
{
public:
    enum ResizeBorder : int { LeftBorder = 0, RightBorder = 1, NoBorder = 2 };

    // A proposed trim: the timing the item would take, the border trimmed and the spacer shown.
    struct ResizeContext
    {
        ResizeBorder border = NoBorder;
        qint64 spacing = 0;
        Timeline::ClipTiming timing;
    };

    class IndicationItem;

    // Every kind of clip item: walks over a tape's thousands of members tell clip items apart by this, a cast
    // across the kinds' bases costs several times more.
    enum { Type = UserType + 1 };
    int type() const override { return Type; }
    // The clip item an item of the scene is, else null.
    static ClipItem const* of(QGraphicsItem const* item)
    {
        return item && item->type() == Type ? static_cast<ClipItem const*>(item) : nullptr;
    }
    static ClipItem* of(QGraphicsItem* item) { return item && item->type() == Type ? static_cast<ClipItem*>(item) : nullptr; }

    ClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip);
    ~ClipItem() override;

    Timeline::Clip const* clip() const { return m_clip; }
    StickyLinksSynchronizer* synchronizer() const { return m_synchronizer; }
    TimelineScene* timelineScene() const;
    // The view's look, or an empty one outside a scene with a view.
    TimelineStyle const& timelineStyle() const;
    QTransform viewportTransform() const;

    // Moves of the scene position. Qt tells the item of each (the default) and the item then brings what hangs on it
    // along; a ripple moves thousands of items and the scene turns that off for them meanwhile, telling them itself.
    void setScenePositionChangesSent(bool sent) { setFlag(ItemSendsScenePositionChanges, sent); }
    bool scenePositionChangesSent() const { return flags() & ItemSendsScenePositionChanges; }
    // Tells the item of a move Qt did not tell it of; nothing when it has not moved since it was last told.
    void catchUpScenePosition();
    // Moves a quiet item and tells it at once, as Qt would have told it.
    void placeQuietly(QPointF const& at);
    // A clip item sits at the top of the scene: its place is its scene position, read without mapping.
    QPointF scenePlace() const { return parentItem() ? scenePos() : pos(); }

protected:
    // The timeline scene the item was last put in, kept through the cast that found it: a ripple tells thousands of
    // items of their moves, each asking its scene. Not for the item's destruction, which can come in the scene's.
    TimelineScene* sceneKept() const { return m_sceneKept; }

public:

    // Timing and geometry.
    // True when only the place changed: the shape, the content and the level stay.
    bool setTiming(Timeline::ClipTiming const& timing);
    // The stored timing with the item's x and width, truncated: what the user sees.
    Timeline::ClipTiming timing() const;
    // Only the start and the length of that, without a copy of the timing: the scene asks every item on each move
    // of the play head.
    qint64 shownStart() const { return static_cast<qint64>(scenePlace().x()); }
    qint64 shownDuration() const { return static_cast<qint64>(m_rect.width()); }
    ResizeContext currentContext() const;
    QRectF paintedRect() const;
    QRectF marginArea() const;
    QMarginsF spacerMargins() const;
    QRectF spacerRect() const;
    // The painted rectangle in device pixels.
    QRectF devicePaintedRect() const;
    QRectF imageContentRect() const; // device pixels
    QRectF textContentRect() const; // device pixels
    void setStickyArea(StickyArea* area) { m_stickyArea = area; }
    StickyArea* stickyArea() { return m_stickyArea; }
    StickyArea const* stickyArea() const { return m_stickyArea; }
    QString caption() const { return m_caption; }
    QPixmap contentPixmap() const { return m_contentPixmap; }
    float pixmapScale() const { return m_pixmapScale; }

    // Trimming.
    ResizeContext prepareResize(ResizeContext const& context, ResizeBorder border, qint64 time) const;
    void applyResize(ResizeContext const& context);
    void finishResize();
    ResizeBorder resizeBorder() const { return m_resizeBorder; }
    qint64 spacing() const { return m_spacing; }
    qint64 leftShift() const { return m_leftShift; }
    // The stored timing, as the last setTiming gave it.
    Timeline::ClipTiming const& storedTiming() const { return m_timing; }
    void updateLeftShift();
    // The same with the main track's timing of the clip's timeline at hand, for many items at once, right after
    // setTiming gave the item its timing in that timeline.
    void updateLeftShift(Timeline::Object::TrackTiming const* main);
    // The same when the caller knows the shift: none, as on a main track without transitions.
    void setLeftShift(qint64 shift);

    // Appearance.
    void setHighlight(int highlight);
    int highlight() const { return m_highlight; }
    void setEnvelopesVisible(bool visible);
    bool envelopesVisible() const { return m_envelopesVisible; }
    bool isMuted() const;
    Animation::VolumeEnvelope const* volumeEnvelope() const;
    Animation::TransformationEnvelope const* cropEnvelope() const;
    Animation::TransformationEnvelope const* moveEnvelope() const;
    void overrideVolumeEnvelope(Animation::VolumeEnvelope const* envelope);
    void overrideCropEnvelope(Animation::TransformationEnvelope const* envelope);
    void overrideMoveEnvelope(Animation::TransformationEnvelope const* envelope);

    // A length of device pixels in item units.
    double itemWidthOf(double pixels) const;
    double itemHeightOf(double pixels) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    virtual QPixmap leftResizeHandler() const = 0;
    virtual QPixmap rightResizeHandler() const = 0;
    virtual void updateContent();
    // What follows the zoom alone (badges, markers): all that a zoom step updates, and only on the
    // items that say they have any.
    virtual void updateScale();
    virtual bool followsScale() const;
    // Tells the scene whether the item follows the scale, and skips hidden badges in paints.
    void noteFollowsScale();
    virtual int cropEnvelopeMargin() const;
    virtual int moveEnvelopeMargin() const;
    virtual QPixmap envelopeHandlePixmap() const = 0;
    virtual QPixmap envelopeActiveHandlePixmap() const = 0;
    virtual QPixmap envelopeArrowPixmap() const = 0;
    virtual QPixmap envelopeActiveArrowPixmap() const = 0;
    virtual QColor envelopeColor() const = 0;
    virtual QColor envelopeActiveColor() const = 0;
    virtual QColor linkColor() const = 0;
    virtual QBrush backgroundBrush(QStyleOptionGraphicsItem const* option) const;
    virtual QColor normalBgColor() const = 0;
    virtual QColor hoverBgColor() const = 0;
    virtual QColor pressedBgColor() const = 0;
    virtual QColor selectedBgColor() const = 0;
    virtual QColor mutedBgColor() const = 0;
    virtual QColor fontColor() const = 0;
    virtual int height() const = 0;
    virtual void drawBackground(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    virtual void drawBorder(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    virtual void drawSpacer(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    virtual void drawImageContent(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    virtual void drawTextContent(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    virtual void drawEnvelopes(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget);
    // What follows a move of the item to `at` in the scene.
    virtual void scenePositionChanged(QPointF const& at);
    virtual void onVolumeEnvelopeChanged();
    virtual void onCropEnvelopeChanged();
    virtual void onMoveEnvelopeChanged();

protected:
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;

    void setCaption(QString const& caption) { m_caption = caption; }
    // Whether the item's own paint is under way, which restores the painter at its end.
    bool painting() const { return m_painting.has_value(); }
    void setContentPixmap(QPixmap const& pixmap, float scale);

private:
    void drawEnvelope(QPainter* painter, Animation::TransformationEnvelope const* envelope, double y);
    // The margin area as seen through `viewport`.
    QRectF marginAreaIn(QTransform const& viewport) const;
    void moveToX(double x);
    qint64 leftShiftIn(Timeline::Object::TrackTiming const* main) const;

    QRectF m_rect;
    // The shape last made, for the rectangle it was made of.
    mutable QPainterPath m_shape;
    mutable QRectF m_shapeRect;
    mutable bool m_shapeKept = false;
    // Where the item was when it was last told of a move.
    QPointF m_toldAt;
    TimelineScene* m_sceneKept = nullptr;
    StickyLinksSynchronizer* m_synchronizer;
    Timeline::Clip const* m_clip;
    int m_highlight = 0;
    bool m_resizing = false;
    Timeline::ClipTiming m_timing;
    StickyArea* m_stickyArea = nullptr;
    qint64 m_leftShift = 0;
    ResizeBorder m_resizeBorder = NoBorder;
    qint64 m_spacing = 0;
    float m_pixmapScale = 1.0f;
    QPixmap m_contentPixmap;
    QString m_caption;
    TimelineItems::CaptionLayout m_captionLayout;
    QString m_toolTipCaption;
    long long m_toolTipDuration = -1;
    QFont m_toolTipFont;
    Animation::VolumeEnvelope const* m_volumeOverride = nullptr;
    Animation::TransformationEnvelope const* m_cropOverride = nullptr;
    Animation::TransformationEnvelope const* m_moveOverride = nullptr;
    bool m_envelopesVisible = true;
    // Held while the item paints: each part of a paint asks for the same transform and margins, which are dear to
    // work out (a device transform inverted each time).
    struct PaintGeometry
    {
        QTransform viewport;
        QRectF margins;
        // The painted rectangle in device pixels.
        QRectF painted;
    };
    std::optional<PaintGeometry> m_painting;
};

// A small icon on a clip item that keeps its pixel size; drawn cut at its maximum width.
class TimelineScene::ClipItem::IndicationItem : public QGraphicsItem
{
public:
    explicit IndicationItem(QGraphicsItem* parent);

    void setPixmap(QPixmap const& pixmap);
    QPixmap pixmap() const { return m_pixmap; }
    // The holder's units of one device pixel, given again on every zoom step.
    void setPixelUnits(QSizeF const& units);
    void setIconScale(double scale);
    double iconScale() const { return m_iconScale; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    int maxWidth = 2147483647;

private:
    QPixmap m_pixmap;
    double m_iconScale = 1.0;
    TimelineItems::PixelUnits m_units;
};
