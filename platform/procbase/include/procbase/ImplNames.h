#pragma once

namespace Vorlix::Proc::ImplNames {

// Names that select an implementation when a factory builds a filter or an effect.
inline constexpr const char* DEFAULT = "default";
inline constexpr const char* OGL = "ogl";
inline constexpr const char* FFMPEG = "ffmpeg";
inline constexpr const char* SPEEX = "speex";
// The camcorder device plug-in.
inline constexpr const char* AVCHD = "avchd";

} // namespace Vorlix::Proc::ImplNames
