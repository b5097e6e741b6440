#include "Timeline/Object.h"

#include "Composition/Object.h"
#include "Serialize/Archive.h"
#include "Timeline/Clip.h"

#include <iterator>

namespace Timeline {

Serialize::Registrator Object::s_registrator("Timeline::Object", new Object::Creator);

Serialize::ISerializable* Object::Creator::CreateObject() const
{
    return new Object;
}

Object::Object() = default;

Object::Object(Object const& other) = default;

Object::Object(Object&& other) = default;

Object& Object::operator=(Object const& other)
{
    Media::Video::operator=(other);
    Media::Audio::operator=(other);
    composition = other.composition;
    clips = other.clips;
    links = other.links;
    hiddenTracks = other.hiddenTracks;
    mutedTracks = other.mutedTracks;
    selection = other.selection;
    return *this;
}

Object& Object::operator=(Object&& other)
{
    Media::Video::operator=(other);
    Media::Audio::operator=(other);
    composition = other.composition;
    clips = std::move(other.clips);
    links = std::move(other.links);
    hiddenTracks = std::move(other.hiddenTracks);
    mutedTracks = std::move(other.mutedTracks);
    selection = other.selection;
    return *this;
}

Object::~Object() = default;

template <class Archive> void Object::InteractionWithArchive(Archive& archive)
{
    Serialize::base<Media::Video>(archive, *this);
    Serialize::base<Media::Audio>(archive, *this);
    if constexpr (Serialize::IsLogging<Archive>)
        Serialize::field(archive, "composition", composition);
    Serialize::field(archive, "clips", clips);
    Serialize::field(archive, "links", links);
    Serialize::field(archive, "hiddenTracks", hiddenTracks);
    Serialize::field(archive, "mutedTracks", mutedTracks);
}

SERIALIZE_RECORD_DEFINITIONS(Object, "Timeline::Object")

SERIALIZE_INSTANTIATE_BODY(Object);

Object::TrackTiming Object::trackTiming(TrackTypes::TrackType track) const
{
    TrackTiming timing;
    for (auto const& [clip, clipTiming] : clips) {
        if (clipTiming.track == track)
            timing.insert({clipTiming.timestamp, clip});
    }
    return timing;
}

std::set<Clip const*> Object::clipsAt(TrackTypes::TrackType track) const
{
    std::set<Clip const*> result;
    for (auto const& entry : trackTiming(track))
        result.insert(entry.second);
    return result;
}

std::set<Clip const*> Object::clipsAt(TrackTypes::TrackType track, long long time) const
{
    std::set<Clip const*> result;
    for (auto const& [start, clip] : trackTiming(track)) {
        if (start <= time && time < start + clips.at(clip).duration)
            result.insert(clip);
    }
    return result;
}

long long Object::trackDuration(TrackTiming const& timing) const
{
    if (timing.empty())
        return 0;
    long long const last = timing.rbegin()->first;
    auto const range = timing.equal_range(last);
    long long longest = 0;
    bool found = false;
    for (auto it = range.first; it != range.second; ++it) {
        long long const duration = clips.at(it->second).duration;
        if (!found || duration > longest) {
            longest = duration;
            found = true;
        }
    }
    return last + longest;
}

namespace {
    bool splitFits(ClipTiming const& timing, ClipTiming const* previous, long long offset)
    {
        long long lower = timing.timestamp + Clip::MIN_DURATION;
        if (previous)
            lower += previous->transitionHalf;
        long long const upper = timing.timestamp + timing.duration - timing.transitionHalf - Clip::MIN_DURATION;
        long long const position = timing.timestamp + offset;
        return lower <= position && position <= upper;
    }
}

bool Object::canSplit(Clip const* clip, long long offset) const
{
    ClipTiming const& timing = clips.at(clip);
    // The clip that starts last before this one, the last in `clips` of those starting then; one at the same
    // timestamp is not a predecessor. One walk, with nothing copied.
    ClipTiming const* previous = nullptr;
    if (timing.track == TrackTypes::MainVideo) {
        for (auto const& entry : clips) {
            ClipTiming const& other = entry.second;
            if (other.track == TrackTypes::MainVideo && other.timestamp < timing.timestamp
                && (!previous || other.timestamp >= previous->timestamp))
                previous = &other;
        }
    }
    return splitFits(timing, previous, offset);
}

bool Object::canSplit(Clip const* clip, long long offset, TrackTiming const& mainTiming) const
{
    ClipTiming const& timing = clips.at(clip);
    ClipTiming const* previous = nullptr;
    if (timing.track == TrackTypes::MainVideo) {
        // Equal starts keep the order of `clips`: the last of those before the clip's start is the predecessor.
        auto const before = mainTiming.lower_bound(timing.timestamp);
        if (before != mainTiming.begin())
            previous = &clips.at(std::prev(before)->second);
    }
    return splitFits(timing, previous, offset);
}

Object& Object::clearTrack(TrackTypes::TrackType track)
{
    for (auto it = clips.begin(); it != clips.end();) {
        if (it->second.track == track)
            it = clips.erase(it);
        else
            ++it;
    }
    return *this;
}

std::deque<Clip const*> Object::clipHeap(Clip const* clip) const
{
    std::deque<Clip const*> queue {clip};
    std::deque<Clip const*> result;
    // Links read from a damaged project may form a cycle; list every clip once and stop there.
    std::set<Clip const*> listed {clip};
    while (!queue.empty()) {
        Clip const* const current = queue.front();
        std::set<Clip const*> slaves;
        for (auto const& [slave, link] : links) {
            if (link.master == current && listed.insert(slave).second)
                slaves.insert(slave);
        }
        queue.insert(queue.end(), slaves.begin(), slaves.end());
        result.push_back(current);
        queue.pop_front();
    }
    return result;
}

bool Object::isDisabledByTrack(Clip const* clip) const
{
    auto const found = clips.find(clip);
    switch (clip->type) {
    case Clip::VideoClip:
    case Clip::OverlayClip:
        return found != clips.end() && hiddenTracks.count(found->second.track) != 0;
    case Clip::AudioClip: {
        TrackTypes::TrackType const track = found != clips.end() ? found->second.track : TrackTypes::NoTrack;
        if (mutedTracks.count(track) != 0)
            return true;
        if (track != TrackTypes::VideoAudio)
            return false;
        Clip const* const master = links.at(clip).master;
        return mutedTracks.count(clips.at(master).track) != 0;
    }
    default:
        return false;
    }
}

} // namespace Timeline
