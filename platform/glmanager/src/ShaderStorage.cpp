#include "glmanager/ShaderStorage.h"

#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

#include <glog/logging.h>

namespace Vorlix::Ogl {

namespace {

const char* const FrameVertexShader = R"(
attribute vec2 position;
attribute vec2 texCoord;
varying vec2 coord;
void main()
{
    coord = texCoord;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const FrameFragmentShader = R"(
uniform sampler2D frame;
varying vec2 coord;
void main()
{
    gl_FragColor = texture2D(frame, coord);
}
)";

} // namespace

struct Quad::Impl
{
    QOpenGLBuffer vertices {QOpenGLBuffer::VertexBuffer};
};

Quad::Quad()
    : d(new Impl)
{ }

Quad::~Quad() = default;

bool Quad::Create()
{
    // x, y, s, t: texture row 0 (the picture's top line) at the top of the viewport.
    static const float data[] = {
        -1.f, -1.f, 0.f, 1.f, //
        1.f, -1.f, 1.f, 1.f, //
        -1.f, 1.f, 0.f, 0.f, //
        1.f, 1.f, 1.f, 0.f, //
    };
    if (!d->vertices.create())
        return false;
    d->vertices.bind();
    d->vertices.allocate(data, sizeof(data));
    d->vertices.release();
    return true;
}

void Quad::Draw(QOpenGLShaderProgram& program) const
{
    d->vertices.bind();
    const int position = program.attributeLocation("position");
    const int texCoord = program.attributeLocation("texCoord");
    program.enableAttributeArray(position);
    program.enableAttributeArray(texCoord);
    program.setAttributeBuffer(position, GL_FLOAT, 0, 2, 4 * sizeof(float));
    program.setAttributeBuffer(texCoord, GL_FLOAT, 2 * sizeof(float), 2, 4 * sizeof(float));
    QOpenGLContext::currentContext()->functions()->glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    program.disableAttributeArray(position);
    program.disableAttributeArray(texCoord);
    d->vertices.release();
}

struct ShaderStorage::Impl
{
    Quad quad;
    std::unique_ptr<QOpenGLShaderProgram> frameProgram;
    bool frameProgramTried = false;
    bool valid = false;
};

ShaderStorage::ShaderStorage()
    : d(new Impl)
{ }

ShaderStorage::~ShaderStorage() = default;

bool ShaderStorage::Create()
{
    if (!d->quad.Create())
        return false;
    d->valid = true;
    return true;
}

bool ShaderStorage::IsValid() const
{
    return d->valid;
}

const Quad& ShaderStorage::FrameQuad() const
{
    return d->quad;
}

QOpenGLShaderProgram* ShaderStorage::FrameProgram() const
{
    // Compiled when first drawn with, not at start-up: the driver's shader compiler takes megabytes the moment it
    // first runs, which a program that has shown no picture yet does not need.
    if (d->valid && !d->frameProgramTried) {
        d->frameProgramTried = true;
        auto program = std::make_unique<QOpenGLShaderProgram>();
        if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, FrameVertexShader)
            || !program->addShaderFromSourceCode(QOpenGLShader::Fragment, FrameFragmentShader) || !program->link()) {
            LOG(ERROR) << "OpenGL: frame program: " << program->log().toStdString();
            return nullptr;
        }
        program->bind();
        program->setUniformValue("frame", 0);
        program->release();
        d->frameProgram = std::move(program);
    }
    return d->frameProgram.get();
}

} // namespace Vorlix::Ogl
