#pragma once

#include <QMap>
#include <QPointer>
#include <QSequentialAnimationGroup>

class PropertyAnimationControlled;

// A sequence of controlled property animations, seeked while paused: the children that are not current
// keep their properties at the defaults, unless the current child animates a property of the same name.
class SequentialAnimationControlled : public QSequentialAnimationGroup
{
    Q_OBJECT
public:
    explicit SequentialAnimationControlled(QObject* parent = nullptr);
    ~SequentialAnimationControlled() override;

    // Other children (pauses, groups) are added as to any group; while one is current, every controlled
    // child keeps its default.
    using QSequentialAnimationGroup::addAnimation;
    void addAnimation(PropertyAnimationControlled* animation);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QMap<QAbstractAnimation*, QPointer<PropertyAnimationControlled>> m_controlled;
};
