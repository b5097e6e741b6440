#pragma once

// The controller over a stand-in timeline owner, with helpers for the undo and clipboard tests.

#include "StateUndoFakeOwner.h"

#include "State/Controller.h"
#include "State/Engine.h"
#include "VUndoStack.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace StateUndoTest {

// The controller, the owner and an editor over one timeline, with helpers to run event-loop passes.
class StateFixture : public ::testing::Test
{
protected:
    StateFixture()
    {
        timeline = owner.addTimeline();
        state = std::make_unique<State::Controller>(false);
        QObject::connect(state.get(), &State::Controller::commited, [this] { ++commits; });
        state->timelineObserve(timeline);
        editor.timelineObserve(timeline);
    }

    ~StateFixture() override
    {
        editor.timelineForget(timeline);
        state.reset();
    }

    // Lets the event loop run until the controller has committed what it gathered.
    void pass()
    {
        int const before = commits;
        for (int i = 0; i < 100 && commits == before; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }

    Clip* newClip(Clip::ClipType type = Clip::VideoClip, Media::File const* file = nullptr)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->file = file;
        clip->sourceDuration = 100000;
        return clip;
    }

    // Inserts clips in one edit and returns them in the given order.
    std::vector<Clip const*> insert(std::vector<ClipTiming> const& timings, Media::File const* file = nullptr)
    {
        std::vector<Clip const*> made;
        auto edit = editor.edit(timeline);
        for (ClipTiming const& t : timings) {
            Clip::ClipType const type = t.track == VideoAudio || t.track == LinkedAudio || t.track == Music
                ? Clip::AudioClip
                : (t.track == Titles ? Clip::OverlayClip : Clip::VideoClip);
            Clip* clip = newClip(type, file);
            edit->clips[clip] = t;
            made.push_back(clip);
        }
        return made;
    }

    void link(Clip const* slave, Clip const* master)
    {
        auto edit = editor.edit(timeline);
        Timeline::Link l;
        l.master = master;
        l.offset = edit->clips.at(slave).timestamp - edit->clips.at(master).timestamp;
        edit->links[slave] = l;
    }

    VUndoStack& stack() { return *state->undoStack(timeline); }
    State::Controller::Engine& engine() { return *state->engine(timeline); }
    State::Object<Timeline::Object> const& record() { return engine().state; }

    FakeOwner owner;
    Editor editor;
    Timeline::Object const* timeline = nullptr;
    std::unique_ptr<State::Controller> state;
    int commits = 0;
};

// Whether a view may link `slave` to `master` itself, or take the slave's link: companion audio keeps the link to
// its picture, and links stay a forest.
inline bool mayRelink(Timeline::Object const& timeline, Clip const* slave, Clip const* master)
{
    if (timeline.clips.at(slave).track == VideoAudio)
        return false;
    auto const heap = timeline.clipHeap(slave);
    return std::find(heap.begin(), heap.end(), master) == heap.end();
}

// A canonical text of a timeline: per track kind, the clips in timestamp order with their fields
// and timing, the links by the master's place in this listing, and the track states; ids and
// addresses left out.
inline std::string dump(Timeline::Object const& timeline)
{
    auto const describe = [](Clip const* clip, ClipTiming const& t) {
        std::ostringstream out;
        out << "track " << int(t.track) << " level " << t.trackLevel << " at " << t.timestamp << " for " << t.duration
            << " sd " << t.sourceDuration << " sp " << t.sourcePosition << " half " << t.transitionHalf << " fade "
            << t.fadeInDuration << '/' << t.fadeOutDuration << (t.reversed ? " reversed" : "") << " [" << clip->type
            << ',' << clip->enabled << ',' << clip->volume << ',' << clip->volumeNormalize << ','
            << clip->sourceDuration << ',' << clip->mediaTrack << ','
            << (clip->file && clip->file->path ? clip->file->path->toStdString() : std::string("-")) << ','
            << (clip->transition ? clip->transition->tag : std::string("-")) << ',' << clip->effects.size() << ']';
        return out.str();
    };
    std::map<Clip const*, std::string> text;
    for (auto const& [clip, t] : timeline.clips)
        text[clip] = describe(clip, t);
    // Clips alike in every field (two companion audio clips, say) are told apart by their links: the clip they
    // follow and the clips that follow them, each by its text.
    std::map<Clip const*, std::string> linked;
    std::map<Clip const*, std::vector<std::string>> followers;
    for (auto const& [slave, link] : timeline.links) {
        if (!text.count(slave) || !text.count(link.master))
            continue;
        linked[slave] = text.at(link.master) + " +" + std::to_string(link.offset);
        followers[link.master].push_back(text.at(slave) + " +" + std::to_string(link.offset));
    }
    for (auto& [master, texts] : followers)
        std::sort(texts.begin(), texts.end());

    std::vector<std::pair<Clip const*, ClipTiming const*>> order;
    for (auto const& [clip, t] : timeline.clips)
        order.emplace_back(clip, &t);
    auto const key = [&](Clip const* clip, ClipTiming const& t) {
        return std::make_tuple(t.track, t.timestamp, t.trackLevel, t.duration, t.sourcePosition, text.at(clip),
            linked.count(clip) ? linked.at(clip) : std::string(),
            followers.count(clip) ? followers.at(clip) : std::vector<std::string>());
    };
    std::sort(order.begin(), order.end(),
        [&](auto const& a, auto const& b) { return key(a.first, *a.second) < key(b.first, *b.second); });
    std::map<Clip const*, std::size_t> place;
    for (std::size_t i = 0; i < order.size(); ++i)
        place[order[i].first] = i;

    std::ostringstream out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        out << '#' << i << ' ' << text.at(order[i].first);
        auto const link = timeline.links.find(order[i].first);
        if (link != timeline.links.end() && place.count(link->second.master))
            out << " -> #" << place.at(link->second.master) << " +" << link->second.offset;
        out << '\n';
    }
    out << "muted";
    for (TrackType track : timeline.mutedTracks)
        out << ' ' << int(track);
    out << " hidden";
    for (TrackType track : timeline.hiddenTracks)
        out << ' ' << int(track);
    out << '\n';
    return out.str();
}

// Walks a recorded history back to its start, going forward and back again at every step: each state must be the one
// recorded going forward (`states`, the first from before any step).
inline void walkBack(std::vector<std::string> const& states, std::function<void()> const& undo,
    std::function<void()> const& redo, std::function<std::string()> const& now)
{
    for (int i = int(states.size()) - 2; i >= 0; --i) {
        auto const at = std::size_t(i);
        undo();
        ASSERT_EQ(now(), states[at]) << "undo to step " << i;
        redo();
        ASSERT_EQ(now(), states[at + 1]) << "redo to step " << i + 1;
        undo();
        ASSERT_EQ(now(), states[at]) << "undo again to step " << i;
    }
}

// From the start of a recorded history to its end.
inline void walkForward(
    std::vector<std::string> const& states, std::function<void()> const& redo, std::function<std::string()> const& now)
{
    for (std::size_t i = 1; i < states.size(); ++i) {
        redo();
        ASSERT_EQ(now(), states[i]) << "redo to step " << i;
    }
}

} // namespace StateUndoTest
