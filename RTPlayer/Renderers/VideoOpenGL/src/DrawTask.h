#pragma once

#include <QRect>
#include <QSize>

#include <glmanager/DataVideoOGL.h>
#include <glmanager/IOglTask.h>

class QWindow;

namespace Vorlix::Player {

// One repaint of a video window, on the shared context's thread.
class DrawTask final : public Ogl::IOglTask
{
public:
    struct Colour
    {
        float red = 0.f;
        float green = 0.f;
        float blue = 0.f;
    };

    DrawTask(QWindow* window, RefPtr<Ogl::DataVideoOGL> frame, RefPtr<Ogl::DataVideoOGL> overlay, int alignment,
        QSize windowSize, QRect imageRect, Colour background);

    void Run(Ogl::OglCapability capability, const Ogl::ShaderStorage& shaders) override;

    // Lower left corner of the overlay in OpenGL window coordinates (origin at the bottom).
    static QPoint OverlayOrigin(int alignment, QSize window, QSize overlay);

private:
    QWindow* m_window;
    RefPtr<Ogl::DataVideoOGL> m_frame;
    RefPtr<Ogl::DataVideoOGL> m_overlay;
    int m_alignment;
    QSize m_windowSize;
    QRect m_imageRect;
    Colour m_background;
};

} // namespace Vorlix::Player
