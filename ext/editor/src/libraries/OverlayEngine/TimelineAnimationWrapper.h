#pragma once

#include <QObject>
#include <QPointer>

class QAbstractAnimation;

// Holds an animation paused and seeks it to the times it is given, so that what it animates is a function
// of that time alone. The wrapper owns the animation.
class TimelineAnimationWrapper : public QObject
{
    Q_OBJECT
public:
    TimelineAnimationWrapper(QAbstractAnimation* animation, QObject* parent = nullptr);
    ~TimelineAnimationWrapper() override;

public slots:
    // Times past the animation's duration put it at its end. A time it is already at sets nothing.
    void setCurrentTime(int time);

private:
    QPointer<QAbstractAnimation> m_animation;
    bool m_stoppedAtEnd = false; // the last seek reached the end, where the animation stops itself
};
