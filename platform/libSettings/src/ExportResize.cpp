#include "libSettings/ExportResize.h"

#include <algorithm>
#include <cmath>

namespace Vorlix::Proc {

namespace {

long long intOf(const Core::Property& root, const char* tag, long long fallback)
{
    const Core::Property* child = root.FindChild(tag);
    return child ? child->GetInt().value_or(fallback) : fallback;
}

unsigned even(unsigned value)
{
    return value & ~1u;
}

// The source's displayed picture fitted inside the box with its proportions kept, never enlarged,
// in square samples; a source that already fits keeps its size.
Conf::FrameInfo fitInside(const SettingsResizer& box, const Conf::FrameInfo& source)
{
    const int ax = source.aspectX > 0 ? source.aspectX : 1;
    const int ay = source.aspectY > 0 ? source.aspectY : 1;
    if (source.width == 0 || source.height == 0)
        return Conf::FrameInfo(0, 0, 1, 1);
    if (ax == ay && source.width <= box.width && source.height <= box.height)
        return Conf::FrameInfo(even(source.width), even(source.height), 1, 1);
    const double shownWidth = double(source.width) * ax / ay;
    const double shownHeight = double(source.height);
    const double scale = std::min({1.0, box.width / shownWidth, box.height / shownHeight});
    const auto side = [](double value) { return std::max(2u, even(static_cast<unsigned>(std::lround(value)))); };
    return Conf::FrameInfo(side(shownWidth * scale), side(shownHeight * scale), 1, 1);
}

} // namespace

SettingsResizer IFilterResize::Property2Settings(const Core::Property& entry)
{
    SettingsResizer resizer;
    resizer.quality = static_cast<int>(intOf(entry, TAG_MODE, 0));
    resizer.method = static_cast<int>(intOf(entry, TAG_FIT, SettingsResizer::Letterbox));
    resizer.width = static_cast<unsigned>(std::max(0LL, intOf(entry, "width", 0)));
    resizer.height = static_cast<unsigned>(std::max(0LL, intOf(entry, "height", 0)));
    resizer.aspectX = static_cast<int>(intOf(entry, "aspect_x", 1));
    resizer.aspectY = static_cast<int>(intOf(entry, "aspect_y", 1));
    if (resizer.aspectX <= 0 || resizer.aspectY <= 0)
        resizer.aspectX = resizer.aspectY = 1;
    return resizer;
}

Conf::FrameInfo GetOutputFrameSize(const SettingsResizer& resizer, const Conf::FrameInfo& source)
{
    if (ResizerMode(resizer) == 0 || ResizerFit(resizer) == SettingsResizer::SourceSize || resizer.width == 0
        || resizer.height == 0)
        return Conf::FrameInfo(even(source.width), even(source.height), source.aspectX, source.aspectY);
    return Conf::FrameInfo(even(resizer.width), even(resizer.height), resizer.aspectX, resizer.aspectY);
}

Conf::FrameInfo GetFittedFrameSize(const SettingsResizer& resizer, const Conf::FrameInfo& source)
{
    if (ResizerMode(resizer) == 0 || resizer.width == 0 || resizer.height == 0)
        return Conf::FrameInfo(even(source.width), even(source.height), source.aspectX, source.aspectY);
    return fitInside(resizer, source);
}

} // namespace Vorlix::Proc
