#pragma once

#include <formatconf/FrameInfo.h>
#include <formatconf/Property.h>
#include <libSettings/SettingsEffects.h>

namespace Vorlix::Proc {

// Resizer of an export stream entry. The entry's "mode" (0 no resize, 4 resize) becomes the record's
// quality and its "fit" (SettingsResizer::Method) the record's method; "width", "height",
// "aspect_x" and "aspect_y" give the target (0 keeps the source's).
struct IFilterResize
{
    static constexpr const char* CLASS_ID = "resize";
    static constexpr const char* TAG_MODE = "mode";
    static constexpr const char* TAG_FIT = "fit";
    static SettingsResizer Property2Settings(const Core::Property& entry);
};

// Mode of a resizer record as the export entries number it: 0 keeps the picture as it is.
inline int ResizerMode(const SettingsResizer& resizer)
{
    return resizer.quality;
}
inline int ResizerFit(const SettingsResizer& resizer)
{
    return resizer.method;
}

// The output picture of a resizer for a source picture: the source itself for mode 0 or a fit that
// keeps the source size; otherwise the target, with missing parts from the source. Sizes for 4:2:0
// encoders are made even.
Conf::FrameInfo GetOutputFrameSize(const SettingsResizer& resizer, const Conf::FrameInfo& source);
// The picture a preview plays for a source: the source's displayed picture fitted inside the
// resizer's box, proportions kept, never enlarged, in square samples, even; the source itself for
// mode 0 or an empty box.
Conf::FrameInfo GetFittedFrameSize(const SettingsResizer& resizer, const Conf::FrameInfo& source);

// Keys of the audio resampler and frame-rate entries of export streams.
struct IFilterResample
{
    static constexpr const char* CLASS_ID = "resample";
};
struct IResample
{
    static constexpr const char* CLASS_ID = "resampler";
};
struct FrameRateEntry
{
    static constexpr const char* CLASS_ID = "framerate";
    // Asks for the source's frame rate.
    static constexpr Core::Ratio MARK_USE_ORIGINAL_FRAMERATE {0, 0};
};

} // namespace Vorlix::Proc
