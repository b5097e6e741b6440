#include "Slideshow/PreviewExtractor.h"

#include "Slideshow/PreviewExtractorImpl.h"

namespace Slideshow {

PreviewExtractor::PreviewExtractor()
    : m_impl(std::make_unique<Impl>())
{ }

PreviewExtractor::~PreviewExtractor() = default;

void PreviewExtractor::requestPreview(Media::Video const* video, int angle)
{
    m_impl->requestPreview(video, angle);
}

void PreviewExtractor::abortPreview(Media::Video const* video)
{
    m_impl->abortPreview(video);
}

} // namespace Slideshow
