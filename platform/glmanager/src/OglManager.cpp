#include "glmanager/OglManager.h"

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPointer>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

#include <glog/logging.h>

#include "glmanager/ShaderStorage.h"

#include <Util/HandOver.h>

namespace Vorlix::Ogl {

struct OglManager::Impl
{
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<RefPtr<IOglTask>> queue;
    bool quit = false;
    bool ready = false;
    bool tried = false;
    std::atomic<bool> running {false};
    std::atomic<int> capability {OglCapabilityNone};
    QOpenGLContext* context = nullptr;
    QOffscreenSurface* offscreen = nullptr;
    QThread* thread = nullptr;
    std::atomic<QThread*> glThread {nullptr};

    void threadMain();
    void runTask(const RefPtr<IOglTask>& task, const ShaderStorage& shaders);
};

namespace {

void deinitializeAtExit()
{
    OglManager::GetInstance()->Deinitialize();
}

} // namespace

std::shared_ptr<OglManager> OglManager::GetInstance()
{
    static const std::shared_ptr<OglManager> instance(new OglManager);
    return instance;
}

OglManager::OglManager()
    : d(new Impl)
{ }

OglManager::~OglManager()
{
    Deinitialize();
}

bool OglManager::Initialize(QSurface* surface)
{
    if (d->tried)
        return d->running;
    d->tried = true;
    if (!surface || !QOpenGLContext::supportsThreadedOpenGL()) {
        LOG(ERROR) << "OpenGL: no surface or no threaded OpenGL; frames will not be drawn";
        return false;
    }

    d->context = new QOpenGLContext;
    d->context->setFormat(surface->format());
    if (!d->context->create()) {
        LOG(ERROR) << "OpenGL: the shared context cannot be created";
        delete d->context;
        d->context = nullptr;
        return false;
    }
    d->offscreen = new QOffscreenSurface;
    d->offscreen->setFormat(d->context->format());
    d->offscreen->create();

    d->thread = QThread::create([this] { d->threadMain(); });
    d->thread->setObjectName("OglManager");
    Util::handOverAtEnd(d->thread);
    d->context->moveToThread(d->thread);
    d->running = true;
    d->thread->start();
    {
        std::unique_lock<std::mutex> lock(d->mutex);
        d->changed.wait(lock, [this] { return d->ready; });
    }
    qAddPostRoutine(&deinitializeAtExit);
    LOG(INFO) << "OpenGL: shared context ready, capability " << d->capability;
    return d->running;
}

bool OglManager::IsInitialized() const
{
    return d->running;
}

void OglManager::Deinitialize()
{
    if (!d->thread)
        return;
    // The context's share group belongs to the thread that made the context. The context goes in its own
    // thread, which leaves the group to an event loop of that one, and at exit that loop has ended.
    const QPointer<QOpenGLContextGroup> group = d->context ? d->context->shareGroup() : nullptr;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->quit = true;
    }
    d->changed.notify_all();
    Util::waitTakingOver(d->thread);
    if (group && group->thread() == QThread::currentThread())
        QCoreApplication::sendPostedEvents(group, QEvent::DeferredDelete);
    delete d->thread;
    d->thread = nullptr;
    delete d->offscreen;
    d->offscreen = nullptr;
    d->running = false;
    d->capability = OglCapabilityNone;
}

OglCapability OglManager::GetCapability() const
{
    return static_cast<OglCapability>(d->capability.load());
}

QOpenGLContext* OglManager::GetContext() const
{
    return d->context;
}

bool OglManager::IsOglThread() const
{
    return d->glThread.load() != nullptr && QThread::currentThread() == d->glThread.load();
}

bool OglManager::DoBackgroundTask(const RefPtr<IOglTask>& task)
{
    if (!task)
        return false;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->running && !d->quit) {
            d->queue.push_back(task);
            d->changed.notify_all();
            return true;
        }
    }
    task->Complete(false, {}, -1);
    return false;
}

void OglManager::Impl::threadMain()
{
    glThread = QThread::currentThread();
    auto shaders = std::make_unique<ShaderStorage>();
    int level = OglCapabilityNone;
    if (context->makeCurrent(offscreen)) {
        level = OglCapabilityBasic;
        QOpenGLFunctions* f = context->functions();
        if (QOpenGLShaderProgram::hasOpenGLShaderPrograms(context) && shaders->Create())
            level = OglCapabilityShaders;
        if (level == OglCapabilityShaders && f->hasOpenGLFeature(QOpenGLFunctions::Framebuffers)
            && f->hasOpenGLFeature(QOpenGLFunctions::NPOTTextures))
            level = OglCapabilityFrames;
    } else {
        LOG(ERROR) << "OpenGL: the shared context cannot be made current";
    }
    capability = level;
    {
        std::lock_guard<std::mutex> lock(mutex);
        ready = true;
        if (level == OglCapabilityNone) {
            running = false;
            quit = true;
        }
    }
    changed.notify_all();

    for (;;) {
        RefPtr<IOglTask> task;
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [this] { return quit || !queue.empty(); });
            if (quit)
                break;
            task = queue.front();
            queue.pop_front();
        }
        runTask(task, *shaders);
    }

    std::deque<RefPtr<IOglTask>> left;
    {
        std::lock_guard<std::mutex> lock(mutex);
        left.swap(queue);
        running = false;
    }
    for (const RefPtr<IOglTask>& task : left)
        task->Complete(false, {}, -1);

    if (level != OglCapabilityNone)
        context->makeCurrent(offscreen);
    shaders.reset();
    context->doneCurrent();
    delete context;
    context = nullptr;
    glThread = nullptr;
}

void OglManager::Impl::runTask(const RefPtr<IOglTask>& task, const ShaderStorage& shaders)
{
    const OglCapability level = static_cast<OglCapability>(capability.load());
    if (task->GetRequiredCapability() > level) {
        task->Complete(false, {}, -1);
        return;
    }
    context->makeCurrent(offscreen);
    const auto started = std::chrono::steady_clock::now();
    std::string error;
    try {
        task->Run(level, shaders);
    } catch (const std::exception& e) {
        error = e.what();
        LOG(ERROR) << "OpenGL task failed: " << error;
    } catch (...) {
        error = "unknown failure";
        LOG(ERROR) << "OpenGL task failed";
    }
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    task->Complete(true, error, took.count());
}

} // namespace Vorlix::Ogl
