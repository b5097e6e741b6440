#pragma once

#include "Task/Object.h"

#include <corebase/RefCountable.h>

#include <QMap>

#include <deque>

namespace Vorlix::Proc {
class IStreamVideo;
class IDataVideo;
} // namespace Vorlix::Proc

namespace FilmStrip {

// Reads the frames at the listed times (ms, ascending) of one processed stream, on a pooled thread.
// It holds its own reference to the stream, so the engine that made it may go first.
class FramesExtractor : public Task::Object::Executor
{
public:
    FramesExtractor(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream, std::deque<long long> const& times);
    ~FramesExtractor() override;

    using Task::Object::Executor::execute;
    void execute(Task::Object::Reporter* reporter) override;

    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> stream;
    std::deque<long long> times;
    QMap<long long, Vorlix::RefPtr<Vorlix::Proc::IDataVideo>> frames; // a missing frame is kept as none
};

} // namespace FilmStrip
