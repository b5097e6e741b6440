#include "glmanager/IOglTask.h"

#include <condition_variable>
#include <mutex>

#include <glog/logging.h>

#include "glmanager/OglManager.h"

namespace Vorlix::Ogl {

struct IOglTask::Impl
{
    OglCapability required = OglCapabilityBasic;
    bool timed = false;
    mutable std::mutex mutex;
    std::condition_variable completed;
    bool complete = false;
    bool ran = false;
    std::string error;
    long long runTime = -1;
};

IOglTask::IOglTask(OglCapability required, bool timed)
    : d(new Impl)
{
    d->required = required;
    d->timed = timed;
}

IOglTask::~IOglTask() = default;

void IOglTask::WaitForComplete()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    if (d->complete)
        return;
    // The OpenGL thread runs its tasks one after the other: it would wait for itself.
    if (OglManager::GetInstance()->IsOglThread()) {
        LOG(ERROR) << "OpenGL task waited for on the OpenGL thread";
        return;
    }
    d->completed.wait(lock, [this] { return d->complete; });
}

bool IOglTask::IsComplete() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->complete;
}

bool IOglTask::WasRun() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->ran;
}

std::string IOglTask::GetError() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->error;
}

long long IOglTask::GetRunTime() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->runTime;
}

OglCapability IOglTask::GetRequiredCapability() const
{
    return d->required;
}

bool IOglTask::IsTimed() const
{
    return d->timed;
}

void IOglTask::Complete(bool ran, const std::string& error, long long runTime)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->complete = true;
        d->ran = ran;
        d->error = error;
        d->runTime = d->timed ? runTime : -1;
    }
    d->completed.notify_all();
}

} // namespace Vorlix::Ogl
