#pragma once

#include <string>

namespace Vorlix::Player {

// A unit of work run by a job executor. The executor owns the jobs it holds and calls Release()
// when a job has run, is cancelled, replaced or cleared.
class IThreadJob
{
public:
    virtual ~IThreadJob() = default;
    virtual void Release() = 0;
    virtual void DoJob() = 0;
    // Identifies the kind of job; queued jobs of the same kind may be replaced by newer ones.
    virtual const std::string& GetGUID() const = 0;
    virtual unsigned long GetJobInstanceId() const = 0;
    virtual void SetJobInstanceId(const unsigned long& id) = 0;
    // Asked of a queued job: may `newer` (of the same kind) replace it?
    virtual bool CanBeReplaced(IThreadJob* newer) = 0;
};

} // namespace Vorlix::Player
