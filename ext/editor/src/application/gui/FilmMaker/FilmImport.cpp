#include "FilmImport.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/File.h"
#include "StaticPreview/ImageObject.h"
#include "Timeline/Object.h"
#include "Types/Image.h"

#include <Util/Scheduler.h>

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

namespace {

Timeline::ClipTiming placeholderTiming(Timeline::Clip::ClipType type)
{
    Timeline::ClipTiming timing;
    timing.track = type == Timeline::Clip::VideoClip ? TrackTypes::MainVideo : TrackTypes::Music;
    timing.trackLevel = 0;
    timing.timestamp = 0;
    timing.sourceDuration = FilmImport::PLACEHOLDER_DURATION;
    timing.sourcePosition = 0;
    timing.duration = FilmImport::PLACEHOLDER_DURATION;
    return timing;
}

// Clips of a track by ascending start.
std::vector<Timeline::Clip const*> clipsByStart(Timeline::Object const* timeline, TrackTypes::TrackType track)
{
    std::vector<Timeline::Clip const*> clips;
    for (auto const& [start, clip] : timeline->trackTiming(track))
        clips.push_back(clip);
    return clips;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// FilmImport

FilmImport::FilmImport(Film::Object const* film)
    : PubSub::Agent("FilmImport")
    , m_addScheduler(std::make_unique<Vorlix::Util::Scheduler<FilmImport>>(this, &FilmImport::scheduledClipAdd, 0))
{
    m_timeline = new Timeline::Object();
    TimelineView::doAdd(m_timeline, true);
    FilmView::observe(film);
    PubSub::Subscriber<Film::VideoAddRequest, Film::AudioAddRequest>::subscribe(m_timeline);
}

FilmImport::~FilmImport()
{
    m_addScheduler.reset();
    m_pendingClips.clear();
    {
        auto edit = importEdit();
        edit->clips.clear();
        edit->links.clear();
    }
    auto const engines = m_clipEngines;
    m_clipEngines.clear();
    qDeleteAll(engines);
    PubSub::Subscriber<Film::VideoAddRequest, Film::AudioAddRequest>::unsubscribe(m_timeline);
    TimelineView::doRemove(m_timeline);
    m_timeline = nullptr;
}

Message::View<Timeline::Object>::SetterChain FilmImport::importEdit()
{
    return TimelineView::change(m_timeline);
}

void FilmImport::notify(Film::VideoAddRequest const& request)
{
    m_pendingClips.append(
        {Types::String(request.path ? QString(*request.path) : QString()), request.index, Timeline::Clip::VideoClip});
    m_addScheduler->schedule();
}

void FilmImport::notify(Film::AudioAddRequest const& request)
{
    m_pendingClips.append(
        {Types::String(request.path ? QString(*request.path) : QString()), -1, Timeline::Clip::AudioClip});
    m_addScheduler->schedule();
}

void FilmImport::scheduledClipAdd()
{
    // A nested call (an event loop run from inside) leaves the requests to the outer one.
    if (m_addDepth > 0 || !m_timeline)
        return;
    ++m_addDepth;
    std::vector<Timeline::Clip const*> order = clipsByStart(m_timeline, TrackTypes::MainVideo);
    for (Timeline::Clip const* clip : clipsByStart(m_timeline, TrackTypes::Music))
        order.push_back(clip);
    {
        auto edit = importEdit();
        auto const pending = m_pendingClips;
        m_pendingClips.clear();
        for (auto const& [path, position, type] : pending) {
            auto* engine = new Engine(*this, &path, type);
            Timeline::Clip const* clip = engine->servedClip();
            if (position < 0 || position >= int(order.size()))
                order.push_back(clip);
            else
                order.insert(order.begin() + position, clip);
            m_clipEngines.insert(clip, engine);
            edit->clips[clip] = placeholderTiming(type);
        }
        for (std::size_t index = 0; index < order.size(); ++index)
            edit->clips.at(order[index]).timestamp = static_cast<long long>(index);
        processChanges(m_timeline, edit.edited());
    }
    --m_addDepth;
}

void FilmImport::changeRequested(Timeline::Object* stored, Timeline::Object* proposed)
{
    for (auto const& [clip, timing] : proposed->clips) {
        if (stored->clips.count(clip) || m_clipEngines.contains(clip))
            continue;
        if (clip->type == Timeline::Clip::VideoClip || clip->type == Timeline::Clip::AudioClip)
            m_clipEngines.insert(clip, new Engine(*this, clip));
    }
    // A video taken off the main track takes its own sound with it.
    for (auto const& [clip, timing] : stored->clips) {
        if (timing.track != TrackTypes::MainVideo)
            continue;
        auto const now = proposed->clips.find(clip);
        if (now != proposed->clips.end() && now->second.track == TrackTypes::MainVideo)
            continue;
        for (auto const& [slave, link] : proposed->links) {
            auto const slaveTiming = proposed->clips.find(slave);
            if (link.master != clip || slaveTiming == proposed->clips.end()
                || slaveTiming->second.track != TrackTypes::VideoAudio)
                continue;
            Timeline::Clip const* sound = slave;
            proposed->clips.erase(sound);
            proposed->links.erase(sound);
            break;
        }
    }
    processChanges(stored, proposed);
    TimelineView::changeRequested(stored, proposed);
    // `proposed` now holds the previous state.
    std::vector<Timeline::Clip const*> gone;
    for (auto const& entry : proposed->clips) {
        if (!stored->clips.count(entry.first))
            gone.push_back(entry.first);
    }
    for (Timeline::Clip const* clip : gone)
        releaseClip(clip);
    validateTimeline();
}

void FilmImport::validateTimeline()
{
    bool valid = false;
    if (m_timeline) {
        for (Timeline::Clip const* clip : m_timeline->clipsAt(TrackTypes::MainVideo)) {
            if (!clip->broken && clip->file && clip->file->isOpened && !clip->file->isFailed) {
                valid = true;
                break;
            }
        }
    }
    if (valid == m_valid)
        return;
    m_valid = valid;
    emit timelineValid(m_valid);
}

void FilmImport::addStrip(Timeline::Clip const* clip, FilmStrip::Object const* strip)
{
    if (Film::Object const* record = film()) {
        auto edit = Message::View<Film::Object>::change(record);
        edit->clip2strip[clip] = strip;
    }
    addConnection(clip, strip);
}

void FilmImport::removeStrip(Timeline::Clip const* clip)
{
    Film::Object const* record = film();
    if (!record)
        return;
    auto const found = record->clip2strip.find(clip);
    if (found == record->clip2strip.end())
        return;
    removeConnection(clip, found->second);
    auto edit = Message::View<Film::Object>::change(record);
    edit->clip2strip.erase(clip);
}

void FilmImport::releaseClip(Timeline::Clip const* clip)
{
    Engine* engine = m_clipEngines.take(clip);
    delete engine;
}

void FilmImport::rekeyEngine(Timeline::Clip const* from, Timeline::Clip const* to)
{
    if (Engine* engine = m_clipEngines.take(from))
        m_clipEngines.insert(to, engine);
}

// ---------------------------------------------------------------------------------------------
// FilmImport::Engine

FilmImport::Engine::Engine(FilmImport& owner, Types::String const* path, Timeline::Clip::ClipType type)
    : PubSub::Agent("FilmImport")
    , m_owner(owner)
    , m_path(path ? QString(*path) : QString())
{
    auto* file = new Media::File();
    file->path = &m_path;
    file->isOpening = true;
    m_file = file;
    FileView::doAdd(file, false);

    m_clipName = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
    auto* clip = new Timeline::Clip();
    clip->timeline = owner.imported();
    clip->type = type;
    clip->name = &m_clipName;
    clip->enabled = true;
    clip->file = file;
    clip->volume = 100;
    clip->sourceDuration = PLACEHOLDER_DURATION;
    clip->unlimitedDuration = true;
    m_servedClip = clip;
    ClipViewBase::doAdd(clip, true);
}

FilmImport::Engine::Engine(FilmImport& owner, Timeline::Clip const* clip)
    : PubSub::Agent("FilmImport")
    , m_owner(owner)
    , m_servedClip(clip)
    , m_file(clip->file)
{
    auto* taken = const_cast<Timeline::Clip*>(clip);
    if (auto* file = const_cast<Media::File*>(m_file)) {
        // Opened again, so that this engine hears how it went: a record the media controller does not know yet
        // is added, a known one is asked to open again.
        if (!file->isOpening && !file->isOpened && !file->isFailed) {
            file->isOpening = true;
            FileView::doAdd(file, false);
        } else {
            FileView::observe(file);
            if (!file->isOpening) {
                auto edit = FileView::change(file);
                edit->isOpening = true;
                edit->isOpened = false;
                edit->isFailed = false;
            }
        }
    }
    if (taken->name) {
        m_clipName = *taken->name;
        taken->name = &m_clipName;
    }
    ClipViewBase::doAdd(taken, true);
}

FilmImport::Engine::~Engine()
{
    Timeline::Clip const* clip = m_servedClip;
    m_servedClip = nullptr;
    if (clip && ClipViewBase::knows(clip)) {
        // Announced while the clip can still be read, then freed.
        Timeline::Clip* stored = ClipViewBase::ownedPointer(clip);
        ClipViewBase::doRemove(clip);
        if (stored && !ClipViewBase::holdsAdopted(clip))
            delete stored;
    }
    dropStrip();
    if (m_file && FileView::knows(m_file))
        FileView::doRemove(m_file);
    m_file = nullptr;
    m_preview.reset();
}

void FilmImport::Engine::changeRequested(Timeline::Clip* stored, Timeline::Clip* proposed)
{
    // The clip's name stays the engine's own text: a proposer's string may not outlive the request.
    if (proposed->name) {
        m_clipName = *proposed->name;
        proposed->name = &m_clipName;
    }
    ClipViewBase::changeRequested(stored, proposed);
}

// The strip is the engine's own: the film-strip side that took it only lets it go.
void FilmImport::Engine::dropStrip()
{
    if (m_strip && StripView::knows(m_strip))
        StripView::doRemove(m_strip);
    delete m_strip;
    m_strip = nullptr;
}

void FilmImport::Engine::clipRemoved(Timeline::Clip const* clip)
{
    m_owner.removeStrip(clip);
    dropStrip();
}

void FilmImport::Engine::fileOpened(Media::File const* file)
{
    Timeline::Clip const* placeholder = m_servedClip;
    if (!placeholder || file != m_file)
        return;
    Timeline::Clip::ClipType const type = placeholder->type;
    if ((type == Timeline::Clip::VideoClip && file->videoTracks.empty())
        || (type == Timeline::Clip::AudioClip && file->audioTracks.empty())) {
        fileFailed(file);
        return;
    }
    bool const isImage = type == Timeline::Clip::VideoClip && file->videoTracks.front()->isImage;
    long long length = file->length;
    if (file->audioTracks.empty() && isImage)
        length = PLACEHOLDER_DURATION;
    else if (file->composition && file->composition->range)
        length = file->composition->range->to - file->composition->range->from;

    auto* final = new Timeline::Clip(*placeholder);
    final->sourceDuration = length;
    final->unlimitedDuration = isImage;

    Timeline::Object const* timeline = m_owner.imported();
    auto const timed = timeline->clips.find(placeholder);
    std::optional<Timeline::ClipTiming> timing;
    if (timed != timeline->clips.end()) {
        timing = timed->second;
        auto edit = m_owner.importEdit();
        edit->clips.erase(placeholder);
        edit->links.erase(placeholder);
    }

    m_owner.rekeyEngine(placeholder, final);
    Timeline::Clip* stored = ClipViewBase::ownedPointer(placeholder);
    ClipViewBase::doRemove(placeholder);
    if (stored && !ClipViewBase::holdsAdopted(placeholder))
        delete stored;
    ClipViewBase::doAdd(final, true);
    m_servedClip = final;

    if (timing) {
        auto edit = m_owner.importEdit();
        timing->sourceDuration = length;
        timing->duration = length;
        edit->clips[final] = *timing;
        m_owner.processChanges(timeline, edit.edited());
    }
    m_owner.validateTimeline();
    if (type == Timeline::Clip::VideoClip)
        requestPreview();
}

void FilmImport::Engine::fileFailed(Media::File const* file)
{
    if (!m_servedClip || file != m_file)
        return;
    auto edit = ClipViewBase::change(m_servedClip);
    edit->broken = true;
}

void FilmImport::Engine::requestPreview()
{
    if (!m_file || m_file->videoTracks.empty() || m_strip)
        return;
    // A still has no length of its own: its thumbnail is read over the clip's.
    long long const length = m_file->length > 0 ? m_file->length : (m_servedClip ? m_servedClip->sourceDuration : 0);
    m_stripSource.source = m_file->videoTracks.front();
    m_stripSource.from = 0;
    m_stripSource.to = length;
    m_stripSource.sourceDuration = length;
    m_stripSource.volume = 100;
    auto* strip = new FilmStrip::Object();
    strip->source = &m_stripSource;
    strip->width = STRIP_WIDTH;
    strip->height = STRIP_HEIGHT;
    strip->frames[0] = nullptr;
    m_strip = strip;
    StripView::doAdd(strip, false);
    if (!StripView::knows(strip)) {
        // Nobody took it.
        m_strip = nullptr;
        delete strip;
        return;
    }
    m_owner.addStrip(m_servedClip, strip);
}

void FilmImport::Engine::requestAdditionalPreviews()
{
    if (!m_strip || !StripView::knows(m_strip) || !m_file || m_file->videoTracks.empty()
        || m_file->videoTracks.front()->isImage || m_strip->frames.size() >= 11)
        return;
    long long const step = m_file->length / 10;
    auto edit = StripView::change(m_strip);
    for (int k = 1; k <= 10; ++k)
        edit->frames.emplace(step * k, nullptr);
}

void FilmImport::Engine::filmStripChanged(FilmStrip::Object const* strip, FilmStrip::Object const* before)
{
    if (strip != m_strip || !m_servedClip)
        return;
    auto const now = strip->frames.find(0);
    if (now == strip->frames.end() || !now->second)
        return;
    auto const then = before ? before->frames.find(0) : strip->frames.end();
    if (before && then != before->frames.end() && then->second == now->second)
        return;
    auto preview = std::make_unique<StaticPreview::ImageObject>(new Types::Image(*now->second));
    {
        auto edit = ClipViewBase::change(m_servedClip);
        edit->preview = preview.get();
    }
    // The previous picture is no longer shown by the clip.
    m_preview = std::move(preview);
    requestAdditionalPreviews();
}
