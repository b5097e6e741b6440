#pragma once

namespace Vorlix::PixFmt {

// The screen sources' code for BGRA in their stream descriptions; frames themselves carry BGRA.
inline constexpr int ScreenBGRA = 298;

} // namespace Vorlix::PixFmt
