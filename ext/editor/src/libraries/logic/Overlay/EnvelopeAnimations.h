#pragma once

#include "Animation/Item.h"
#include "Animation/ItemTypes.h"

#include <QAbstractAnimation>
#include <QGraphicsTransform>
#include <QRectF>

class QTimeLine;

// Sets the "opacity" of its parent from a movement envelope. It is driven through a time mediator over the
// overlay's range, so the time it is given is the time since the overlay's start; it follows that time
// only while paused, as a seeked animation is.
class EnvelopeOpacityAnimation : public QAbstractAnimation
{
public:
    explicit EnvelopeOpacityAnimation(QObject* parent);
    ~EnvelopeOpacityAnimation() override;

    // A null envelope empties the copy. Nothing is refreshed.
    void setEnvelope(Animation::TransformationEnvelope const* envelope);
    // Applies the opacity of the current time at once.
    void setTimings(int start, int end, int sourcePosition, int sourceDuration);

    int duration() const override;

protected:
    void updateCurrentTime(int time) override;

private:
    Animation::TransformationEnvelope m_envelope;
    QObject* m_target = nullptr;
    int m_start = 0;
    int m_end = 0;
    int m_sourcePosition = 0;
    int m_sourceDuration = 0;
};

// Moves, scales and rotates an item by a movement envelope whose matrices are in uniform coordinates of
// the rectangle, following the time line: outside [start, end] and without keys it changes nothing.
class EnvelopeTransformationTransform : public QGraphicsTransform
{
public:
    EnvelopeTransformationTransform(QTimeLine const* timeline, int start, int end, int sourcePosition,
        int sourceDuration, QRectF const& rect, QObject* parent);
    ~EnvelopeTransformationTransform() override;

    void setEnvelope(Animation::TransformationEnvelope const* envelope);

    void applyTo(QMatrix4x4* matrix) const override;

private:
    Animation::TransformationEnvelope m_envelope;
    QTimeLine const* m_timeline = nullptr;
    int m_start = 0;
    int m_end = 0;
    int m_sourcePosition = 0;
    int m_sourceDuration = 0;
    QRectF m_rect;
};

namespace Overlay {
// Where an envelope over a source of that duration stands `sinceSourceStart` ms into it. A source without
// length stands at its start, so no key frame is ever read at a non-finite position.
double envelopePosition(int sinceSourceStart, int sourceDuration);
} // namespace Overlay
