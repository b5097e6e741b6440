#include "glmanager/Frame.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include "glmanager/OglManager.h"
#include "glmanager/ShaderStorage.h"

namespace Vorlix::Ogl {

namespace {

class DeleteTextureTask final : public IOglTask
{
public:
    explicit DeleteTextureTask(unsigned texture)
        : IOglTask(OglCapabilityBasic)
        , m_texture(texture)
    { }

    void Run(OglCapability, const ShaderStorage&) override
    {
        GLuint texture = m_texture;
        QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &texture);
    }

private:
    unsigned m_texture;
};

} // namespace

Frame::Frame(unsigned texture, unsigned width, unsigned height)
    : m_texture(texture)
    , m_width(width)
    , m_height(height)
{ }

Frame::~Frame()
{
    if (!m_texture)
        return;
    const std::shared_ptr<OglManager> manager = OglManager::GetInstance();
    if (manager->IsOglThread()) {
        GLuint texture = m_texture;
        QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &texture);
    } else {
        // Without a running thread the context, and the texture with it, is already gone.
        manager->DoBackgroundTask(RefPtr<IOglTask>(new DeleteTextureTask(m_texture)));
    }
}

void Frame::Draw(const Quad& quad, const ShaderStorage& shaders) const
{
    QOpenGLShaderProgram* program = shaders.FrameProgram();
    if (!m_texture || !program)
        return;
    QOpenGLFunctions* f = QOpenGLContext::currentContext()->functions();
    program->bind();
    f->glActiveTexture(GL_TEXTURE0);
    f->glBindTexture(GL_TEXTURE_2D, m_texture);
    quad.Draw(*program);
    f->glBindTexture(GL_TEXTURE_2D, 0);
    program->release();
}

} // namespace Vorlix::Ogl
