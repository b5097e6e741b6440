#pragma once

#include <memory>
#include <string>

#include <corebase/RefCountable.h>
#include <glmanager/OglCapability.h>

namespace Vorlix::Ogl {

class ShaderStorage;

// A piece of OpenGL work run on the manager's OpenGL thread with the shared context current
// (on the manager's own offscreen surface; a task may make it current on a window instead).
class IOglTask : public RefCountImpl<IRefCountable>
{
public:
    // A task is not run (only completed) when the context has less than `required`. With `timed` the
    // manager measures how long Run took.
    explicit IOglTask(OglCapability required = OglCapabilityBasic, bool timed = false);

    virtual void Run(OglCapability capability, const ShaderStorage& shaders) = 0;

    // Blocks until the task has run, was skipped or failed.
    void WaitForComplete();
    bool IsComplete() const;
    // Whether Run was called.
    bool WasRun() const;
    // The failure Run ended with, empty when none.
    std::string GetError() const;
    // Microseconds Run took, for timed tasks; -1 otherwise.
    long long GetRunTime() const;
    OglCapability GetRequiredCapability() const;
    bool IsTimed() const;

protected:
    ~IOglTask() override;

private:
    friend class OglManager;
    void Complete(bool ran, const std::string& error, long long runTime);

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Ogl
