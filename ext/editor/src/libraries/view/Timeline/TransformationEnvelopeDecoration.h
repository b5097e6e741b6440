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
    QGraphicsItem* arrowOf(HandleItem* handle) const { return m_arrows.value(handle); }

    void updateDecoration() override;
    void addPoint(QPointF const& scenePos) override;
    void clearPoints() override;
    void notify(Animation::KeyValueEditRequest<Animation::TransformationEnvelope> const& request) override;

    void editFinish(QPointF const& scenePos) override;
    Animation::TransformationEnvelope const* clipEnvelopePointer() const override;
    Animation::TransformationEnvelope const* clipEnvelopePointerOverrided() const override;
    void setClipEnvelope(Animation::TransformationEnvelope* envelope) override;
    void overrideClipEnvelope(Animation::TransformationEnvelope const* envelope) override;
    Transformation::Object mapValueFromScenePoint(QPointF const& scenePos) const override;
    QPointF mapScenePointFromKeyValue(Key const& key) const override;
    void showToolTipAt(QPointF const& scenePos) const override;
    bool pointAvailable(unsigned long index) const override;
    void editPointByIndex(unsigned long index) override;

protected:
    // A segment needs a key on each side.
    std::optional<std::size_t> segmentAt(QPointF const& scenePos) const override;
    void segmentGrabbed(std::size_t index, QPointF const& scenePos) override;
    // Keys move in time only: their values are the player tools'.
    bool dragKeys(QPointF const& pressScenePos, QPointF const& scenePos) override;

private:
    // The target's envelope of this mode as the item shows it.
    Animation::TransformationEnvelope const* shownEnvelope() const;

    Mode m_mode;
    double m_pressOffset = 0; // from the pointer's step to the dragged segment's left key
    QMap<HandleItem*, QGraphicsItem*> m_arrows;
};
