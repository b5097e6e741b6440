#include "Timeline/SourceProvider.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/File.h"
#include "Resource/Controller.h"
#include "Resource/Object.h"
#include "Timeline/Object.h"
#include "Timeline/Util/SortRuns.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Timeline {

namespace {

// Every timing field the source is mapped from (see mapTiming and mapSource); the start, the track and the level only
// place the range, so a clip that a ripple moves or levels again keeps its source as it is.
bool sameMapping(ClipTiming const& a, ClipTiming const& b)
{
    return a.sourceDuration == b.sourceDuration && a.sourcePosition == b.sourcePosition && a.duration == b.duration
        && a.fadeInDuration == b.fadeInDuration && a.fadeOutDuration == b.fadeOutDuration && a.reversed == b.reversed;
}

template <class Links, class Source>
void reconnectLink(Links& links, Composition::Range const* range, Source const* source)
{
    if (links.connection(range).count(source))
        links.removeConnection(range, source);
    links.addConnection(range, source);
}

template <class Source> bool sameSource(Source const& a, Source const& b)
{
    return a.source == b.source && a.from == b.from && a.to == b.to && a.repeatFirstFrame == b.repeatFirstFrame
        && a.sourceDuration == b.sourceDuration && a.volume == b.volume && a.volumeEnvelope == b.volumeEnvelope
        && a.volumeNormalize == b.volumeNormalize && a.cropEnvelope == b.cropEnvelope
        && a.moveEnvelope == b.moveEnvelope && a.fadeIn == b.fadeIn && a.fadeOut == b.fadeOut
        && a.reversed == b.reversed && a.effects == b.effects;
}

// The generated source of a range takes a new value; its link is announced again so that observers read it.
template <class Links, class Map, class Source>
void replaceGenerated(Links& links, Map& map, Composition::Range const* range, Source const& source)
{
    auto const stored = map.find(range);
    if (stored == map.end() || sameSource(stored->second, source))
        return;
    stored->second = source;
    reconnectLink(links, range, &stored->second);
}

template <class Links> void dropSource(Links& links, Composition::Range const* range)
{
    if (!links.mirror().sources.count(range) && links.connection(range).empty())
        return;
    // The range and its source are going: its links are removed one by one, so that they leave every
    // view. A source removed alone keeps its links for the others, and a range made later at the same
    // address would play the dead source.
    auto const targets = links.connection(range);
    for (auto const* target : targets)
        links.removeConnection(range, target);
    links.removeSource(range);
}

template <class Map, class Key> auto* storedOf(Map const& map, Key key)
{
    auto const found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
}

// The file's own composition starts its main range where the file's material starts.
long long fileStart(Media::File const* file)
{
    return file && file->composition && file->composition->range ? file->composition->range->from : 0;
}

template <class Source> void mapTiming(Timeline::Clip const* clip, ClipTiming const& timing, Source& source)
{
    long long position = timing.sourcePosition;
    long long length = timing.duration;
    // A clip or timing without a source length has no speed; it plays at its own pace.
    if (!clip->unlimitedDuration && clip->sourceDuration > 0 && timing.sourceDuration > 0) {
        double const ratio = double(timing.sourceDuration) / double(clip->sourceDuration);
        position = static_cast<long long>(double(position) / ratio + 0.5);
        length = static_cast<long long>(double(length) / ratio + 0.5);
    }
    source.from = position + fileStart(clip->file);
    source.to = source.from + length;
    source.fadeIn = timing.fadeInDuration;
    source.fadeOut = timing.fadeOutDuration;
    source.reversed = timing.reversed;
    source.sourceDuration = clip->sourceDuration;
}

// Each is false where the clip has nothing to map its source from.
bool mapSource(Timeline::Clip const* clip, ClipTiming const& timing, SourceProvider::VideoSource& source)
{
    if (clip->type != Clip::VideoClip || !clip->file || !clip->file->composition)
        return false;
    mapTiming(clip, timing, source);
    return true;
}

bool mapSource(Timeline::Clip const* clip, ClipTiming const& timing, SourceProvider::AudioSource& source)
{
    if (clip->type != Clip::AudioClip || !clip->file || !clip->file->composition)
        return false;
    mapTiming(clip, timing, source);
    return true;
}

bool mapSource(Timeline::Clip const*, ClipTiming const& timing, Media::OverlaySource& source)
{
    source.sourcePosition = timing.sourcePosition;
    source.sourceDuration = timing.sourceDuration;
    return true;
}

} // namespace

