#include "Slideshow/Controller.h"

#include "Slideshow/Audio.h"
#include "Slideshow/AudioEngine.h"
#include "Slideshow/PreviewExtractor.h"
#include "Slideshow/ProgressHelper.h"
#include "Slideshow/Slide.h"
#include "Slideshow/SlideEngine.h"

#include <Util/Scheduler.h>

#include <QCoreApplication>

#include <algorithm>
#include <set>
#include <vector>

namespace Slideshow {

namespace {

using ObjectView = Details::ObjectViewBase;

QString translated(char const* text)
{
    return QCoreApplication::translate("Slideshow::Controller", text);
}

// Before the item at `position`; at the end for a negative position or one past the end.
template <class T> void insertAt(std::deque<T const*>& items, int position, T const* item)
{
    if (position < 0 || position >= int(items.size()))
        items.push_back(item);
    else
        items.insert(items.begin() + position, item);
}

template <class T> bool lists(std::deque<T const*> const& items, T const* item)
{
    return std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace

Controller::Controller()
    : PubSub::Agent("Slideshow::Controller")
    , m_previewExtractor(std::make_unique<PreviewExtractor>())
    , m_slideScheduler(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledSlideAdd, 0))
    , m_audioScheduler(std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledAudioAdd, 0))
{
    ObjectView::ownerAdder().subscribeAll(ObjectView::objectTypeName());
    // Requests that name no slideshow are routed by the type alone.
    PubSub::Subscriber<SlideAddRequest, AudioAddRequest>::subscribeAll(ObjectView::objectTypeName());
}

Controller::~Controller()
{
    m_audioScheduler.reset();
    m_slideScheduler.reset();
    m_pendingAudios.clear();
    m_pendingSlides.clear();
    if (ObjectView::ownerAdder().isSubscribed(ObjectView::objectTypeName()))
        ObjectView::ownerAdder().unsubscribeAll(ObjectView::objectTypeName());
    // The engines go while the extractor they may call is still here.
    auto const slideEngines = m_slideEngines;
    m_slideEngines.clear();
    qDeleteAll(slideEngines);
    auto const audioEngines = m_audioEngines;
    m_audioEngines.clear();
    qDeleteAll(audioEngines);
    m_previewExtractor.reset();
    std::vector<Slideshow::Object*> owned;
    for (auto const& [object, entry] : ObjectView::knownObjects()) {
        if (entry.owned && !ObjectView::holdsAdopted(object))
            owned.push_back(entry.owned);
    }
    for (Slideshow::Object* object : owned) {
        ObjectView::forget(object);
        delete object;
    }
}

void Controller::requestPreview(Media::Video const* video, int angle)
{
    if (m_previewExtractor)
        m_previewExtractor->requestPreview(video, angle);
}

void Controller::abortPreview(Media::Video const* video)
{
    if (m_previewExtractor)
        m_previewExtractor->abortPreview(video);
}

Slideshow::Object const* Controller::firstObject() const
{
    for (auto const& [object, entry] : ObjectView::knownObjects()) {
        if (entry.owned)
            return object;
    }
    return nullptr;
}

// --- requests and batches ---

void Controller::notify(SlideAddRequest const& request)
{
    m_pendingSlides.insert(static_cast<Slideshow::Object const*>(request.object),
        qMakePair(Types::String(request.path ? QString(*request.path) : QString()), request.position));
    m_slideScheduler->schedule();
}

void Controller::notify(AudioAddRequest const& request)
{
    m_pendingAudios.insert(static_cast<Slideshow::Object const*>(request.object),
        qMakePair(Types::String(request.path ? QString(*request.path) : QString()), request.position));
    m_audioScheduler->schedule();
}

Controller::Entries Controller::takeEntries(Pending& pending, Slideshow::Object const* key)
{
    // The multi-map hands the newest entry first.
    Entries entries = pending.values(key);
    std::reverse(entries.begin(), entries.end());
    pending.remove(key);
    return entries;
}

Slideshow::Object* Controller::editedObject(Slideshow::Object const* key, bool& gone) const
{
    gone = false;
    if (!key)
        return ObjectView::ownedPointer(firstObject());
    Slideshow::Object* owned = ObjectView::ownedPointer(key);
    gone = owned == nullptr;
    return owned;
}

Slideshow::Object const* Controller::commit(Slideshow::Object* object, Slideshow::Object& working)
{
    if (object) {
        ObjectView::doChange(object, &working, true);
        return object;
    }
    auto* created = new Slideshow::Object(working);
    ObjectView::doAdd(created, true);
    return created;
}

std::unique_ptr<ProgressHelper> Controller::openProgress(int count, Texts const& texts)
{
    // Small batches run without a dialog and without letting events through.
    if (count < 6)
        return {};
    auto progress = std::make_unique<ProgressHelper>(*this);
    progress->setTitle(texts.title);
    progress->setCancelText(texts.cancel);
    progress->setProgress(count, 0);
    return progress;
}

void Controller::endBatch()
{
    if (--m_busyCount == 0)
        m_busy = false;
    if (m_busy)
        return;
    // Requests that came while a dialog let events through, or while the other kind was busy, get a
    // batch of their own.
    if (!m_pendingSlides.isEmpty())
        m_slideScheduler->schedule();
    if (!m_pendingAudios.isEmpty())
        m_audioScheduler->schedule();
}

void Controller::scheduledSlideAdd()
{
    if (m_busy)
        return;
    m_busy = true;
    ++m_busyCount;
    QString const title = translated("Slide adding");
    QString const cancelText = translated("Cancel");
    QString const progressText = translated("Adding file %1 of %2. Please Wait.");
    for (Slideshow::Object const* key : m_pendingSlides.uniqueKeys()) {
        Entries const entries = takeEntries(m_pendingSlides, key);
        if (!entries.isEmpty())
            addSlides(key, entries, {title, cancelText, progressText});
    }
    endBatch();
}

void Controller::addSlides(Slideshow::Object const* key, Entries const& entries, Texts const& texts)
{
    bool gone = false;
    Slideshow::Object* object = editedObject(key, gone);
    if (gone)
        return;
    Slideshow::Object const snapshot = object ? *object : Slideshow::Object();
    Slideshow::Object working = snapshot;
    int const n = entries.size();
    std::unique_ptr<ProgressHelper> progress = openProgress(n, texts);
    QList<SlideEngine*> made;
    bool cancelled = false;
    for (int i = 0; i < n; ++i) {
        if (progress) {
            progress->setProgressText(texts.progress.arg(i).arg(n));
            progress->setProgress(n, i);
            QCoreApplication::processEvents();
            // The slideshow may have been removed meanwhile: there is nothing left to add to.
            if (object && !ObjectView::ownedPointer(object)) {
                for (SlideEngine* engine : made) {
                    m_slideEngines.remove(engine->slide());
                    delete engine;
                }
                return;
            }
            if (progress->isCanceled()) {
                cancelled = true;
                break;
            }
        }
        auto* engine = new SlideEngine(*this, &entries.at(i).first);
        made.append(engine);
        m_slideEngines.insert(engine->slide(), engine);
        insertAt(working.slides, entries.at(i).second, engine->slide());
    }
    if (cancelled) {
        for (SlideEngine* engine : made) {
            m_slideEngines.remove(engine->slide());
            delete engine;
        }
        working = snapshot;
    }
    processSlideshowDuration(&working);
    progress.reset();
    commit(object, working);
}

void Controller::scheduledAudioAdd()
{
    if (m_busy)
        return;
    m_busy = true;
    ++m_busyCount;
    Texts const texts {
        translated("Audio adding"), translated("Cancel"), translated("Adding file %1 of %2. Please Wait.")};
    for (Slideshow::Object const* key : m_pendingAudios.uniqueKeys()) {
        Entries const entries = takeEntries(m_pendingAudios, key);
        if (!entries.isEmpty())
            addAudios(key, entries, texts);
    }
    endBatch();
}

void Controller::addAudios(Slideshow::Object const* key, Entries const& entries, Texts const& texts)
{
    bool gone = false;
    Slideshow::Object* object = editedObject(key, gone);
    if (gone)
        return;
    Slideshow::Object const snapshot = object ? *object : Slideshow::Object();
    int const n = entries.size();
    std::unique_ptr<ProgressHelper> progress = openProgress(n, texts);
    QList<AudioEngine*> made;
    auto const dropMade = [this, &made] {
        for (AudioEngine* engine : made) {
            m_audioEngines.remove(engine->audio());
            delete engine;
        }
        made.clear();
    };
    for (int i = 0; i < n; ++i) {
        if (progress) {
            progress->setProgressText(texts.progress.arg(i).arg(n));
            progress->setProgress(n, i);
            QCoreApplication::processEvents();
            if (object && !ObjectView::ownedPointer(object)) {
                dropMade();
                return;
            }
            if (progress->isCanceled()) {
                if (object) {
                    Slideshow::Object restored = snapshot;
                    commit(object, restored);
                }
                dropMade();
                break;
            }
        }
        auto* engine = new AudioEngine(*this, &entries.at(i).first);
        made.append(engine);
        m_audioEngines.insert(engine->audio(), engine);
        // Each audio goes in on its own, so the wizard sees the list grow.
        if (!object)
            object = editedObject(key, gone);
        Slideshow::Object working = object ? *object : Slideshow::Object();
        insertAt(working.audios, entries.at(i).second, engine->audio());
        object = const_cast<Slideshow::Object*>(commit(object, working));
    }
    if (!object)
        object = editedObject(key, gone);
    Slideshow::Object working = object ? *object : Slideshow::Object();
    processAudioTotalDuration(&working);
    commit(object, working);
    progress.reset();
}

// --- derived values ---

void Controller::processSlideshowDuration(Slideshow::Object* object)
{
    if (!object)
        return;
    object->slideDefaultDuration = std::max(object->slideDefaultDuration, 10LL);
    object->transitionMaxDuration = std::min(object->transitionMaxDuration, object->slideDefaultDuration - 10);
    object->transitionMaxDuration = std::max(object->transitionMaxDuration, 10LL);
    object->slideMinDuration = std::max(object->slideMinDuration, 10LL);
    long long const shown = std::count_if(object->slides.begin(), object->slides.end(),
        [](Slideshow::Slide const* slide) { return slide && !slide->isBroken; });
    object->slideshowDuration = object->slideDefaultDuration * shown;
    if (object->transitionPack != 0)
        object->slideshowDuration += object->transitionMaxDuration / 2;
}

void Controller::processAudioTotalDuration(Slideshow::Object* object)
{
    if (!object)
        return;
    long long total = 0;
    for (Slideshow::Audio const* audio : object->audios) {
        if (audio && !audio->isBroken)
            total += audio->endPosition - audio->startPosition;
    }
    // The record keeps the audio total duration in its field beside the slideshow duration.
    object->audioTotalDuration = total;
}

Slideshow::Object const* Controller::parentOf(Slideshow::Slide const* slide) const
{
    auto const found = m_slideParents.find(slide);
    return found != m_slideParents.end() && ObjectView::ownedPointer(found->second) ? found->second : firstObject();
}

Slideshow::Object const* Controller::parentOf(Slideshow::Audio const* audio) const
{
    auto const found = m_audioParents.find(audio);
    return found != m_audioParents.end() && ObjectView::ownedPointer(found->second) ? found->second : firstObject();
}

void Controller::slideChanged(Slideshow::Slide const* slide, Slideshow::Slide const* before)
{
    if (slide->isBroken == before->isBroken)
        return;
    Slideshow::Object* object = ObjectView::ownedPointer(parentOf(slide));
    if (!object)
        return;
    Slideshow::Object working = *object;
    processSlideshowDuration(&working);
    ObjectView::doChange(object, &working, true);
}

void Controller::audioChanged(Slideshow::Audio const* audio, Slideshow::Audio const* before)
{
    if (audio->isBroken == before->isBroken && audio->startPosition == before->startPosition
        && audio->endPosition == before->endPosition)
        return;
    Slideshow::Object* object = ObjectView::ownedPointer(parentOf(audio));
    if (!object)
        return;
    Slideshow::Object working = *object;
    processAudioTotalDuration(&working);
    ObjectView::doChange(object, &working, true);
}

// --- owner of the slideshows ---

void Controller::addRequested(Slideshow::Object* object)
{
    if (!object)
        return;
    PubSub::Subscriber<SlideAddRequest, AudioAddRequest>::subscribe(object);
    ObjectView::addRequested(object);
}

void Controller::changeRequested(Slideshow::Object* object, Slideshow::Object* requested)
{
    processSlidesAdded(object, requested);
    processAudiosAdded(object, requested);
    processSlideshowDuration(requested);
    processAudioTotalDuration(requested);
    ObjectView::changeRequested(object, requested);
    // Exchanged: `requested` holds the previous value now. Engines go only after the news went out.
    processSlidesRemoved(object, requested);
    processAudiosRemoved(object, requested);
}

void Controller::removeRequested(Slideshow::Object* object)
{
    std::deque<Slideshow::Slide const*> const slides = object->slides;
    std::deque<Slideshow::Audio const*> const audios = object->audios;
    // Requests still waiting for this slideshow have nowhere to go.
    m_pendingSlides.remove(object);
    m_pendingAudios.remove(object);
    bool const adopted = ObjectView::holdsAdopted(object);
    if (PubSub::Subscriber<SlideAddRequest, AudioAddRequest>::isSubscribed(object))
        PubSub::Subscriber<SlideAddRequest, AudioAddRequest>::unsubscribe(object);
    ObjectView::removeRequested(object);
    // Only this slideshow's items go; the other slideshows keep theirs.
    for (Slideshow::Slide const* slide : slides)
        deleteSlideEngine(slide);
    for (Slideshow::Audio const* audio : audios)
        deleteAudioEngine(audio);
    // A record from a setter chain is the view's to delete.
    if (!adopted)
        delete object;
}

void Controller::processSlidesAdded(Slideshow::Object const* object, Slideshow::Object const* requested)
{
    std::set<Slideshow::Slide const*> const known(object->slides.begin(), object->slides.end());
    for (Slideshow::Slide const* slide : requested->slides) {
        if (slide && !known.count(slide) && !m_slideEngines.contains(slide))
            m_slideEngines.insert(slide, new SlideEngine(*this, slide));
    }
}

void Controller::processAudiosAdded(Slideshow::Object const* object, Slideshow::Object const* requested)
{
    std::set<Slideshow::Audio const*> const known(object->audios.begin(), object->audios.end());
    for (Slideshow::Audio const* audio : requested->audios) {
        if (audio && !known.count(audio) && !m_audioEngines.contains(audio))
            m_audioEngines.insert(audio, new AudioEngine(*this, audio));
    }
}

void Controller::processSlidesRemoved(Slideshow::Object const* object, Slideshow::Object const* previous)
{
    for (Slideshow::Slide const* slide : previous->slides) {
        if (!lists(object->slides, slide))
            deleteSlideEngine(slide);
    }
}

void Controller::processAudiosRemoved(Slideshow::Object const* object, Slideshow::Object const* previous)
{
    for (Slideshow::Audio const* audio : previous->audios) {
        if (!lists(object->audios, audio))
            deleteAudioEngine(audio);
    }
}

void Controller::deleteSlideEngine(Slideshow::Slide const* slide)
{
    // The engine removes and deletes its slide and its media file.
    delete m_slideEngines.take(slide);
}

void Controller::deleteAudioEngine(Slideshow::Audio const* audio)
{
    delete m_audioEngines.take(audio);
}

} // namespace Slideshow
