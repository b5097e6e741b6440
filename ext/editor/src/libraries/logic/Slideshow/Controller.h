#pragma once

#include "PubSub/Subscriber.h"
#include "Slideshow/View.h"
#include "Types/String.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>

#include <cstdint>
#include <memory>

namespace Media {
class Video;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Slideshow {

class PreviewExtractor;
class ProgressHelper;

// The single owner of the slideshow wizard's model. Slides and audios are asked for by file path on the
// bus; they are made in deferred batches, each item by an engine of its own that opens its file, and the
// derived durations of the slideshows are kept current.
class Controller : public Slideshow::View, public PubSub::Subscriber<SlideAddRequest, AudioAddRequest>
{
public:
    class SlideEngine;
    class AudioEngine;

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    // For the slide engines.
    void requestPreview(Media::Video const* video, int angle);
    void abortPreview(Media::Video const* video);

    // The first slideshow the controller owns, in the view's order; null when it owns none.
    Slideshow::Object const* firstObject() const;

    QMap<Slideshow::Slide const*, SlideEngine*> const& slideEngines() const { return m_slideEngines; }
    QMap<Slideshow::Audio const*, AudioEngine*> const& audioEngines() const { return m_audioEngines; }

    // Clamp the durations of the settings and count the slides that are not broken.
    static void processSlideshowDuration(Slideshow::Object* object);
    // The summed ranges of the audios that are not broken.
    static void processAudioTotalDuration(Slideshow::Object* object);

protected:
    void notify(SlideAddRequest const& request) override;
    void notify(AudioAddRequest const& request) override;

    using Details::ObjectViewBase::addRequested;
    using Details::ObjectViewBase::changeRequested;
    using Details::ObjectViewBase::removeRequested;
    void addRequested(Slideshow::Object* object) override;
    void changeRequested(Slideshow::Object* object, Slideshow::Object* requested) override;
    void removeRequested(Slideshow::Object* object) override;

    using Details::AudioViewBase::audioChanged;
    using Details::SlideViewBase::slideChanged;
    void slideChanged(Slideshow::Slide const* slide, Slideshow::Slide const* before) override;
    void audioChanged(Slideshow::Audio const* audio, Slideshow::Audio const* before) override;

private:
    using Pending = QMultiMap<Slideshow::Object const*, QPair<Types::String, int>>;
    using Entries = QList<QPair<Types::String, int>>;

    void scheduledSlideAdd();
    void scheduledAudioAdd();
    struct Texts
    {
        QString title;
        QString cancel;
        QString progress;
    };
    void addSlides(Slideshow::Object const* key, Entries const& entries, Texts const& texts);
    void addAudios(Slideshow::Object const* key, Entries const& entries, Texts const& texts);
    std::unique_ptr<ProgressHelper> openProgress(int count, Texts const& texts);
    // The entries of `key` in request order; they leave the pending map.
    static Entries takeEntries(Pending& pending, Slideshow::Object const* key);
    // The object a request for `key` edits: `key` itself when owned, the first object for none; null when
    // a new object has to be made, or when `key` is no longer here (`gone`).
    Slideshow::Object* editedObject(Slideshow::Object const* key, bool& gone) const;
    // Gives `object` the value of `working`, or adds a new object with it when there is none.
    Slideshow::Object const* commit(Slideshow::Object* object, Slideshow::Object& working);
    void endBatch();
    // The slideshow that lists the item; the first one when none does.
    Slideshow::Object const* parentOf(Slideshow::Slide const* slide) const;
    Slideshow::Object const* parentOf(Slideshow::Audio const* audio) const;

    void processSlidesAdded(Slideshow::Object const* object, Slideshow::Object const* requested);
    void processAudiosAdded(Slideshow::Object const* object, Slideshow::Object const* requested);
    void processSlidesRemoved(Slideshow::Object const* object, Slideshow::Object const* previous);
    void processAudiosRemoved(Slideshow::Object const* object, Slideshow::Object const* previous);
    void deleteSlideEngine(Slideshow::Slide const* slide);
    void deleteAudioEngine(Slideshow::Audio const* audio);

    QMap<Slideshow::Slide const*, SlideEngine*> m_slideEngines;
    QMap<Slideshow::Audio const*, AudioEngine*> m_audioEngines;
    std::unique_ptr<PreviewExtractor> m_previewExtractor;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_slideScheduler;
    Pending m_pendingSlides;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_audioScheduler;
    Pending m_pendingAudios;
    bool m_busy = false;
    std::uint64_t m_busyCount = 0;
};

} // namespace Slideshow
