#pragma once

#include <QImage>

#include <procbase/IDataVideo.h>

namespace Vorlix::Util::ImageUtils {

// A copy of a BGRA frame (premultiplied alpha) as an image; a null image for a null frame or a
// frame of another pixel format.
QImage FrameToImage(const RefPtr<const Proc::IDataVideo>& frame);

} // namespace Vorlix::Util::ImageUtils
