#pragma once

#include <QMetaType>

namespace Progress {

// The state of an analysis run, as its helpers and the detection notifications tell it.
enum State : int {
    Idle = 0,
    Running = 1,
    Failed = 2,
    Cancelled = 3,
    Finished = 4,
};

} // namespace Progress

Q_DECLARE_METATYPE(Progress::State)
