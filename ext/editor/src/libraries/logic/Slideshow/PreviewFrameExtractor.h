#pragma once

#include "Slideshow/PreviewExtractorImpl.h"

namespace Slideshow {

// Reads the first frame of a stream, or works on a copy of a cached one, on a pooled thread: the frame
// scaled to fit 150 x 150 is kept for later turns, and the picture frame is it turned by the angle and
// letterboxed into 150 x 100. Cancellation is not looked at: a started run always ends normally.
class PreviewExtractor::Impl::FrameExtractor : public Task::Object::Executor
{
public:
    FrameExtractor(Media::Video const* video, int angle, Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const& stream,
        Vorlix::RefPtr<Vorlix::Proc::IDataVideo> const& frame);
    ~FrameExtractor() override;

    using Task::Object::Executor::execute;
    void execute(Task::Object::Reporter* reporter) override;

    // Quarter turns for an angle: one per started 90 degrees, none for 0 or less.
    static int quarterTurns(int angle);

    Media::Video const* const video;
    int const angle;
    // Null when working from the cache.
    Vorlix::RefPtr<Vorlix::Proc::IStreamVideo> const stream;
    // The first frame scaled down: read from the stream, or shared with the cache.
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> frame;
    // The finished 150 x 100 frame; none when nothing could be read or the processing failed.
    Vorlix::RefPtr<Vorlix::Proc::IDataVideo> picture;
};

} // namespace Slideshow
