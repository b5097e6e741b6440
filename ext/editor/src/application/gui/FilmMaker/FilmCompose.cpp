#include "gui/FilmMaker/FilmCompose.h"

#include "gui/FilmMaker/FilmBindings.h"

#include "BeatDetection/Object.h"
#include "Media/File.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipOrder.h"
#include "Timeline/Object.h"

#include <Util/Scheduler.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// The seed of every composition: the same input always gives the same film.
constexpr std::uint32_t SELECTION_SEED = 5489u;
constexpr long long MAX_BEAT_SHIFT = 2000; // ms
constexpr long long FADE_DURATION = 1000; // ms

FilmCompose::Scenes trackClips(Timeline::Object const* timeline, TrackTypes::TrackType track)
{
    FilmCompose::Scenes clips;
    if (!timeline)
        return clips;
    for (auto const& entry : timeline->trackTiming(track))
        clips.push_back(entry.second);
    return clips;
}

} // namespace

long long findBeat(FilmBeats const& beats, long long time, std::pair<long long, long long> const& window)
{
    if (beats.empty())
        return time;
    auto const lo = beats.lower_bound((time - window.first) * 1000);
    auto const hi = beats.lower_bound((time + window.second) * 1000);
    if (lo == beats.end() || lo == hi)
        return time;
    auto best = lo;
    for (auto it = std::next(lo); it != hi; ++it) {
        if (it->second > best->second)
            best = it;
    }
    return best->first / 1000;
}

FilmCompose::FilmCompose(Timeline::Object const* source, Film::Object const* film)
    : PubSub::Agent("FilmCompose")
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<FilmCompose>>(this, &FilmCompose::compose, 100))
{
    FilmView::filmObserve(film);
    auto* composed = new Timeline::Object;
    TimelineView::doAdd(composed, true);
    m_composed = composed;
    m_source = source;
    TimelineView::timelineObserve(source);
    if (Film::Object const* record = this->film()) {
        auto edit = Message::View<Film::Object>::change(record);
        edit->timelineBindings[source] = m_composed;
    }
}

FilmCompose::~FilmCompose()
{
    if (Timeline::Object const* source = std::exchange(m_source, nullptr))
        TimelineView::timelineForget(source);
    if (Timeline::Object const* composed = std::exchange(m_composed, nullptr))
        TimelineView::doRemove(composed);
}

FilmCompose::Scenes FilmCompose::allScenes(Timeline::Object const* timeline)
{
    return trackClips(timeline, TrackTypes::MainVideo);
}

FilmCompose::Scenes FilmCompose::allAudio(Timeline::Object const* timeline)
{
    return trackClips(timeline, TrackTypes::Music);
}

void FilmCompose::compose()
{
    Film::Object const* const record = film();
    if (!m_composed || !record)
        return;
    Timeline::Object working = *m_composed;
    Timeline::Object const empty;
    Timeline::Object const* const source = m_source ? m_source : &empty;
    // Out with every clip made from the source, then in with fresh copies of the source's clips.
    FilmBaseController::syncChanges(source, &empty, &working);
    FilmBaseController::syncChanges(&empty, source, &working);

    bool const fit = record->fitDurationToAudio;
    long long const target
        = fit ? source->trackDuration(source->trackTiming(TrackTypes::Music)) : record->expectedDuration;
    repeat(&working, TrackTypes::Music, target);
    if (fit) {
        // Some more scenes than the music lasts, so that the cut falls inside the video.
        long long const scenesLength = static_cast<long long>(static_cast<double>(target) * 1.2);
        repeat(&working, TrackTypes::MainVideo, scenesLength);
        filterScenes(&working, scenesLength);
    } else {
        filterScenes(&working, target);
    }
    adjustToBeats(&working, allBeats(&working), MAX_BEAT_SHIFT);
    processChanges(source, &working);
    long long const length = fit ? target : working.trackDuration(working.trackTiming(TrackTypes::MainVideo));
    cutFilm(&working, length);
    tuneFades(&working, FADE_DURATION, FADE_DURATION);

    TimelineView::doChange(m_composed, &working);
    releaseUnusedClips();
}

void FilmCompose::repeat(Timeline::Object* timeline, TrackTypes::TrackType track, long long length)
{
    // In time order: the same input must repeat the same way, whatever addresses the records have.
    std::vector<Timeline::Clip const*> clips;
    for (auto const& entry : timeline->trackTiming(track))
        clips.push_back(entry.second);
    if (clips.empty())
        return;
    long long total = 0;
    for (Timeline::Clip const* clip : clips)
        total += timeline->clips.at(clip).duration;
    // A pass over clips without length would add nothing, for ever.
    if (total <= 0)
        return;
    Film::Object const* const record = film();
    while (total < length) {
        for (Timeline::Clip const* clip : clips) {
            if (total >= length)
                break;
            Timeline::ClipTiming timing = timeline->clips.at(clip);
            timing.timestamp = total;
            Timeline::Clip const* copy = addOwnedClip(new Timeline::Clip(*clip));
            if (record) {
                auto const master = record->clipBindings.find(clip);
                if (master != record->clipBindings.end() && master->second)
                    bindClip(copy, master->second);
            }
            timeline->clips[copy] = timing;
            total += timing.duration;
        }
    }
}

