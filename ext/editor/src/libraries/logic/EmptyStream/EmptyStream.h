#pragma once

#include <corebase/RefCountable.h>

namespace Media {
class Video;
class Audio;
} // namespace Media
namespace Vorlix::Proc {
class IStreamVideo;
class IStreamAudio;
} // namespace Vorlix::Proc

// Streams without content of a length (microseconds): opaque black pictures or silence, in the
// format of the given output settings. Empty when the media core cannot make them.
namespace EmptyStream {

Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> create(Media::Video const* settings, long long durationUs);
Vorlix::RefPtr<Vorlix::Proc::IStreamAudio> create(Media::Audio const* settings, long long durationUs);

} // namespace EmptyStream
