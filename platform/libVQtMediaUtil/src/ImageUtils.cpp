#include "libVQtMediaUtil/ImageUtils.h"

#include <formatconf/PixFmt.h>

namespace Vorlix::Util::ImageUtils {

QImage FrameToImage(const RefPtr<const Proc::IDataVideo>& frame)
{
    if (!frame || frame->GetPixelFormat() != PixFmt::BGRA)
        return QImage();
    const Conf::FrameInfo info = frame->GetFrameInfo();
    const std::uint8_t* data = frame->GetPlaneData(0);
    const int stride = frame->GetLineSize(0);
    if (!data || info.width == 0 || info.height == 0)
        return QImage();
    // BGRA in memory is ARGB32 on little-endian machines.
    const QImage view(
        data, static_cast<int>(info.width), static_cast<int>(info.height), stride, QImage::Format_ARGB32_Premultiplied);
    return view.copy();
}

} // namespace Vorlix::Util::ImageUtils
