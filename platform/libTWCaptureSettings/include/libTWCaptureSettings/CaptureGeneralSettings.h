#pragma once

#include <atomic>

namespace Vorlix::Tarnwell {

// How the streams of a recording go into files: all into one, or the camera-separated layout
// ("Write streams into separate files").
enum StreamsWriteMode : int {
    MixedStreams = 0,
    SeparateStreams = 1,
};

// The general capture settings of the capture program; read from any thread.
class CaptureGeneralSettings
{
public:
    StreamsWriteMode GetStreamsWriteMode() const { return m_streamsWriteMode.load(); }
    void SetStreamsWriteMode(StreamsWriteMode mode) { m_streamsWriteMode.store(mode); }

private:
    std::atomic<StreamsWriteMode> m_streamsWriteMode {MixedStreams};
};

} // namespace Vorlix::Tarnwell