SourceProvider::SourceProvider(Controller& controller)
    : PubSub::Agent("Timeline::SourceProvider")
    , m_controller(controller)
{ }

SourceProvider::~SourceProvider()
{
    flushGeneratedRanges(nullptr);
    for (auto& range : m_pool.drain()) {
        if (knows(range.get()))
            doRemove(range.get());
    }
    // Clip ranges belong to the clip engines, which are gone or about to go.
    for (auto const& entry : m_clips) {
        if (entry.second.range)
            forget(entry.second.range);
    }
}

// --- clip side ---

void SourceProvider::chooseSource(Timeline::Clip const* clip)
{
    Media::File const* const file = clip->file;
    bool const opened = file && file->composition;
    if (clip->type == Clip::VideoClip) {
        Media::Video const* chosen = nullptr;
        if (opened) {
            if (clip->mediaTrack >= 0 && std::size_t(clip->mediaTrack) < file->videoTracks.size())
                chosen = file->videoTracks[std::size_t(clip->mediaTrack)];
            else
                chosen = file->composition->video;
        }
        m_videoSources[clip].source = chosen;
    } else if (clip->type == Clip::AudioClip) {
        Media::Audio const* chosen = nullptr;
        if (opened) {
            if (clip->mediaTrack >= 0 && std::size_t(clip->mediaTrack) < file->audioTracks.size())
                chosen = file->audioTracks[std::size_t(clip->mediaTrack)];
            else
                chosen = file->composition->audio;
        }
        m_audioSources[clip].source = chosen;
    } else if (clip->type == Clip::OverlayClip) {
        m_overlaySources[clip];
    }
}

void SourceProvider::provideSource(Timeline::Clip const* clip, ClipTiming const& timing)
{
    if (!clip)
        return;
    chooseSource(clip);
    ClipState& state = m_clips[clip];
    if (!state.range && clip->range) {
        auto* const range = const_cast<Composition::Range*>(clip->range);
        state.range = range;
        if (!knows(range)) {
            range->parent = clip->timeline ? clip->timeline->composition : nullptr;
            doAdd(range, true);
        }
    }
    state.applied.reset();
    applySourceTiming(clip, state, timing);
    updateSourceContent(clip);
}

void SourceProvider::updateSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing)
{
    applySourceTiming(clip, m_clips[clip], timing);
}

Composition::Range const* SourceProvider::updateClipTiming(
    Timeline::Clip const* clip, RangeDesc const& desc, ClipTiming const& timing, Timeline::Object const* timeline)
{
    ClipState& state = m_clips[clip];
    if (state.range)
        changeRange(clip, state, desc, timeline);
    applySourceTiming(clip, state, timing);
    return state.range;
}

void SourceProvider::applySourceTiming(Timeline::Clip const* clip, ClipState& state, ClipTiming const& timing)
{
    if (state.applied && sameMapping(*state.applied, timing))
        return;
    state.applied = timing;
    // The clip's own stored source: connected again once mapped.
    bool mapped = false;
    switch (clip->type) {
    case Clip::OverlayClip:
        mapped = mapSource(clip, timing, m_overlaySources[clip]);
        break;
    case Clip::AudioClip:
        mapped = mapSource(clip, timing, m_audioSources[clip]);
        break;
    case Clip::VideoClip:
        mapped = mapSource(clip, timing, m_videoSources[clip]);
        break;
    default:
        break;
    }
    if (mapped)
        m_pending.insert(clip);
}

