#pragma once

#include <boost/exception/info.hpp>

#include <string>

namespace Vorlix {

// The codec id (as the format library names codecs, "mp3") a processing failure is about, attached
// next to ErrorTranscodingCode by the code that raises it.
using ErrorCodecId = boost::error_info<struct TagErrorCodecId, std::string>;

} // namespace Vorlix
