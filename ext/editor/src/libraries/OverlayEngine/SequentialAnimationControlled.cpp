#include "SequentialAnimationControlled.h"

#include "PropertyAnimationControlled.h"

SequentialAnimationControlled::SequentialAnimationControlled(QObject* parent)
    : QSequentialAnimationGroup(parent)
{ }

SequentialAnimationControlled::~SequentialAnimationControlled() = default;

void SequentialAnimationControlled::addAnimation(PropertyAnimationControlled* animation)
{
    if (!animation)
        return;
    m_controlled.insert(animation, animation);
    QSequentialAnimationGroup::addAnimation(animation);
}

void SequentialAnimationControlled::updateCurrentTime(int currentTime)
{
    if (state() != QAbstractAnimation::Paused)
        return;
    QSequentialAnimationGroup::updateCurrentTime(currentTime);

    QAbstractAnimation* const current = currentAnimation();
    PropertyAnimationControlled* const currentControlled = m_controlled.value(current);
    QByteArray const currentName = currentControlled ? currentControlled->propertyName() : QByteArray();
    for (auto it = m_controlled.cbegin(); it != m_controlled.cend(); ++it) {
        PropertyAnimationControlled* const child = it.value();
        // A child taken out of the group or deleted no longer belongs to the sequence.
        if (!child || it.key() == current || indexOfAnimation(child) < 0)
            continue;
        if (child->propertyName() != currentName)
            child->restoreTargetDefaultValue();
    }
}