void SourceProvider::updateSourceContent(Timeline::Clip const* clip)
{
    switch (clip->type) {
    case Clip::OverlayClip: {
        Media::OverlaySource& source = m_overlaySources[clip];
        source.overlay = clip->overlay;
        source.moveEnvelope = clip->moveEnvelope;
        break;
    }
    case Clip::AudioClip: {
        AudioSource& source = m_audioSources[clip];
        source.effects = clip->effects;
        source.volumeEnvelope = clip->volumeEnvelope;
        source.volume = clip->volume;
        source.volumeNormalize = clip->volumeNormalize;
        break;
    }
    case Clip::VideoClip: {
        VideoSource& source = m_videoSources[clip];
        source.effects = clip->effects;
        source.volumeEnvelope = clip->volumeEnvelope;
        source.cropEnvelope = clip->cropEnvelope;
        source.moveEnvelope = clip->moveEnvelope;
        break;
    }
    default:
        return;
    }
    m_pending.insert(clip);
}

void SourceProvider::mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, VideoSource& source)
{
    // Copies for generated ranges are connected by their own acquire.
    if (mapSource(clip, timing, source) && storedOf(m_videoSources, clip) == &source)
        m_pending.insert(clip);
}

void SourceProvider::mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, AudioSource& source)
{
    if (mapSource(clip, timing, source) && storedOf(m_audioSources, clip) == &source)
        m_pending.insert(clip);
}

void SourceProvider::mapSourceTiming(Timeline::Clip const* clip, ClipTiming const& timing, Media::OverlaySource& source)
{
    if (mapSource(clip, timing, source) && storedOf(m_overlaySources, clip) == &source)
        m_pending.insert(clip);
}

Composition::Range const* SourceProvider::updateRangeTiming(
    Timeline::Clip const* clip, RangeDesc const& desc, Timeline::Object const* timeline)
{
    auto const found = m_clips.find(clip);
    if (found == m_clips.end() || !found->second.range)
        return nullptr;
    changeRange(clip, found->second, desc, timeline);
    return found->second.range;
}

void SourceProvider::changeRange(
    Timeline::Clip const* clip, ClipState& state, RangeDesc const& desc, Timeline::Object const* timeline)
{
    Timeline::Object const* const owner = timeline ? timeline : clip->timeline;
    bool const switchable = owner && !(owner->hiddenTracks.empty() && owner->mutedTracks.empty());
    bool const enabled
        = !clip->broken && clip->enabled && !(switchable && owner->clips.count(clip) && owner->isDisabledByTrack(clip));
    if (m_holding) {
        // A range changed twice while held: its observers hear the first change before the second.
        if (state.held == m_holdSerial)
            tellHeldChanges();
        state.held = m_holdSerial;
    }
    changeRange(state.range, desc, enabled, true, &state);
}

Composition::Range* SourceProvider::ownedRange(ClipState& state) const
{
    if (state.ownedOf != state.range || state.ownedEdits != tableEdits()) {
        state.ownedOf = state.range;
        state.owned = ownedPointer(state.range);
        state.ownedEdits = tableEdits();
    }
    return state.owned;
}

void SourceProvider::changeRange(
    Composition::Range const* range, RangeDesc const& desc, bool enabled, bool held, ClipState* state)
{
    if (range->from == desc.from && range->to == desc.to && range->level == desc.level && range->zValue == desc.zValue
        && range->enabled == enabled)
        return;
    if (held && m_holding) {
        if (Composition::Range* const stored = state ? ownedRange(*state) : ownedPointer(range)) {
            // Applied now, as a change told at once would be; the observers hear it with the others.
            Composition::Range const& before = m_heldChanges.emplace_back(stored, *stored).before;
            stored->from = desc.from;
            stored->to = desc.to;
            stored->level = desc.level;
            stored->zValue = desc.zValue;
            stored->enabled = enabled;
            changed(stored, &before, stored);
            changed(stored, &before);
            changed(stored);
            changed();
            return;
        }
    }
    Composition::Range edited(*range);
    edited.from = desc.from;
    edited.to = desc.to;
    edited.level = desc.level;
    edited.zValue = desc.zValue;
    edited.enabled = enabled;
    doChange(range, &edited);
}

