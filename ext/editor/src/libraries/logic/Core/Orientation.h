#pragma once

#include <corebase/RefCountable.h>

#include <string>

namespace Vorlix::Conf {
class IFormatCodec;
}
namespace Vorlix::Proc {
class IStreamVideo;
}

namespace Core {

// A picture's orientation as the EXIF Orientation tag numbers it: 1 upright, 2 mirrored left to
// right, 3 turned by 180 degrees, 4 mirrored top to bottom, 5 to 8 rows and columns exchanged.
namespace Orientation {

// From the stream's "rotate" metadata: 90 gives 6, 180 gives 3, 270 gives 8, anything else 1.
// Throws boost::bad_lexical_cast for text that is not a number.
int videoOrientation(Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream);
// From the EXIF orientation of the picture file at the UTF-8 path.
int imageOrientation(std::string const& path, Vorlix::RefPtr<Vorlix::Conf::IFormatCodec const> const& codec);
// Codes 5 to 8.
bool swapsAxes(int code);

} // namespace Orientation

} // namespace Core
