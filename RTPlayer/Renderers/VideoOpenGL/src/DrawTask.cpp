#include "DrawTask.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QWindow>

#include <glmanager/ShaderStorage.h>
#include <rtvideogl/VideoPlaybackOpenglWindow.h>

namespace Vorlix::Player {

DrawTask::DrawTask(QWindow* window, RefPtr<Ogl::DataVideoOGL> frame, RefPtr<Ogl::DataVideoOGL> overlay, int alignment,
    QSize windowSize, QRect imageRect, Colour background)
    : Ogl::IOglTask(Ogl::OglCapabilityBasic, false)
    , m_window(window)
    , m_frame(std::move(frame))
    , m_overlay(std::move(overlay))
    , m_alignment(alignment)
    , m_windowSize(windowSize)
    , m_imageRect(imageRect)
    , m_background(background)
{ }

QPoint DrawTask::OverlayOrigin(int alignment, QSize window, QSize overlay)
{
    using W = VideoPlaybackOpenglWindow;
    int x = 0;
    if (alignment & W::OverlayHCenter)
        x = window.width() / 2 - overlay.width() / 2;
    else if (alignment & W::OverlayRight)
        x = window.width() - overlay.width();
    int y = window.height() - overlay.height();
    if (alignment & W::OverlayVCenter)
        y = window.height() / 2 - overlay.height() / 2;
    else if (alignment & W::OverlayBottom)
        y = 0;
    return {x, y};
}

void DrawTask::Run(Ogl::OglCapability capability, const Ogl::ShaderStorage& shaders)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || !context->makeCurrent(m_window))
        return;
    QOpenGLFunctions* f = context->functions();
    f->glFlush();
    const bool frames = capability >= Ogl::OglCapabilityFrames;
    if (frames)
        f->glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());

    const int W = m_windowSize.width();
    const int H = m_windowSize.height();
    f->glViewport(0, 0, W, H);
    f->glClearColor(m_background.red, m_background.green, m_background.blue, 1.f);
    f->glClear(GL_COLOR_BUFFER_BIT);

    if (m_frame) {
        // The rectangle counts rows from the top; OpenGL from the bottom.
        const int x = m_imageRect.left();
        const int y = H - 1 - m_imageRect.bottom();
        const int w = m_imageRect.width();
        const int h = m_imageRect.height();
        f->glViewport(x, y, w, h);
        const GLboolean scissor = f->glIsEnabled(GL_SCISSOR_TEST);
        f->glEnable(GL_SCISSOR_TEST);
        f->glScissor(x, y, w, h);
        const float under = frames ? 0.f : 1.f;
        f->glClearColor(under, under, under, 1.f);
        f->glClear(GL_COLOR_BUFFER_BIT);
        if (!scissor)
            f->glDisable(GL_SCISSOR_TEST);

        if (frames) {
            f->glEnable(GL_BLEND);
            f->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            m_frame->FrameData().Draw(shaders.FrameQuad(), shaders);
            if (m_overlay) {
                const Conf::FrameInfo info = m_overlay->GetFrameInfo();
                const QSize size(static_cast<int>(info.width), static_cast<int>(info.height));
                const QPoint origin = OverlayOrigin(m_alignment, m_windowSize, size);
                f->glViewport(origin.x(), origin.y(), size.width(), size.height());
                m_overlay->FrameData().Draw(shaders.FrameQuad(), shaders);
            }
            f->glDisable(GL_BLEND);
        }
    }
    context->swapBuffers(m_window);
}

} // namespace Vorlix::Player
