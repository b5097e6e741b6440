#pragma once

#include <QRect>
#include <QWindow>

#include <memory>

#include <rtengine/IVideoRenderer.h>
#include <rtvideogl/ViewGeometry.h>

class QWidget;

namespace Vorlix::Player {

// A video renderer that is a native window inside a widget's window. It draws frames that already
// live on the OpenGL side (Vorlix::Ogl::DataVideoOGL), fitted by a resize and an aspect mode, with an
// optional overlay, on a background colour. The engine's calls only store the frame and ask for a
// repaint; the repaint runs on the GUI thread and has the drawing done on the shared OpenGL context.
class VideoPlaybackOpenglWindow : public QWindow, public IVideoRenderer
{
    Q_OBJECT

public:
    // Overlay placement bits; neither horizontal bit puts it at the left edge, neither vertical one at the top.
    enum OverlayAlignment : int {
        OverlayRight = 0x02,
        OverlayHCenter = 0x04,
        OverlayTop = 0x08,
        OverlayBottom = 0x10,
        OverlayVCenter = 0x20,
        // Lower left corner.
        OverlayDefault = 0x11,
    };

    explicit VideoPlaybackOpenglWindow(QWidget* parent);
    ~VideoPlaybackOpenglWindow() override;

    void SetBackgroundColor(unsigned char red, unsigned char green, unsigned char blue);
    void SetResizeMode(ViewResizeMode mode);
    void SetAspectRatio(AspectRatioMode mode);

    // IVideoRenderer. Frames that are not OpenGL frames throw std::logic_error.
    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override;
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override;
    void PrepareForRender(unsigned width, unsigned height) override;

    // The window lives by Qt ownership: counting does nothing.
    long AddRef() const override { return 0; }
    long Release() const override { return 0; }
    long GetRefCount() const override { return 0; }

    // Where the picture was last drawn, in device pixels.
    QRect GetImageRect() const;

public slots:
    void renderNow();
    void renderLater();

signals:
    void imageDrawBegin();
    void imageSizeChange(QRect imgRect);
    void imageDrawEnd();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Player
