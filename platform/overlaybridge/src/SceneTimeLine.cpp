#include "overlaybridge/SceneTimeLine.h"

#include <QtGlobal>

namespace Vorlix::Proc {

SceneTimeLine::SceneTimeLine(int duration, QObject* parent)
    : QTimeLine(duration, parent)
{
    setEasingCurve(QEasingCurve(QEasingCurve::Linear));
    setFrameRange(0, duration);
}

qreal SceneTimeLine::valueForTime(int msec) const
{
    int const length = duration();
    if (length <= 0)
        return 0;
    msec = qBound(0, msec, length);
    return qMin<qreal>(1, (msec + 0.5) / length);
}

} // namespace Vorlix::Proc
