#include "Slideshow/SlideEngine.h"

#include "Composition/Object.h"
#include "Media/File.h"
#include "Media/Video.h"
#include "Slideshow/Slide.h"

#include <QFileInfo>

namespace Slideshow {

Controller::SlideEngine::SlideEngine(Controller& controller, Types::String const* path)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
{
    auto* file = new Media::File;
    file->path = path;
    file->isOpening = true;
    m_name = path ? QFileInfo(*path).fileName() : QString();
    m_slide = new Slideshow::Slide;
    m_slide->name = &m_name;
    m_slide->file = file;
    // The media controller keeps its own copy of the path text; the item exists already when it
    // announces the file.
    FileView::doAdd(file, false);
    SlideView::doAdd(m_slide, true);
}

Controller::SlideEngine::SlideEngine(Controller& controller, Slideshow::Slide const* slide)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
    , m_slide(const_cast<Slideshow::Slide*>(slide))
{
    if (auto* file = const_cast<Media::File*>(m_slide->file)) {
        file->isOpening = true;
        FileView::doAdd(file, false);
    }
    fixHolder(m_name, m_slide->name);
    fixHolder(m_preview, m_slide->preview);
    SlideView::doAdd(m_slide, true);
}

Controller::SlideEngine::~SlideEngine()
{
    Media::File const* file = m_slide->file;
    SlideView::doRemove(m_slide);
    if (file)
        FileView::doRemove(file);
    delete m_slide;
    m_slide = nullptr;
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
        fixHolder(m_name, value->name);
    if (value->preview && value->preview != &m_preview)
        fixHolder(m_preview, value->preview);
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
