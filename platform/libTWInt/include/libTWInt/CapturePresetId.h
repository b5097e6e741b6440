#pragma once

namespace Vorlix::TW::CapturePresetId {

// Ids of the capture program's built-in presets. Recording presets share the prefix.
inline constexpr const char* RECORD_PREFIX = "record.";

inline constexpr const char* FULLSCREEN_IMAGE = "image.fullscreen";
inline constexpr const char* LAST_IMAGE = "image.last";
inline constexpr const char* SCROLL_IMAGE = "image.scrolling";
inline constexpr const char* REGION_IMAGE = "image.region";
inline constexpr const char* FULLSCREEN_RECORD = "record.fullscreen";
inline constexpr const char* LAST_RECORD = "record.last";
inline constexpr const char* REGION_RECORD = "record.region";

} // namespace Vorlix::TW::CapturePresetId
