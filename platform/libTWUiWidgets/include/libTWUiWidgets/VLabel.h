#pragma once

// The capture program's label is the product's shared eliding label.
#include <libVQtUi/VLabel.h>

namespace Vorlix::Tarnwell {
using VLabel = ::VLabel;
}
