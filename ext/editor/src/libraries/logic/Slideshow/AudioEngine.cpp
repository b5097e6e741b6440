#include "Slideshow/AudioEngine.h"

#include "Media/File.h"
#include "Slideshow/Audio.h"
#include "Slideshow/FileItem.h"

#include <algorithm>

namespace Slideshow {

Controller::AudioEngine::AudioEngine(Controller& controller, Types::String const* path)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
{
    m_audio = Details::newFileItem<Slideshow::Audio>(path, m_name);
    // The media controller keeps its own copy of the path text; the item exists already when it
    // announces the file.
    FileView::doAdd(Details::openingFile(m_audio), false);
    AudioView::doAdd(m_audio, true);
}

Controller::AudioEngine::AudioEngine(Controller& controller, Slideshow::Audio const* audio)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
    , m_audio(const_cast<Slideshow::Audio*>(audio))
{
    if (Media::File* file = Details::openingFile(m_audio))
        FileView::doAdd(file, false);
    Details::fixHolder(m_name, m_audio->name);
    AudioView::doAdd(m_audio, true);
}

Controller::AudioEngine::~AudioEngine()
{
    Details::deleteFileItem(
        m_audio, [this](Slideshow::Audio* audio) { AudioView::doRemove(audio); },
        [this](Media::File const* file) { FileView::doRemove(file); });
}

void Controller::AudioEngine::changeRequested(Slideshow::Audio* audio, Slideshow::Audio* requested)
{
    if (audio != m_audio)
        return;
    if (requested->name && requested->name != &m_name) {
        m_name = *requested->name;
        requested->name = &m_name;
    }
    // The range stays inside the file; before the file is open it is empty.
    long long const length = requested->length;
    requested->startPosition = std::max(0LL, std::min(requested->startPosition, length));
    requested->endPosition = std::max(requested->startPosition, std::min(requested->endPosition, length));
    AudioView::changeRequested(audio, requested);
}

void Controller::AudioEngine::fileAdded(Media::File const* file)
{
    if (m_audio && file == m_audio->file)
        publish(FileAddingNotification(m_controller.firstObject(), file));
}

void Controller::AudioEngine::fileOpened(Media::File const* file)
{
    if (!m_audio || file != m_audio->file)
        return;
    Slideshow::Audio edited(*m_audio);
    edited.length = file->length;
    edited.endPosition = file->length;
    edited.isBroken = false;
    AudioView::doChange(m_audio, &edited);
}

void Controller::AudioEngine::fileFailed(Media::File const* file)
{
    if (!m_audio || file != m_audio->file)
        return;
    Slideshow::Audio edited(*m_audio);
    edited.isBroken = true;
    AudioView::doChange(m_audio, &edited);
}

} // namespace Slideshow
