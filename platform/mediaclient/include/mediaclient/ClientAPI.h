#pragma once

#include <string>

#include <procbase/IStreamReader.h>

namespace Vorlix::ClientAPI {

// Opens a local media file (UTF-8 path) for reading its description and streams. Only regular
// files are opened, through the file protocol alone. Throws Vorlix::Proc::ProcessingError.
RefPtr<Proc::IStreamReader> OpenSource(const std::string& path);

} // namespace Vorlix::ClientAPI
