#pragma once

namespace Vorlix::Ogl {

// What the shared OpenGL context can do; each level includes the ones below.
enum OglCapability : int {
    OglCapabilityNone = 0,
    // A context that can clear and swap.
    OglCapabilityBasic = 1,
    // Shader programs.
    OglCapabilityShaders = 2,
    // Shader programs, framebuffer objects and textures of any size: frames can be drawn.
    OglCapabilityFrames = 3,
};

} // namespace Vorlix::Ogl
