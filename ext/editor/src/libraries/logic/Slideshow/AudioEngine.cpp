#include "Slideshow/AudioEngine.h"

#include "Media/File.h"
#include "Slideshow/Audio.h"

#include <QFileInfo>

#include <algorithm>

namespace Slideshow {

Controller::AudioEngine::AudioEngine(Controller& controller, Types::String const* path)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
{
    auto* file = new Media::File;
    file->path = path;
    file->isOpening = true;
    m_name = path ? QFileInfo(*path).fileName() : QString();
    m_audio = new Slideshow::Audio;
    m_audio->name = &m_name;
    m_audio->file = file;
    // The media controller keeps its own copy of the path text; the item exists already when it
    // announces the file.
    FileView::doAdd(file, false);
    AudioView::doAdd(m_audio, true);
}

Controller::AudioEngine::AudioEngine(Controller& controller, Slideshow::Audio const* audio)
    : PubSub::Agent(controller, PubSub::Agent::serving)
    , m_controller(controller)
    , m_audio(const_cast<Slideshow::Audio*>(audio))
{
    if (auto* file = const_cast<Media::File*>(m_audio->file)) {
        file->isOpening = true;
        FileView::doAdd(file, false);
    }
    m_name = m_audio->name ? QString(*m_audio->name) : QString();
    if (m_audio->name)
        m_audio->name = &m_name;
    AudioView::doAdd(m_audio, true);
}

Controller::AudioEngine::~AudioEngine()
{
    Media::File const* file = m_audio->file;
    AudioView::doRemove(m_audio);
    if (file)
        FileView::doRemove(file);
    delete m_audio;
    m_audio = nullptr;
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
