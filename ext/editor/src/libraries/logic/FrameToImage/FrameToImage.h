#pragma once

#include <corebase/RefCountable.h>

#include <Qt>

namespace Types {
class Image;
}
namespace Vorlix::Proc {
class IDataVideo;
}

// A decoded frame as a new image (the caller owns it), drawn over `background`; with
// Qt::transparent the frame's own transparency stays.
Types::Image* frameToImage(Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame, Qt::GlobalColor background);
