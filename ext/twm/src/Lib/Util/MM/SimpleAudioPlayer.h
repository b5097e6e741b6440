#pragma once

#include <corebase/IoPath.h>

namespace Vorlix::Tarnwell {

// Plays sound files without waiting for them; sounds started one after another overlap. Needs a
// running Qt event loop. A file that cannot be played is not heard, and nothing is reported.
class SimpleAudioPlayer
{
public:
    void AsyncPlay(const ioPath& path);
};

} // namespace Vorlix::Tarnwell
