#include <QWidget>

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <glmanager/DataVideoOGL.h>
#include <rtvideogl/VideoPlaybackOpenglWindow.h>

using namespace Vorlix;
using namespace Vorlix::Player;

// The window only takes frames that already live on the OpenGL side; the engine must upload first.
TEST(VideoPlaybackOpenglWindow, RefusesFramesThatAreNotOpenGLFrames)
{
    QWidget host;
    VideoPlaybackOpenglWindow window(&host);
    const RefPtr<Proc::IDataVideo> cpuFrame = Proc::DataVideoFF::Create(PixFmt::BGRA, {16, 16});

    for (int overlay = 0; overlay < 2; ++overlay) {
        try {
            if (overlay)
                window.DisplayOverlayImage(cpuFrame, IVideoRenderer::AlignCenter);
            else
                window.DisplayImage(cpuFrame);
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.rfind("Add upload stream before player\n", 0), 0u) << message;
            // The call stack follows the line break.
            EXPECT_GT(message.size(), std::string("Add upload stream before player\n").size());
        }
    }

    EXPECT_NO_THROW(window.DisplayImage(nullptr));
    EXPECT_NO_THROW(window.DisplayImage(Ogl::DataVideoOGL::Upload(cpuFrame)));
    EXPECT_NO_THROW(window.DisplayOverlayImage(nullptr, IVideoRenderer::AlignLeft));
    // Counting does nothing: the window lives by Qt ownership.
    EXPECT_EQ(window.AddRef(), 0);
    EXPECT_EQ(window.Release(), 0);
    EXPECT_EQ(window.GetImageRect(), QRect(QPoint(0, 0), QPoint(-1, -1)));
}
