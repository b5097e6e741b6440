#pragma once

// The capture program's frame is the product's shared one (libVQtUi; link it to use this header).
#include <libVQtUi/VFrame.h>

namespace Vorlix::Tarnwell {
using VFrame = ::VFrame;
}
