#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <corebase/DataInput.h>

namespace Vorlix::Core {

using MD5Digest = std::array<std::uint8_t, 16>;

// The MD5 digest of the input's bytes followed by those of `suffix`.
MD5Digest MD5Generate(const DataInput& input, const std::string& suffix);

} // namespace Vorlix::Core
