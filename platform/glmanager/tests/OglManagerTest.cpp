#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QThread>

#include <QOpenGLShaderProgram>

#include <stdexcept>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <glmanager/DataVideoOGL.h>
#include <glmanager/OglManager.h>
#include <glmanager/ShaderStorage.h>
#include <testsupport/Display.h>

using namespace Vorlix;
using namespace Vorlix::Ogl;

namespace {

class FunctionTask final : public IOglTask
{
public:
    template <class F>
    explicit FunctionTask(F function, OglCapability required = OglCapabilityBasic)
        : IOglTask(required, true)
    {
        if constexpr (std::is_invocable_v<F, OglCapability>)
            m_function = [function](OglCapability capability, const ShaderStorage&) { function(capability); };
        else
            m_function = function;
    }
    void Run(OglCapability capability, const ShaderStorage& shaders) override { m_function(capability, shaders); }

private:
    std::function<void(OglCapability, const ShaderStorage&)> m_function;
};

std::shared_ptr<OglManager> initializedManager()
{
    static QOffscreenSurface* surface = [] {
        auto* s = new QOffscreenSurface;
        s->create();
        return s;
    }();
    std::shared_ptr<OglManager> manager = OglManager::GetInstance();
    manager->Initialize(surface);
    return manager;
}

} // namespace

TEST(OglManager, RunsTasksOnItsOwnThreadWithTheContextCurrent)
{
    KW_REQUIRE_DISPLAY();
    std::shared_ptr<OglManager> manager = initializedManager();
    ASSERT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->GetCapability(), OglCapabilityFrames);

    QThread* ranOn = nullptr;
    bool current = false;
    bool onOglThread = false;
    RefPtr<IOglTask> task(new FunctionTask([&](OglCapability) {
        ranOn = QThread::currentThread();
        current = QOpenGLContext::currentContext() == manager->GetContext();
        onOglThread = manager->IsOglThread();
    }));
    EXPECT_TRUE(manager->DoBackgroundTask(task));
    task->WaitForComplete();
    EXPECT_TRUE(task->WasRun());
    EXPECT_NE(ranOn, QThread::currentThread());
    EXPECT_TRUE(current);
    EXPECT_TRUE(onOglThread);
    EXPECT_FALSE(manager->IsOglThread());
    EXPECT_GE(task->GetRunTime(), 0);

    // A failing task is completed with its failure, and the thread goes on.
    RefPtr<IOglTask> failing(new FunctionTask([](OglCapability) { throw std::runtime_error("broken"); }));
    manager->DoBackgroundTask(failing);
    failing->WaitForComplete();
    EXPECT_EQ(failing->GetError(), "broken");
    RefPtr<IOglTask> after(new FunctionTask([](OglCapability) {}));
    manager->DoBackgroundTask(after);
    after->WaitForComplete();
    EXPECT_TRUE(after->WasRun());
}

// The frame program is there, linked, for the first task that draws with it, and the same one after.
TEST(OglManager, GivesTheFirstTaskThatAsksALinkedFrameProgram)
{
    KW_REQUIRE_DISPLAY();
    std::shared_ptr<OglManager> manager = initializedManager();
    ASSERT_TRUE(manager->IsInitialized());
    QOpenGLShaderProgram* first = nullptr;
    QOpenGLShaderProgram* again = nullptr;
    bool linked = false;
    RefPtr<IOglTask> task(new FunctionTask(
        [&](OglCapability, const ShaderStorage& shaders) {
            first = shaders.FrameProgram();
            linked = first && first->isLinked();
            again = shaders.FrameProgram();
        },
        OglCapabilityShaders));
    ASSERT_TRUE(manager->DoBackgroundTask(task));
    task->WaitForComplete();
    ASSERT_TRUE(task->WasRun());
    EXPECT_TRUE(linked);
    EXPECT_EQ(again, first);
}

// Ended as at exit, with no event loop left to run: nothing the shared context made stays behind.
TEST(OglManager, EndedWithoutAnEventLoopLeavesNoShareGroupOfItsContext)
{
    KW_REQUIRE_DISPLAY();
    std::shared_ptr<OglManager> manager = initializedManager();
    ASSERT_TRUE(manager->IsInitialized());
    QPointer<QOpenGLContextGroup> const group = manager->GetContext()->shareGroup();
    ASSERT_FALSE(group.isNull());

    manager->Deinitialize();
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_TRUE(group.isNull());
}

// An uploaded frame's texture holds the picture with its first row first, in its own colours.
TEST(DataVideoOGL, UploadKeepsColoursAndRowOrder)
{
    KW_REQUIRE_DISPLAY();
    std::shared_ptr<OglManager> manager = initializedManager();
    ASSERT_TRUE(manager->IsInitialized());

    for (int format : {PixFmt::BGRA, PixFmt::RGBA}) {
        RefPtr<Proc::IDataVideo> picture = Proc::DataVideoFF::Create(format, {3, 2});
        picture->SetTimeStamp(40000);
        // Row 0: red, green, blue; row 1: white.
        const std::uint8_t rgb[6][3]
            = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}};
        for (int i = 0; i < 6; ++i) {
            std::uint8_t* p = picture->GetPlaneData(0) + (i / 3) * picture->GetLineSize(0) + (i % 3) * 4;
            const bool bgra = format == PixFmt::BGRA;
            p[0] = rgb[i][bgra ? 2 : 0];
            p[1] = rgb[i][1];
            p[2] = rgb[i][bgra ? 0 : 2];
            p[3] = 255;
        }
        RefPtr<DataVideoOGL> frame = DataVideoOGL::Upload(picture);
        EXPECT_EQ(frame->GetTimeStamp(), 40000);
        EXPECT_EQ(frame->GetFrameInfo(), Conf::FrameInfo(3, 2));
        frame->Execute();
        ASSERT_TRUE(frame->FrameData().IsValid());

        std::vector<std::uint8_t> read(3 * 2 * 4, 0);
        RefPtr<IOglTask> readBack(new FunctionTask([&](OglCapability) {
            QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
            GLuint fbo = 0;
            f->glGenFramebuffers(1, &fbo);
            f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            f->glFramebufferTexture2D(
                GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frame->FrameData().Texture(), 0);
            f->glReadPixels(0, 0, 3, 2, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
            f->glBindFramebuffer(GL_FRAMEBUFFER, 0);
            f->glDeleteFramebuffers(1, &fbo);
        }));
        manager->DoBackgroundTask(readBack);
        readBack->WaitForComplete();
        for (int i = 0; i < 6; ++i)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(read[i * 4 + c], rgb[i][c]) << "format " << format << " pixel " << i << " channel " << c;
    }
}
