#pragma once

#include <string>

#include <procbase/IStreamReader.h>

namespace Vorlix::Proc {

// Opens a local media file (UTF-8 path; a relative one is taken from the working directory). Only
// regular files are read, and only through the file protocol, so a path never reaches the network
// or another protocol. Throws Vorlix::Proc::ProcessingError when the file cannot be opened.
RefPtr<IStreamReader> OpenMediaFile(const std::string& path);

} // namespace Vorlix::Proc
