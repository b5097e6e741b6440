#include <testsupport/Display.h>

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QImage>

#include <gtest/gtest.h>

// Proves the GL test path: a real context on the test display renders and reads back.
TEST(DisplayTest, GlContextClearsAndReadsBack)
{
    KW_REQUIRE_DISPLAY();
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    ASSERT_TRUE(context.create());
    ASSERT_TRUE(context.makeCurrent(&surface));
    QOpenGLFramebufferObject fbo(16, 16);
    ASSERT_TRUE(fbo.bind());
    QOpenGLFunctions* gl = context.functions();
    gl->glClearColor(0.f, 1.f, 0.f, 1.f);
    gl->glClear(GL_COLOR_BUFFER_BIT);
    const QImage image = fbo.toImage();
    EXPECT_EQ(image.pixelColor(8, 8), QColor(0, 255, 0));
    context.doneCurrent();
}
