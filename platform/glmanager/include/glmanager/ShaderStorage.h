#pragma once

#include <memory>

class QOpenGLShaderProgram;

namespace Vorlix::Ogl {

// Vertices of a quad that covers the whole viewport, with texture coordinates whose first row is at the top.
class Quad
{
public:
    Quad();
    ~Quad();
    Quad(const Quad&) = delete;
    Quad& operator=(const Quad&) = delete;

    // With the context current.
    bool Create();
    // Binds the vertices to the program's "position" and "texCoord" attributes and draws the strip.
    void Draw(QOpenGLShaderProgram& program) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Shader programs and shared geometry of the shared context; lives on the OpenGL thread.
class ShaderStorage
{
public:
    ShaderStorage();
    ~ShaderStorage();
    ShaderStorage(const ShaderStorage&) = delete;
    ShaderStorage& operator=(const ShaderStorage&) = delete;

    // Makes the shared geometry with the context current; false when that fails. Each program is compiled when
    // first asked for, on the OpenGL thread with the context current.
    bool Create();
    bool IsValid() const;

    const Quad& FrameQuad() const;
    // Draws a texture on unit 0 as it is; null when it does not compile.
    QOpenGLShaderProgram* FrameProgram() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Ogl