void SourceProvider::holdRangeChanges(std::size_t expected)
{
    if (m_holding++ == 0)
        m_heldChanges.reserve(expected);
}

void SourceProvider::releaseRangeChanges()
{
    if (m_holding > 0 && --m_holding == 0)
        tellHeldChanges();
}

void SourceProvider::tellHeldChanges()
{
    ++m_holdSerial;
    if (m_heldChanges.empty())
        return;
    // Taken out first: an observer's hook may change ranges again.
    std::vector<Composition::RangeChanges::Change> changes;
    changes.swap(m_heldChanges);
    // Told in address order, so that each view walks its table once. The order between ranges is free: every change
    // of the list is applied before any observer hears one, so a hook finds all ranges in the same state whichever
    // is told first, and each range is in the list once.
    std::less<Composition::Range const*> const byRange;
    std::vector<Composition::RangeChanges::Change const*> told;
    told.reserve(changes.size());
    for (Composition::RangeChanges::Change const& change : changes)
        told.push_back(&change);
    // The units' and the other clips' changes come in a few runs in address order already.
    Util::sortRuns(told, [&byRange](auto const* a, auto const* b) { return byRange(a->range, b->range); });
    PubSub::Publisher<Composition::RangeChanges>::publish(
        Composition::RangeChanges(told, static_cast<Message::View<Composition::Range> const*>(this)));
    // The next hold starts from this one's room.
    changes.clear();
    if (m_heldChanges.empty())
        m_heldChanges.swap(changes);
}

void SourceProvider::reconnectPendingClips()
{
    std::vector<Timeline::Clip const*> pending(m_pending.begin(), m_pending.end());
    m_pending.clear();
    for (Timeline::Clip const* clip : pending) {
        Composition::Range const* const range = clipRange(clip);
        if (!range)
            continue;
        switch (clip->type) {
        case Clip::OverlayClip:
            reconnect(range, storedOf(m_overlaySources, clip));
            break;
        case Clip::AudioClip:
            reconnect(range, storedOf(m_audioSources, clip));
            break;
        case Clip::VideoClip:
            reconnect(range, storedOf(m_videoSources, clip));
            break;
        default:
            break;
        }
    }
}

void SourceProvider::reconnect(Composition::Range const* range, VideoSource const* source)
{
    if (source)
        reconnectLink(m_videoLinks, range, source);
}

void SourceProvider::reconnect(Composition::Range const* range, AudioSource const* source)
{
    if (source)
        reconnectLink(m_audioLinks, range, source);
}

void SourceProvider::reconnect(Composition::Range const* range, Media::OverlaySource const* source)
{
    if (source)
        reconnectLink(m_overlayLinks, range, source);
}

void SourceProvider::disconnectAll(Composition::Range const* range)
{
    dropSource(m_overlayLinks, range);
    dropSource(m_audioLinks, range);
    dropSource(m_videoLinks, range);
}

void SourceProvider::cleanupSource(Timeline::Clip const* clip)
{
    // A range is told changed before it goes.
    if (m_holding)
        tellHeldChanges();
    auto const found = m_clips.find(clip);
    if (found != m_clips.end()) {
        if (Composition::Range const* const range = found->second.range) {
            disconnectAll(range);
            if (knows(range))
                doRemove(range);
        }
        m_clips.erase(found);
    }
    m_videoSources.erase(clip);
    m_audioSources.erase(clip);
    m_overlaySources.erase(clip);
    m_pending.erase(clip);
}

