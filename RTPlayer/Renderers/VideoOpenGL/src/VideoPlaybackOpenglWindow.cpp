#include "rtvideogl/VideoPlaybackOpenglWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QExposeEvent>
#include <QWidget>

#include <mutex>
#include <stdexcept>

#include <glog/logging.h>

#include <Util/HandOver.h>
#include <corebase/Exception.h>
#include <glmanager/DataVideoOGL.h>
#include <glmanager/OglManager.h>

#include "DrawTask.h"

namespace Vorlix::Player {

namespace {

void requireOglFrame(const RefPtr<Proc::IDataVideo>& frame)
{
    if (frame && !dynamic_cast<Ogl::DataVideoOGL*>(frame.get()))
        throw std::logic_error("Add upload stream before player\n" + CaptureCallStack(1));
}

} // namespace

struct VideoPlaybackOpenglWindow::Impl
{
    bool oglReady = false;
    DrawTask::Colour background;
    mutable std::mutex mutex;
    ViewResizeMode resizeMode = ResizeFit;
    AspectRatioMode aspectMode = AspectOwn;
    RefPtr<Proc::IDataVideo> frame;
    RefPtr<Proc::IDataVideo> overlay;
    int alignment = OverlayDefault;
    QRect imageRect {QPoint(0, 0), QPoint(-1, -1)};
};

VideoPlaybackOpenglWindow::VideoPlaybackOpenglWindow(QWidget* parent)
    : QWindow(parent ? parent->windowHandle() : nullptr)
    , d(new Impl)
{
    setSurfaceType(QSurface::OpenGLSurface);
    renderLater();
}

VideoPlaybackOpenglWindow::~VideoPlaybackOpenglWindow()
{
    // The update requests still queued are deleted after this, on this thread.
    Util::takeOverAt(this);
}

void VideoPlaybackOpenglWindow::SetBackgroundColor(unsigned char red, unsigned char green, unsigned char blue)
{
    d->background = {red / 255.f, green / 255.f, blue / 255.f};
    renderLater();
}

void VideoPlaybackOpenglWindow::SetResizeMode(ViewResizeMode mode)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->resizeMode = mode;
    }
    renderLater();
}

void VideoPlaybackOpenglWindow::SetAspectRatio(AspectRatioMode mode)
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->aspectMode = mode;
    }
    renderLater();
}

void VideoPlaybackOpenglWindow::DisplayImage(RefPtr<Proc::IDataVideo> frame)
{
    requireOglFrame(frame);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->frame = std::move(frame);
    }
    renderLater();
}

void VideoPlaybackOpenglWindow::DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment)
{
    requireOglFrame(frame);
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        d->overlay = std::move(frame);
        d->alignment = static_cast<int>(alignment);
    }
    renderLater();
}

void VideoPlaybackOpenglWindow::PrepareForRender(unsigned, unsigned)
{ }

QRect VideoPlaybackOpenglWindow::GetImageRect() const
{
    return d->imageRect;
}

void VideoPlaybackOpenglWindow::renderLater()
{
    // Posted, so engine threads never draw; queued update requests are merged into one.
    Util::postHandedOver(this, new QEvent(QEvent::UpdateRequest));
}

bool VideoPlaybackOpenglWindow::event(QEvent* event)
{
    // An update request may come from an engine thread.
    Util::takeOverAt(this);
    if (event->type() == QEvent::UpdateRequest) {
        renderNow();
        event->accept();
        return true;
    }
    return QWindow::event(event);
}

void VideoPlaybackOpenglWindow::exposeEvent(QExposeEvent*)
{
    if (isExposed())
        renderNow();
}

void VideoPlaybackOpenglWindow::renderNow()
{
    if (!isExposed())
        return;
    const std::shared_ptr<Ogl::OglManager> manager = Ogl::OglManager::GetInstance();
    if (!d->oglReady)
        d->oglReady = manager->Initialize(this);

    const qreal ratio = devicePixelRatio();
    const QSize pixels(qRound(width() * ratio), qRound(height() * ratio));
    if (pixels.width() < 1 || pixels.height() < 1)
        return;

    emit imageDrawBegin();

    RefPtr<Proc::IDataVideo> frame;
    RefPtr<Proc::IDataVideo> overlay;
    ViewResizeMode resizeMode;
    AspectRatioMode aspectMode;
    int alignment;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        frame = d->frame;
        overlay = d->overlay;
        resizeMode = d->resizeMode;
        aspectMode = d->aspectMode;
        alignment = d->alignment;
    }

    RefPtr<Ogl::DataVideoOGL> overlayGL(dynamic_cast<Ogl::DataVideoOGL*>(overlay.get()));
    if (overlayGL)
        overlayGL->Execute();

    RefPtr<Ogl::DataVideoOGL> frameGL(dynamic_cast<Ogl::DataVideoOGL*>(frame.get()));
    if (frameGL) {
        ImageMargins margins;
        try {
            margins = ComputeImageRect(
                resizeMode, aspectMode, frameGL->GetFrameInfo(), Proc::Size {pixels.width(), pixels.height()});
        } catch (const std::exception& e) {
            // An event handler must not throw: show the background instead.
            LOG(ERROR) << "video window: no picture rectangle: " << e.what();
            frameGL.reset();
        }
        if (frameGL) {
            frameGL->Execute();
            const QRect rect(QPoint(margins.left, margins.top),
                QPoint(pixels.width() - 1 - margins.right, pixels.height() - 1 - margins.bottom));
            if (rect != d->imageRect) {
                d->imageRect = rect;
                emit imageSizeChange(rect);
            }
        }
    }

    RefPtr<DrawTask> task(new DrawTask(this, frameGL, overlayGL, alignment, pixels, d->imageRect, d->background));
    manager->DoBackgroundTask(task);
    task->WaitForComplete();
    emit imageDrawEnd();
}

} // namespace Vorlix::Player
