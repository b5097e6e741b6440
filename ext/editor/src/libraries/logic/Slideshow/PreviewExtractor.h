#pragma once

#include <memory>

namespace Media {
class Video;
}

namespace Slideshow {

// Makes the small pictures of the slideshow wizard: the first frame of a video, turned by an angle and
// fitted into 150 x 100 with black bars. A listener registers the video as a source of its own
// Connection::View<Media::Video, Types::Image> and receives the picture as a link from the video.
class PreviewExtractor
{
public:
    class Impl;

    PreviewExtractor();
    ~PreviewExtractor();
    PreviewExtractor(PreviewExtractor const&) = delete;
    PreviewExtractor& operator=(PreviewExtractor const&) = delete;

    // A later request for the same video replaces the angle (degrees) of an earlier one.
    void requestPreview(Media::Video const* video, int angle);
    // Forgets everything about the video that is not finished.
    void abortPreview(Media::Video const* video);

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Slideshow
