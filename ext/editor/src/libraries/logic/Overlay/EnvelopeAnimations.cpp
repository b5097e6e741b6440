#include "Overlay/EnvelopeAnimations.h"

#include <gfxbase/Transform.h>

#include <QMatrix4x4>
#include <QTimeLine>
#include <QVariant>

double Overlay::envelopePosition(int sinceSourceStart, int sourceDuration)
{
    if (sourceDuration == 0)
        return 0.0;
    return static_cast<double>(sinceSourceStart) / sourceDuration;
}

EnvelopeOpacityAnimation::EnvelopeOpacityAnimation(QObject* parent)
    : QAbstractAnimation(parent)
    , m_target(parent)
{ }

EnvelopeOpacityAnimation::~EnvelopeOpacityAnimation() = default;

void EnvelopeOpacityAnimation::setEnvelope(Animation::TransformationEnvelope const* envelope)
{
    m_envelope = envelope ? *envelope : Animation::TransformationEnvelope();
}

void EnvelopeOpacityAnimation::setTimings(int start, int end, int sourcePosition, int sourceDuration)
{
    m_start = start;
    m_end = end;
    m_sourcePosition = sourcePosition;
    m_sourceDuration = sourceDuration;
    updateCurrentTime(currentTime());
}

int EnvelopeOpacityAnimation::duration() const
{
    return m_end - m_start;
}

void EnvelopeOpacityAnimation::updateCurrentTime(int time)
{
    if (!m_target || state() != QAbstractAnimation::Paused || time > duration())
        return;
    Transformation::Object const value
        = m_envelope.valueAt(Overlay::envelopePosition(time + m_sourcePosition, m_sourceDuration));
    m_target->setProperty("opacity", value.opacity / 100.0);
}

EnvelopeTransformationTransform::EnvelopeTransformationTransform(QTimeLine const* timeline, int start, int end,
    int sourcePosition, int sourceDuration, QRectF const& rect, QObject* parent)
    : QGraphicsTransform(parent)
    , m_timeline(timeline)
    , m_start(start)
    , m_end(end)
    , m_sourcePosition(sourcePosition)
    , m_sourceDuration(sourceDuration)
    , m_rect(rect)
{
    if (m_timeline)
        connect(m_timeline, &QTimeLine::frameChanged, this, [this] { update(); });
}

EnvelopeTransformationTransform::~EnvelopeTransformationTransform() = default;

void EnvelopeTransformationTransform::setEnvelope(Animation::TransformationEnvelope const* envelope)
{
    m_envelope = envelope ? *envelope : Animation::TransformationEnvelope();
    update();
}

void EnvelopeTransformationTransform::applyTo(QMatrix4x4* matrix) const
{
    if (!matrix || !m_timeline || m_envelope.keyValues.empty())
        return;
    int const time = m_timeline->currentTime();
    if (time < m_start || time > m_end)
        return;
    Transformation::Object const value
        = m_envelope.valueAt(Overlay::envelopePosition(time - m_start + m_sourcePosition, m_sourceDuration));
    QTransform const placed = Vorlix::Gfx::FromUniform(m_rect, value.matrix.toQTransform());
    *matrix = *matrix * QMatrix4x4(placed);
}
