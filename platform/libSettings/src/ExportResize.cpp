#include "libSettings/ExportResize.h"

#include <algorithm>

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

} // namespace Vorlix::Proc
