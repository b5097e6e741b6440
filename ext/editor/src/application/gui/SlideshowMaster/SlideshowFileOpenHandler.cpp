#include "gui/SlideshowMaster/SlideshowFileOpenHandler.h"

#include "Dialog.h"
#include "Slideshow/Audio.h"

#include <vector>

SlideshowFileOpenHandler::SlideshowFileOpenHandler(QObject* parent)
    : PubSub::Agent("SlideshowFileOpenHandler")
    , AbstractFileOpenHandler(parent)
{ }

SlideshowFileOpenHandler::~SlideshowFileOpenHandler()
{
    setSlideshow(nullptr);
}

void SlideshowFileOpenHandler::setSlideshow(Slideshow::Object const* slideshow)
{
    using Adding = PubSub::Subscriber<Slideshow::FileAddingNotification>;
    if (m_slideshow) {
        Adding::unsubscribe(m_slideshow);
        slideshowForget(m_slideshow);
    }
    m_slideshow = slideshow;
    if (m_slideshow) {
        slideshowObserve(m_slideshow);
        Adding::subscribe(m_slideshow);
    }
}

void SlideshowFileOpenHandler::slideshowRemoved(Slideshow::Object const* slideshow)
{
    if (slideshow != m_slideshow)
        return;
    PubSub::Subscriber<Slideshow::FileAddingNotification>::unsubscribe(m_slideshow);
    m_slideshow = nullptr;
}

void SlideshowFileOpenHandler::notify(Slideshow::FileAddingNotification const& notification)
{
    watchFile(notification.file);
}

void SlideshowFileOpenHandler::makeProcessErrors()
{
    std::set<Media::File const*> const failed = makeFilesAnalyze();
    if (failed.empty())
        return;
    Dialog::showHasFailedFiles(false, QString());
    // Told once: a later batch reports only its own files.
    for (Media::File const* file : failed)
        fileForget(file);
    // The slideshow may have gone while the alert was open.
    if (!m_slideshow)
        return;
    std::vector<Slideshow::Audio const*> broken;
    for (Slideshow::Audio const* audio : m_slideshow->audios) {
        if (audio && audio->isBroken && failed.count(audio->file))
            broken.push_back(audio);
    }
    if (broken.empty())
        return;
    auto chain = Slideshow::Details::ObjectViewBase::change(m_slideshow);
    for (Slideshow::Audio const* audio : broken)
        chain->removeAudio(audio);
}
