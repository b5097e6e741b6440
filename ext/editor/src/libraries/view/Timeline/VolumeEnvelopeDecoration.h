#pragma once

#include "Timeline/EnvelopeDecoration.h"

// The volume line of a clip: gain 0 at the bottom of the painted area, 1 at the top, with anchor keys
// at both ends of the clip's media. Points move up and down (inner points also sideways), segments up
// and down; the gain shows in percent.
class TimelineScene::VolumeEnvelopeDecoration : public TimelineScene::EnvelopeDecoration<Animation::VolumeEnvelope>
{
public:
    VolumeEnvelopeDecoration();
    ~VolumeEnvelopeDecoration() override;

    qint64 editTimestamp(QPointF const& scenePos) const override;
    void updateDecoration() override;

    Animation::VolumeEnvelope const* clipEnvelopePointer() const override;
    Animation::VolumeEnvelope const* clipEnvelopePointerOverrided() const override;
    void setClipEnvelope(Animation::VolumeEnvelope* envelope) override;
    void overrideClipEnvelope(Animation::VolumeEnvelope const* envelope) override;
    double mapValueFromScenePoint(QPointF const& scenePos) const override;
    QPointF mapScenePointFromKeyValue(Key const& key) const override;
    void showToolTipAt(QPointF const& scenePos) const override;
    bool pointAvailable(unsigned long index) const override;
    void editPointByIndex(unsigned long index) override;

protected:
    // The segment from the key at or before the press; past the last key, that key moves alone.
    std::optional<std::size_t> segmentAt(QPointF const& scenePos) const override;
    void segmentGrabbed(std::size_t index, QPointF const& scenePos) override;
    // Segments move up and down; end points up and down only; inner points every way.
    bool dragKeys(QPointF const& pressScenePos, QPointF const& scenePos) override;

private:
    // The band of values in item units: 1 on its top edge, 0 on its bottom edge.
    QRectF valueBand() const;
    int halfHandle() const;

    double m_leftStart = 0; // the dragged segment's values when it was grabbed
    double m_rightStart = 0;
};
