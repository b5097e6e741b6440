#pragma once

#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"
#include "TrackTypes/TrackType.h"

#include <deque>
#include <tuple>
#include <vector>

namespace FilmTest {

// Owns a timeline as the model's timeline owners do: every requested change is taken as it is.
class OwnedTimeline : public Timeline::View
{
public:
    OwnedTimeline()
        : PubSub::Agent("FilmTest::OwnedTimeline")
    {
        Timeline::Details::ObjectViewBase::doAdd(&timeline, true);
    }
    ~OwnedTimeline() override { Timeline::Details::ObjectViewBase::forget(&timeline); }
    OwnedTimeline(OwnedTimeline const&) = delete;
    OwnedTimeline& operator=(OwnedTimeline const&) = delete;

    // One clip per (track, position, duration), in place of every clip there was.
    void lay(std::vector<std::tuple<TrackTypes::TrackType, long long, long long>> const& clips)
    {
        while (m_clips.size() < clips.size())
            m_clips.emplace_back();
        auto edit = timelineChange(&timeline);
        edit->clips.clear();
        for (std::size_t i = 0; i < clips.size(); ++i) {
            Timeline::ClipTiming t;
            std::tie(t.track, t.timestamp, t.duration) = clips[i];
            t.sourceDuration = t.duration;
            edit->clips[&m_clips[i]] = t;
        }
    }
    // One clip on the main track and one on the music track, lengths in ms; 0 leaves a track empty.
    void setTracks(long long videoMs, long long musicMs)
    {
        std::vector<std::tuple<TrackTypes::TrackType, long long, long long>> clips;
        if (videoMs > 0)
            clips.emplace_back(TrackTypes::MainVideo, 0, videoMs);
        if (musicMs > 0)
            clips.emplace_back(TrackTypes::Music, 0, musicMs);
        lay(clips);
    }

    Timeline::Object timeline;

private:
    // Clip records keep their addresses while the timeline refers to them.
    std::deque<Timeline::Clip> m_clips;
};

} // namespace FilmTest
