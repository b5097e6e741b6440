#pragma once

#include "Composition/Marker.h"
#include "Message/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/PlacementRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace TimelineTest {

using Timeline::Clip;
using Timeline::ClipTiming;
using Timeline::Object;
using namespace TrackTypes;

inline ClipTiming timing(TrackType track, long long timestamp, long long duration, long long sourceDuration = 100000,
    long long sourcePosition = 0, int level = 0, long long transitionHalf = 0)
{
    ClipTiming t;
    t.track = track;
    t.timestamp = timestamp;
    t.duration = duration;
    t.sourceDuration = sourceDuration;
    t.sourcePosition = sourcePosition;
    t.trackLevel = level;
    t.transitionHalf = transitionHalf;
    return t;
}

// Rules whose picture-in-picture requests are only counted.
class RecordingRules : public Timeline::PlacementRules
{
public:
    std::vector<std::pair<Clip const*, TrackType>> effectUpdates;

protected:
    void updateEffects(Clip const* clip, ClipTiming const& newTiming) override
    {
        if (storedTrack(clip) != newTiming.track)
            effectUpdates.emplace_back(clip, newTiming.track);
    }
};

// A stored timeline with the clips it has ever held; a proposed copy passes the rules and becomes the
// stored state, as the controller does with a change request.
class TimelineFixture
{
public:
    Object stored;
    RecordingRules rules;
    std::vector<std::unique_ptr<Clip>> pool;

    Clip const* newClip(Clip::ClipType type = Clip::VideoClip, bool unlimited = false)
    {
        pool.push_back(std::make_unique<Clip>());
        pool.back()->type = type;
        pool.back()->unlimitedDuration = unlimited;
        pool.back()->timeline = &stored;
        return pool.back().get();
    }
    // A second clip like `clip`, as a split in a proposed copy makes.
    Clip const* copyClip(Clip const& clip)
    {
        pool.push_back(std::make_unique<Clip>(clip));
        return pool.back().get();
    }

    void commit(Object& edited)
    {
        rules.processClipsChanges(&stored, &edited);
        stored = edited;
    }

    ClipTiming const& at(Clip const* clip) const { return stored.clips.at(clip); }
};

// The consistency a timeline keeps after every edit; an empty string when all holds.
inline std::string checkInvariants(Object const& timeline)
{
    std::ostringstream out;
    constexpr long long MIN = Clip::MIN_DURATION;

    long long pos = 0;
    int index = 0;
    for (auto const& [start, clip] : timeline.trackTiming(MainVideo)) {
        ClipTiming const& t = timeline.clips.at(clip);
        if (start != pos)
            out << "main-track clip at " << start << " instead of " << pos << "; ";
        if (t.trackLevel != index)
            out << "main-track clip " << index << " on level " << t.trackLevel << "; ";
        pos = start + t.duration;
        ++index;
    }

    for (auto const& [clip, t] : timeline.clips) {
        if (!clip->unlimitedDuration && t.duration < MIN)
            out << "duration " << t.duration << " below the minimum; ";
        if (t.timestamp < 0)
            out << "negative start " << t.timestamp << "; ";
        if (t.track != MainVideo && t.track != VideoAudio && t.transitionHalf != 0)
            out << "transition half on track " << int(t.track) << "; ";
    }

    for (auto const& [slave, link] : timeline.links) {
        if (!timeline.clips.count(slave)) {
            out << "link of a missing clip; ";
            continue;
        }
        auto const master = timeline.clips.find(link.master);
        if (master == timeline.clips.end()) {
            out << "slave without master; ";
            continue;
        }
        ClipTiming const& s = timeline.clips.at(slave);
        if (s.track == VideoAudio) {
            ClipTiming expected = master->second;
            expected.track = VideoAudio;
            if (!Timeline::PlacementRules::sameTiming(s, expected))
                out << "companion audio does not mirror its master; ";
        } else if (s.timestamp != master->second.timestamp + link.offset) {
            out << "slave at " << s.timestamp << " but master at " << master->second.timestamp << " + " << link.offset
                << "; ";
        }
    }
    for (TrackType track : timeline.hiddenTracks) {
        if (timeline.trackTiming(track).empty())
            out << "empty track " << int(track) << " hidden; ";
    }
    for (TrackType track : timeline.mutedTracks) {
        if (timeline.trackTiming(track).empty())
            out << "empty track " << int(track) << " muted; ";
    }
    return out.str();
}

// Overlapping clips on one level of the track; an empty string when there are none.
inline std::string checkLevels(Object const& timeline, TrackType track)
{
    std::ostringstream out;
    std::map<int, long long> levelEnds;
    for (auto const& [start, clip] : timeline.trackTiming(track)) {
        ClipTiming const& t = timeline.clips.at(clip);
        auto const end = levelEnds.find(t.trackLevel);
        if (end != levelEnds.end() && end->second > start)
            out << "overlap on level " << t.trackLevel << " of track " << int(track) << " at " << start << "; ";
        levelEnds[t.trackLevel] = std::max(levelEnds[t.trackLevel], start + t.duration);
    }
    return out.str();
}

// Moves a composition's marker as the user would.
class MarkerMover : public Message::View<Composition::Marker>
{
public:
    MarkerMover()
        : PubSub::Agent("TimelineTest::MarkerMover")
    { }
    void move(Composition::Marker const* marker, long long position)
    {
        observe(marker);
        auto chain = change(marker);
        chain->position = position;
        chain->user = true;
    }
};

} // namespace TimelineTest
