#pragma once

#include <QTimeLine>

namespace Vorlix::Proc {

// The time line of an overlay scene: its frame is the scene time in milliseconds, exactly. A plain
// linear time line over frames 0..duration computes frame = int(duration * (t / duration)), which
// rounding puts at t - 1 for many t (510 ms gives frame 509), so animations ran a millisecond late.
class SceneTimeLine : public QTimeLine
{
    Q_OBJECT

public:
    explicit SceneTimeLine(int duration, QObject* parent = nullptr);

    // Half a frame up, so the truncating frame computation lands on the time itself.
    qreal valueForTime(int msec) const override;
};

} // namespace Vorlix::Proc
