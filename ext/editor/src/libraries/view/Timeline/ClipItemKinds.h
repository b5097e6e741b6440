#pragma once

#include "Timeline/ClipItem.h"

#include "StickyFreeLine.h"

#include <QByteArray>

// A video or picture clip: thumbnail, transition marker, adjustment and stabilisation badges. It is
// also the sticky area right under it that holds its own sound.
class TimelineScene::VideoClipItem : public TimelineScene::ClipItem, public StickyFreeLine
{
public:
    VideoClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip);
    ~VideoClipItem() override;

    void alignStickyArea();
    TransitionItem* transitionItem() const { return m_transition; }
    void forgetTransition(TransitionItem const* marker);
    IndicationItem* stabilizationBadge() const { return m_stabilization; }
    AdjustmentsIndicator* adjustmentsBadge() const { return m_adjustments; }
    QColor outlineColor() const;
    QColor mutedOutlineColor() const;

    using StickyFreeLine::findStickyPoint;
    StickyPoint findStickyPoint(QPointF const& point, QGraphicsItem* item) override;
    bool isAcceptable(QList<QGraphicsItem*> const& items) const override;
    // The clip whose video clip alone may take the item, or null when none would.
    static Timeline::Clip const* acceptingClip(QGraphicsItem const* item);

    QPixmap leftResizeHandler() const override;
    QPixmap rightResizeHandler() const override;
    void updateContent() override;
    void updateScale() override;
    bool followsScale() const override;
    int cropEnvelopeMargin() const override;
    int moveEnvelopeMargin() const override;
    QPixmap envelopeHandlePixmap() const override;
    QPixmap envelopeActiveHandlePixmap() const override;
    QPixmap envelopeArrowPixmap() const override;
    QPixmap envelopeActiveArrowPixmap() const override;
    QColor envelopeColor() const override;
    QColor envelopeActiveColor() const override;
    QColor linkColor() const override;
    QColor normalBgColor() const override;
    QColor hoverBgColor() const override;
    QColor pressedBgColor() const override;
    QColor selectedBgColor() const override;
    QColor mutedBgColor() const override;
    QColor fontColor() const override;
    int height() const override;
    void drawBackground(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    void drawImageContent(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

    void scenePositionChanged(QPointF const& at) override;

protected:
    QVariant itemChange(GraphicsItemChange change, QVariant const& value) override;
    // Its sound moves with it as the main line's clips carry their slaves: quietly while the line lays out quietly.
    void placeItem(QGraphicsItem* item, QPointF const& at) override;
    void shiftItem(QGraphicsItem* item, QPointF const& to) override;

private:
    bool overlayTrack() const;

    TransitionItem* m_transition = nullptr;
    // How far under the item's top its area starts, as the last full alignment found it.
    double m_slotDrop = 0.0;
    IndicationItem* m_stabilization;
    AdjustmentsIndicator* m_adjustments;
};

// An audio clip with its waveform.
class TimelineScene::AudioClipItem : public TimelineScene::ClipItem
{
public:
    AudioClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip);
    ~AudioClipItem() override;

    void resolveContentView();
    void drawWaveform(QPainter* painter);
    AdjustmentsIndicator* adjustmentsBadge() const { return m_adjustments; }
    QColor waveformColor() const { return m_waveform; }

    QPixmap leftResizeHandler() const override;
    QPixmap rightResizeHandler() const override;
    void updateContent() override;
    void updateScale() override;
    bool followsScale() const override;
    QPixmap envelopeHandlePixmap() const override;
    QPixmap envelopeActiveHandlePixmap() const override;
    QPixmap envelopeArrowPixmap() const override;
    QPixmap envelopeActiveArrowPixmap() const override;
    QColor envelopeColor() const override;
    QColor envelopeActiveColor() const override;
    QColor linkColor() const override;
    QColor normalBgColor() const override { return m_normal; }
    QColor hoverBgColor() const override { return m_hover; }
    QColor pressedBgColor() const override { return m_pressed; }
    QColor selectedBgColor() const override { return m_selected; }
    QColor mutedBgColor() const override { return m_muted; }
    QColor fontColor() const override { return m_font; }
    int height() const override;
    void drawBackground(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;

private:
    QColor m_normal;
    QColor m_hover;
    QColor m_pressed;
    QColor m_selected;
    QColor m_muted;
    QColor m_waveform;
    QColor m_font;
    AdjustmentsIndicator* m_adjustments;
};

// Stands for a voice-over while it is recorded.
class TimelineScene::FakeAudioClipItem : public TimelineScene::ClipItem
{
public:
    FakeAudioClipItem();

    // The recording's length and file, as the scene words it.
    using ClipItem::setCaption;

    QPixmap leftResizeHandler() const override { return {}; }
    QPixmap rightResizeHandler() const override { return {}; }
    QPixmap envelopeHandlePixmap() const override { return {}; }
    QPixmap envelopeActiveHandlePixmap() const override { return {}; }
    QPixmap envelopeArrowPixmap() const override { return {}; }
    QPixmap envelopeActiveArrowPixmap() const override { return {}; }
    QColor envelopeColor() const override { return {}; }
    QColor envelopeActiveColor() const override { return {}; }
    QColor linkColor() const override;
    QColor normalBgColor() const override;
    QColor hoverBgColor() const override;
    QColor pressedBgColor() const override;
    QColor selectedBgColor() const override;
    QColor mutedBgColor() const override { return {}; }
    QColor fontColor() const override;
    int height() const override { return 48; }
};

// A title, callout or sticker: an icon and the title's text.
class TimelineScene::TitleClipItem : public TimelineScene::ClipItem
{
public:
    TitleClipItem(StickyLinksSynchronizer* synchronizer, Timeline::Clip const* clip);

    bool isTextTitle() const { return m_textTitle; }

    QPixmap leftResizeHandler() const override;
    QPixmap rightResizeHandler() const override;
    void updateContent() override;
    int moveEnvelopeMargin() const override;
    QPixmap envelopeHandlePixmap() const override;
    QPixmap envelopeActiveHandlePixmap() const override;
    QPixmap envelopeArrowPixmap() const override;
    QPixmap envelopeActiveArrowPixmap() const override;
    QColor envelopeColor() const override;
    QColor envelopeActiveColor() const override;
    QColor linkColor() const override;
    QColor normalBgColor() const override;
    QColor hoverBgColor() const override;
    QColor pressedBgColor() const override;
    QColor selectedBgColor() const override;
    QColor mutedBgColor() const override;
    QColor fontColor() const override;
    int height() const override { return 38; }
    void drawImageContent(QPainter* painter, QStyleOptionGraphicsItem const* option, QWidget* widget) override;
    QPainterPath shape() const override;

private:
    bool m_textTitle = false;
    QByteArray m_tag;
};