void FilmCompose::filterScenes(Timeline::Object* timeline, long long length)
{
    Scenes const scenes = allScenes(timeline);
    if (scenes.empty())
        return;
    std::uint64_t const count = scenes.size();
    std::mt19937 generator(SELECTION_SEED);
    std::uniform_int_distribution<std::uint64_t> draw(0, count);

    // The files are walked in the order of their first scene in the film: their records' addresses differ from
    // run to run, and the same input must give the same film.
    std::map<Media::File const*, std::size_t> firstSeen;
    using Pools = std::map<std::size_t, Scenes>;
    Timeline::ClipStartOrder const earlier(timeline);
    Pools pools;
    for (Timeline::Clip const* scene : scenes) {
        Scenes& queue = pools[firstSeen.emplace(scene->file, firstSeen.size()).first->second];
        queue.insert(std::lower_bound(queue.begin(), queue.end(), scene, earlier), scene);
    }

    std::set<Timeline::Clip const*> selected;
    long long total = 0;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass sets the neighbours of each pick aside, so that the film jumps about in its sources;
        // the second takes from them what is still needed.
        Pools reserve;
        if (total < length) {
            auto cursor = pools.begin();
            while (!pools.empty()) {
                Scenes& queue = cursor->second;
                auto const picked = queue.begin() + static_cast<std::ptrdiff_t>(draw(generator) % queue.size());
                Timeline::Clip const* const scene = *picked;
                selected.insert(scene);
                auto next = queue.erase(picked);
                if (pass == 0) {
                    if (next != queue.end()) {
                        reserve[cursor->first].push_back(*next);
                        next = queue.erase(next);
                    }
                    if (next != queue.begin() && next != queue.end()) {
                        auto const preceding = std::prev(next);
                        reserve[cursor->first].push_back(*preceding);
                        next = queue.erase(preceding);
                    }
                }
                total += timeline->clips.at(scene).duration;
                cursor = queue.empty() ? pools.erase(cursor) : std::next(cursor);
                if (cursor == pools.end())
                    cursor = pools.begin();
                if (total >= length)
                    break;
            }
        }
        pools = std::move(reserve);
    }

    for (Timeline::Clip const* scene : scenes) {
        if (!selected.count(scene))
            dropClip(timeline, scene);
    }
}

FilmBeats FilmCompose::allBeats(Timeline::Object const* timeline) const
{
    FilmBeats beats;
    Film::Object const* const record = film();
    Timeline::Object const* const root = FilmBindings::rootTimeline(record, m_source);
    long long offset = 0;
    for (Timeline::Clip const* clip : allAudio(timeline)) {
        if (!root || !root->clips.count(FilmBindings::rootClip(record, clip)))
            continue;
        if (clip->rhythm) {
            for (auto const& [time, strength] : clip->rhythm->beats)
                beats[time + offset * 1000] = strength;
        }
        offset += timeline->clips.at(clip).duration;
    }
    return beats;
}

void FilmCompose::adjustToBeats(Timeline::Object* timeline, FilmBeats const& beats, long long maxShift)
{
    long long position = 0;
    for (Timeline::Clip const* scene : allScenes(timeline)) {
        Timeline::ClipTiming& timing = timeline->clips.at(scene);
        long long const duration = timing.duration;
        long long sourcePosition = timing.sourcePosition;
        long long const before = std::min(duration / 2, maxShift);
        // A longer scene starts earlier in its source, which has only so much before the scene.
        long long const after = std::min(before, sourcePosition);
        long long const end = position + duration;
        long long const delta = end - findBeat(beats, end, {before, after});
        if (delta < 0 && !scene->unlimitedDuration)
            sourcePosition += delta;
        timing.timestamp = position;
        timing.sourcePosition = sourcePosition;
        timing.duration = duration - delta;
        position += duration - delta;
    }
}

void FilmCompose::cutFilm(Timeline::Object* timeline, long long length)
{
    std::vector<Timeline::Clip const*> after;
    for (auto& [clip, timing] : timeline->clips) {
        if (timing.timestamp >= length)
            after.push_back(clip);
        else if (timing.timestamp + timing.duration > length)
            timing.duration = length - timing.timestamp;
    }
    for (Timeline::Clip const* clip : after)
        dropClip(timeline, clip);
}

void FilmCompose::tuneFades(Timeline::Object* timeline, long long fadeIn, long long fadeOut)
{
    Scenes const scenes = allScenes(timeline);
    if (!scenes.empty()) {
        timeline->clips.at(scenes.front()).fadeInDuration = fadeIn;
        timeline->clips.at(scenes.back()).fadeOutDuration = fadeOut;
    }
    Scenes const music = allAudio(timeline);
    Film::Object const* const record = film();
    // Music cut to the film's end fades out; music that sets the length ends as it is.
    if (!music.empty() && !(record && record->fitDurationToAudio))
        timeline->clips.at(music.back()).fadeOutDuration = fadeOut;
}

void FilmCompose::dropClip(Timeline::Object* timeline, Timeline::Clip const* clip)
{
    timeline->clips.erase(clip);
    Film::Object const* const record = film();
    if (record && record->clipBindings.count(clip))
        unbindClips({clip});
}

void FilmCompose::releaseUnusedClips()
{
    std::vector<Timeline::Clip const*> unused;
    for (auto const& [clip, entry] : ClipView::knownObjects()) {
        if (entry.owned && (!m_composed || !m_composed->clips.count(clip)))
            unused.push_back(clip);
    }
    for (Timeline::Clip const* clip : unused)
        ClipView::doRemove(clip);
}

void FilmCompose::timelineChanged(Timeline::Object const* timeline)
{
    if (timeline && timeline == m_source)
        m_scheduler->schedule();
}

void FilmCompose::timelineRemoved(Timeline::Object const* timeline)
{
    if (timeline == m_source)
        m_source = nullptr;
    if (timeline == m_composed)
        m_composed = nullptr;
}

void FilmCompose::expectedDurationChanged(Film::Object const*, long long)
{
    m_scheduler->schedule();
}

void FilmCompose::fitToAudioChanged(Film::Object const*, bool)
{
    m_scheduler->schedule();
}
