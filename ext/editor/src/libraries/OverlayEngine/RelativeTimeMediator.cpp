#include "RelativeTimeMediator.h"

#include <QTimeLine>

#include <algorithm>

RelativeTimeMediator::RelativeTimeMediator(QObject* parent)
    : QObject(parent)
{ }

RelativeTimeMediator::RelativeTimeMediator(QTimeLine* timeLine, QObject* parent)
    : QObject(parent)
{
    if (timeLine)
        connect(timeLine, &QTimeLine::frameChanged, this, &RelativeTimeMediator::setCurrentTime);
}

RelativeTimeMediator::~RelativeTimeMediator() = default;

void RelativeTimeMediator::setRelativeRange(int start, int end)
{
    m_start = start;
    m_end = end;
}

QPair<int, int> RelativeTimeMediator::range() const
{
    return qMakePair(m_start, m_end);
}

void RelativeTimeMediator::setCurrentTime(int time)
{
    emit sourceTimeChanged(time);
    if (m_start <= time && time <= m_end)
        emit timeChanged(std::max(0, time - m_start));
}
