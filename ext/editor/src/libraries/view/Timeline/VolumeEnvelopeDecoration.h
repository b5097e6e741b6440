#pragma once

#include "Timeline/EnvelopeDecoration.h"

// The volume line of a clip: gain 0 at the bottom of the painted area, 1 at the top, with anchor keys
// at both ends of the clip's media. Points move up and down (inner points also sideways), segments up
// and down; the gain shows in percent.
class TimelineScene::VolumeEnvelopeDecoration
    : public TimelineScene::EnvelopeDecoration<Animation::VolumeEnvelope>
{
public:
    VolumeEnvelopeDecoration();
    ~VolumeEnvelopeDecoration() override;

    qint64 editTimestamp(QPointF const& scenePos) const override;
    void updateDecoration() override;
    bool segmentDrag() const { return m_segmentDrag; }


    void editStart(QGraphicsItem const* item, QPointF const& scenePos) override;
    void editProcess(QPointF const& pressScenePos, QPointF const& scenePos) override;
    void editFinish(QPointF const& scenePos) override;
    Animation::VolumeEnvelope clipEnvelope() const override;
    Animation::VolumeEnvelope const* clipEnvelopePointer() const override;
    Animation::VolumeEnvelope const* clipEnvelopePointerOverrided() const override;
    void setClipEnvelope(Animation::VolumeEnvelope* envelope) override;
    void overrideClipEnvelope(Animation::VolumeEnvelope const* envelope) override;
    double mapValueFromScenePoint(QPointF const& scenePos) const override;
    double mapStepFromScenePoint(QPointF const& scenePos) const override;
    QPointF mapScenePointFromKeyValue(Key const& key) const override;
    void showToolTipAt(QPointF const& scenePos) const override;
    bool pointAvailable(unsigned long index) const override;
    void editPointByIndex(unsigned long index) override;

private:
    // The band of values in item units: 1 on its top edge, 0 on its bottom edge.
    QRectF valueBand() const;
    int halfHandle() const;

    bool m_segmentDrag = false;
    double m_leftStart = 0;
    double m_rightStart = 0;
};