void SourceProvider::link(Timeline::Object const* timeline, Composition::Object const* composition)
{
    for (auto const& [clip, state] : m_clips) {
        Composition::Range const* const range = state.range;
        // Only the ranges of this timeline's clips; another timeline's belong to its own composition.
        if (!range || (timeline && clip->timeline != timeline))
            continue;
        if (range->parent == composition)
            continue;
        Composition::Range edited(*range);
        edited.parent = composition;
        doChange(range, &edited);
    }
}

SourceProvider::VideoSource const* SourceProvider::videoSourceOf(Timeline::Clip const* clip) const
{
    return storedOf(m_videoSources, clip);
}

SourceProvider::AudioSource const* SourceProvider::audioSourceOf(Timeline::Clip const* clip) const
{
    return storedOf(m_audioSources, clip);
}

Media::OverlaySource const* SourceProvider::overlaySourceOf(Timeline::Clip const* clip) const
{
    return storedOf(m_overlaySources, clip);
}

Composition::Range const* SourceProvider::clipRange(Timeline::Clip const* clip) const
{
    auto const found = m_clips.find(clip);
    return found == m_clips.end() ? nullptr : found->second.range;
}

// --- generated side ---

Composition::Range const* SourceProvider::acquireRange(Composition::Object const* composition, RangeDesc const& desc)
{
    Composition::Range* range = m_pool.takeFree(composition);
    if (!range) {
        auto fresh = std::make_unique<Composition::Range>();
        fresh->parent = composition;
        range = m_pool.addUsed(std::move(fresh), composition);
        doAdd(range, true);
    }
    updateRangeTiming(range, desc);
    return range;
}

Composition::Range const* SourceProvider::acquireMediaRange(
    Composition::Object const* composition, RangeDesc const& desc, VideoSource const& source)
{
    Composition::Range const* const range = acquireRange(composition, desc);
    VideoSource& stored = m_generatedVideo[range];
    stored = source;
    m_videoLinks.addConnection(range, &stored);
    return range;
}

Composition::Range const* SourceProvider::acquireMediaRange(
    Composition::Object const* composition, RangeDesc const& desc, AudioSource const& source)
{
    Composition::Range const* const range = acquireRange(composition, desc);
    AudioSource& stored = m_generatedAudio[range];
    stored = source;
    m_audioLinks.addConnection(range, &stored);
    return range;
}

Composition::Range const* SourceProvider::acquireOverlayRange(
    Composition::Object const* composition, RangeDesc const& desc, Media::OverlaySource const& source)
{
    Composition::Range const* const range = acquireRange(composition, desc);
    Media::OverlaySource& stored = m_generatedOverlay[range];
    stored = source;
    m_overlayLinks.addConnection(range, &stored);
    return range;
}

Composition::Range const* SourceProvider::acquireEmptyMediaRange(
    Composition::Object const* composition, RangeDesc const& desc, Media::Video const& settings)
{
    std::unique_ptr<Resource::Video const> resource(
        Resource::Controller::acquireVideo(Resource::EMPTY_STREAM, &settings));
    VideoSource source;
    source.source = resource ? resource->media : nullptr;
    source.from = 0;
    source.to = desc.to - desc.from;
    source.volume = 100;
    Composition::Range const* const range = acquireMediaRange(composition, desc, source);
    m_emptyVideo[range] = std::move(resource);
    return range;
}

Composition::Range const* SourceProvider::acquireEmptyMediaRange(
    Composition::Object const* composition, RangeDesc const& desc, Media::Audio const& settings)
{
    std::unique_ptr<Resource::Audio const> resource(
        Resource::Controller::acquireAudio(Resource::EMPTY_STREAM, &settings));
    AudioSource source;
    source.source = resource ? resource->media : nullptr;
    source.from = 0;
    source.to = desc.to - desc.from;
    source.volume = 100;
    Composition::Range const* const range = acquireMediaRange(composition, desc, source);
    m_emptyAudio[range] = std::move(resource);
    return range;
}

