#include "VMagnet.h"

#include "VSlider.h"

#include <cstdlib>

VMagnetSliderThumbPoint::VMagnetSliderThumbPoint(VSliderThumb* thumb)
    : m_thumb(thumb)
{ }

int VMagnetSliderThumbPoint::position() const
{
    return m_thumb ? m_thumb->value() : 0;
}

VMagnet::VMagnet(int position)
    : m_position(position)
{ }

void VMagnet::attachPoint(VMagnetAbstractPoint* point, const Magnetism& magnetism)
{
    if (point)
        m_points[point] = magnetism;
}

void VMagnet::detachPoint(VMagnetAbstractPoint* point)
{
    m_points.erase(point);
}

int VMagnet::moveTo(int requested)
{
    for (const auto& [point, magnetism] : m_points) {
        const long long target = point->position();
        const long long old = m_position;
        const long long distance = std::llabs(target - requested);

        // Attract when approaching a point, hold when leaving the point the magnet sits on.
        long long catchDistance = 0;
        if (requested != old) {
            const bool upwards = requested > old;
            if (old < target)
                catchDistance = upwards ? magnetism.attractFromBelow : magnetism.holdBelow;
            else if (old > target)
                catchDistance = upwards ? magnetism.holdAbove : magnetism.attractFromAbove;
            else
                catchDistance = upwards ? magnetism.holdAbove : magnetism.holdBelow;
        }
        if (catchDistance >= distance) {
            m_position = static_cast<int>(target);
            return m_position;
        }
    }
    m_position = requested;
    return m_position;
}
