#pragma once

#include <memory>

#include <corebase/RefCountable.h>
#include <glmanager/IOglTask.h>

class QOpenGLContext;
class QSurface;

namespace Vorlix::Ogl {

// The shared OpenGL context of the process and the thread that runs OpenGL work on it, one task
// after the other.
class OglManager
{
public:
    static std::shared_ptr<OglManager> GetInstance();

    ~OglManager();
    OglManager(const OglManager&) = delete;
    OglManager& operator=(const OglManager&) = delete;

    // Creates the context in the format of `surface` and starts the OpenGL thread; later calls only
    // answer whether that worked. On the GUI thread. False without threaded OpenGL.
    bool Initialize(QSurface* surface);
    bool IsInitialized() const;
    // Ends the thread and drops the context; pending tasks complete without running.
    void Deinitialize();

    OglCapability GetCapability() const;
    // The context; current only on the OpenGL thread.
    QOpenGLContext* GetContext() const;
    bool IsOglThread() const;

    // Queues the task. Without a running thread it is completed at once without running (false).
    bool DoBackgroundTask(const RefPtr<IOglTask>& task);

private:
    OglManager();

    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Ogl