void SourceProvider::reuseMediaRange(Composition::Range const* range, RangeDesc const& desc, VideoSource const& source)
{
    updateRangeTiming(range, desc);
    replaceGenerated(m_videoLinks, m_generatedVideo, range, source);
}

void SourceProvider::reuseMediaRange(Composition::Range const* range, RangeDesc const& desc, AudioSource const& source)
{
    updateRangeTiming(range, desc);
    replaceGenerated(m_audioLinks, m_generatedAudio, range, source);
}

void SourceProvider::reuseEmptyMediaRange(Composition::Range const* range, RangeDesc const& desc)
{
    updateRangeTiming(range, desc);
    long long const length = desc.to - desc.from;
    if (auto const video = m_generatedVideo.find(range);
        video != m_generatedVideo.end() && video->second.to != length) {
        VideoSource resized = video->second;
        resized.to = length;
        replaceGenerated(m_videoLinks, m_generatedVideo, range, resized);
    }
    if (auto const audio = m_generatedAudio.find(range);
        audio != m_generatedAudio.end() && audio->second.to != length) {
        AudioSource resized = audio->second;
        resized.to = length;
        replaceGenerated(m_audioLinks, m_generatedAudio, range, resized);
    }
}

void SourceProvider::releaseGeneratedRange(Composition::Range const* range)
{
    auto const video = m_generatedVideo.find(range);
    if (video != m_generatedVideo.end()) {
        m_videoLinks.removeConnection(range, &video->second);
        m_videoLinks.removeSource(range);
        m_generatedVideo.erase(video);
        m_emptyVideo.erase(range);
    }
    auto const audio = m_generatedAudio.find(range);
    if (audio != m_generatedAudio.end()) {
        m_audioLinks.removeConnection(range, &audio->second);
        m_audioLinks.removeSource(range);
        m_generatedAudio.erase(audio);
        m_emptyAudio.erase(range);
    }
    auto const overlay = m_generatedOverlay.find(range);
    if (overlay != m_generatedOverlay.end()) {
        m_overlayLinks.removeConnection(range, &overlay->second);
        m_overlayLinks.removeSource(range);
        m_generatedOverlay.erase(overlay);
    }
    m_pool.release(range);
}

void SourceProvider::flushGeneratedRanges(Composition::Object const* composition)
{
    std::vector<Composition::Range const*> flushed;
    auto collect = [&](auto const& map) {
        for (auto const& entry : map) {
            if (!composition || entry.first->parent == composition)
                flushed.push_back(entry.first);
        }
    };
    collect(m_generatedVideo);
    collect(m_generatedAudio);
    collect(m_generatedOverlay);
    for (Composition::Range const* range : flushed)
        releaseGeneratedRange(range);
}

void SourceProvider::dropComposition(Composition::Object const* composition)
{
    flushGeneratedRanges(composition);
    for (auto& range : m_pool.drain(composition)) {
        if (knows(range.get()))
            doRemove(range.get());
    }
}

void SourceProvider::updateRangeTiming(Composition::Range const* range, RangeDesc const& desc)
{
    if (range->from == desc.from && range->to == desc.to && range->level == desc.level && range->zValue == desc.zValue)
        return;
    Composition::Range edited(*range);
    edited.from = desc.from;
    edited.to = desc.to;
    edited.level = desc.level;
    edited.zValue = desc.zValue;
    doChange(range, &edited);
}

SourceProvider::VideoSource const* SourceProvider::videoSourceOf(Composition::Range const* range) const
{
    return storedOf(m_generatedVideo, range);
}

SourceProvider::AudioSource const* SourceProvider::audioSourceOf(Composition::Range const* range) const
{
    return storedOf(m_generatedAudio, range);
}

Media::OverlaySource const* SourceProvider::overlaySourceOf(Composition::Range const* range) const
{
    return storedOf(m_generatedOverlay, range);
}

} // namespace Timeline
