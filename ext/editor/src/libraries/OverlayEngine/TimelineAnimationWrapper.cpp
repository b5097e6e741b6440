#include "TimelineAnimationWrapper.h"

#include <QAbstractAnimation>

TimelineAnimationWrapper::TimelineAnimationWrapper(QAbstractAnimation* animation, QObject* parent)
    : QObject(parent)
    , m_animation(animation)
{
    if (!m_animation)
        return;
    m_animation->setParent(this);
    // Started or stopped from outside, the animation is no longer where this wrapper left it.
    connect(m_animation, &QAbstractAnimation::stateChanged, this, [this] { m_stoppedAtEnd = false; });
}

TimelineAnimationWrapper::~TimelineAnimationWrapper()
{
    if (m_animation && m_animation->state() != QAbstractAnimation::Stopped)
        m_animation->stop();
}

void TimelineAnimationWrapper::setCurrentTime(int time)
{
    if (!m_animation)
        return;
    int const duration = m_animation->duration();
    if (duration >= 0 && time > duration)
        time = duration;

    bool justStarted = false;
    if (m_animation->state() == QAbstractAnimation::Stopped) {
        // An animation put at its end stops itself; seeked there again, it is already in place, and
        // restarting it on every later frame would only rewind it and walk it back.
        if (m_stoppedAtEnd && m_animation->currentTime() == time)
            return;
        // Starting moves the animation while it runs, which controlled animations do not write: the seek
        // below must then always happen.
        m_animation->start(QAbstractAnimation::KeepWhenStopped);
        m_animation->pause();
        justStarted = true;
    }
    if (justStarted || m_animation->currentTime() != time)
        m_animation->setCurrentTime(time);
    m_stoppedAtEnd = m_animation->state() == QAbstractAnimation::Stopped;
}
