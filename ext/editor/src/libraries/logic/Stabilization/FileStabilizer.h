#pragma once

#include "Task/Object.h"

namespace Types {
class String;
}

namespace Stabilization {

// The extension of the file a stabilizer encodes into before it is complete: "temp".
extern char const* const TEMP_EXTENSION;

// The executor of one stabilization task. Its outcome is read once the task has ended.
class FileStabilizer : public Task::Object::Executor
{
public:
    enum Result : int {
        Running = 0, // or not started
        Cancelled = 1,
        Failed = 2,
        Succeeded = 3,
        Reused = 4, // the output of an earlier run of the same range and settings
    };

    ~FileStabilizer() override;

    // The processing error code of the last failure, 0 when none.
    virtual int errorCode() const = 0;
    // Empty unless a usable output file exists (results 3 and 4).
    virtual Types::String const& filePathOutput() const = 0;
    virtual int result() const = 0;
};

} // namespace Stabilization
