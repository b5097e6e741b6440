#pragma once

#include "Timeline/EnvelopeDecoration.h"

#include "Animation/Requests.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QMap>

// The key frames of a clip's crop (pan and zoom) or move (animation) envelope on a line near the
// clip's bottom or top: they move in time only; their values are the player tools'. It asks those
// tools to edit or clear key frames and highlights the key frame they edit.
class TimelineScene::TransformationEnvelopeDecoration
    : public TimelineScene::EnvelopeDecoration<Animation::TransformationEnvelope>,
      public PubSub::Publisher<Animation::KeyValueEditRequest<Animation::TransformationEnvelope>,
          Animation::ClearRequest<Animation::TransformationEnvelope>>,
      public PubSub::Subscriber<Animation::KeyValueEditRequest<Animation::TransformationEnvelope>>
{
public:
    enum Mode : int { Crop = 0, Move = 1 };

    using Base = TimelineScene::EnvelopeDecoration<Animation::TransformationEnvelope>;
    using Base::handles;

    explicit TransformationEnvelopeDecoration(Mode mode);
    ~TransformationEnvelopeDecoration() override;

    Mode mode() const { return m_mode; }
    bool segmentDrag() const { return m_segmentDrag; }
    QGraphicsItem* arrowOf(HandleItem* handle) const { return m_arrows.value(handle); }

    void updateDecoration() override;
    void addPoint(QPointF const& scenePos) override;
    void clearPoints() override;
    void notify(Animation::KeyValueEditRequest<Animation::TransformationEnvelope> const& request) override;

    void editStart(QGraphicsItem const* item, QPointF const& scenePos) override;
    void editProcess(QPointF const& pressScenePos, QPointF const& scenePos) override;
    void editFinish(QPointF const& scenePos) override;
    Animation::TransformationEnvelope clipEnvelope() const override;
    Animation::TransformationEnvelope const* clipEnvelopePointer() const override;
    Animation::TransformationEnvelope const* clipEnvelopePointerOverrided() const override;
    void setClipEnvelope(Animation::TransformationEnvelope* envelope) override;
    void overrideClipEnvelope(Animation::TransformationEnvelope const* envelope) override;
    Transformation::Object mapValueFromScenePoint(QPointF const& scenePos) const override;
    double mapStepFromScenePoint(QPointF const& scenePos) const override;
    QPointF mapScenePointFromKeyValue(Key const& key) const override;
    void showToolTipAt(QPointF const& scenePos) const override;
    bool pointAvailable(unsigned long index) const override;
    void editPointByIndex(unsigned long index) override;

private:
    // The target's envelope of this mode as the item shows it.
    Animation::TransformationEnvelope const* shownEnvelope() const;

    Mode m_mode;
    bool m_segmentDrag = false;
    double m_pressOffset = 0;
    QMap<HandleItem*, QGraphicsItem*> m_arrows;
};
