#include "Slideshow/SlideEngine.h"

#include "Composition/Object.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Slideshow/FileItem.h"
#include "Slideshow/Slide.h"

namespace Slideshow {

Controller::SlideEngine::SlideEngine(Controller& controller, Types::String const* path)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
{
    m_slide = Details::newFileItem<Slideshow::Slide>(path, m_name);
    // The media controller keeps its own copy of the path text; the item exists already when it
    // announces the file.
    FileView::doAdd(Details::openingFile(m_slide), false);
    SlideView::doAdd(m_slide, true);
}

Controller::SlideEngine::SlideEngine(Controller& controller, Slideshow::Slide const* slide)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
    , m_slide(const_cast<Slideshow::Slide*>(slide))
{
    if (Media::File* file = Details::openingFile(m_slide))
        FileView::doAdd(file, false);
    Details::fixHolder(m_name, m_slide->name);
    Details::fixHolder(m_preview, m_slide->preview);
    SlideView::doAdd(m_slide, true);
}

Controller::SlideEngine::~SlideEngine()
{
    Details::deleteFileItem(
        m_slide, [this](Slideshow::Slide* slide) { SlideView::doRemove(slide); },
        [this](Media::File const* file) { FileView::doRemove(file); });
}

Media::Video const* Controller::SlideEngine::previewVideo() const
{
    Media::File const* file = m_slide ? m_slide->file : nullptr;
    return file && file->composition ? file->composition->video : nullptr;
}

void Controller::SlideEngine::markBroken()
{
    if (!m_slide)
        return;
    Slideshow::Slide edited(*m_slide);
    edited.isBroken = true;
    SlideView::doChange(m_slide, &edited);
}

void Controller::SlideEngine::adoptReferences(Slideshow::Slide* value)
{
    // Views copy the slide to change other fields; anything else they point at becomes the engine's copy.
    if (value->name && value->name != &m_name)
        Details::fixHolder(m_name, value->name);
    if (value->preview && value->preview != &m_preview)
        Details::fixHolder(m_preview, value->preview);
}

void Controller::SlideEngine::changeRequested(Slideshow::Slide* slide, Slideshow::Slide* requested)
{
    if (slide != m_slide)
        return;
    adoptReferences(requested);
    SlideView::changeRequested(slide, requested);
    // The values are exchanged: `requested` holds the previous one now.
    if (slide->angle != requested->angle) {
        if (Media::Video const* video = previewVideo())
            m_controller.requestPreview(video, slide->angle);
    }
}

void Controller::SlideEngine::slideRemoved(Slideshow::Slide const* slide)
{
    if (slide != m_slide)
        return;
    if (Media::Video const* video = previewVideo())
        m_controller.abortPreview(video);
}

void Controller::SlideEngine::fileOpened(Media::File const* file)
{
    if (!m_slide || file != m_slide->file)
        return;
    Media::Video const* video = previewVideo();
    // A file without a picture cannot be a slide.
    if (file->videoTracks.empty() || !video) {
        markBroken();
        return;
    }
    addSource(video);
    m_controller.requestPreview(video, m_slide->angle);
}

void Controller::SlideEngine::fileFailed(Media::File const* file)
{
    if (m_slide && file == m_slide->file)
        markBroken();
}

void Controller::SlideEngine::connectionAdded(Media::Video const* video, Types::Image const* image)
{
    if (!m_slide || video != previewVideo())
        return;
    m_preview = image ? Types::Image(*image) : Types::Image();
    Slideshow::Slide edited(*m_slide);
    edited.preview = &m_preview;
    SlideView::doChange(m_slide, &edited);
}

} // namespace Slideshow
