#pragma once

namespace Vorlix::Ogl {

class Quad;
class ShaderStorage;

// A picture held as a texture of the shared context.
class Frame
{
public:
    Frame() = default;
    Frame(unsigned texture, unsigned width, unsigned height);
    // Gives the texture back (on the OpenGL thread, or later through it).
    ~Frame();
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    unsigned Texture() const { return m_texture; }
    unsigned Width() const { return m_width; }
    unsigned Height() const { return m_height; }
    bool IsValid() const { return m_texture != 0; }

    // Draws the texture over the current viewport. On the OpenGL thread.
    void Draw(const Quad& quad, const ShaderStorage& shaders) const;

private:
    unsigned m_texture = 0;
    unsigned m_width = 0;
    unsigned m_height = 0;
};

} // namespace Vorlix::Ogl
