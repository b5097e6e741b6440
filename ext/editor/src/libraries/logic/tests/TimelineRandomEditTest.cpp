#include "TimelineCpstTestSupport.h"
#include "TimelineTestSupport.h"

#include "Timeline/Changes.h"
#include "Timeline/SplitRequest.h"
#include "Timeline/TransitionPass.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <type_traits>

using namespace TimelineTest;

namespace {

// The rules alone: the proposed copy passes them and becomes the stored state.
class RulesBackend : public TimelineFixture
{
public:
    static constexpr bool kSplitsInTheCopy = true;
    // Edits that only a composition reads: transitions, overlay clips on the main track, tracks switched.
    static constexpr bool kComposes = true;
    // Earlier states taken back as they were recorded, as undo and redo do.
    static constexpr bool kRestores = false;
    // Clips one insertion puts in, on tracks of their own each.
    static constexpr int kInsertedAtOnce = 1;
    Object const& current() const { return stored; }
    std::string problems() const { return {}; }
};

bool sameChanges(Timeline::Changes const& a, Timeline::Changes const& b)
{
    auto sameOptional = [](auto const& x, auto const& y, auto const& same) {
        return x.has_value() == y.has_value() && (!x || same(*x, *y));
    };
    if (a.clips.size() != b.clips.size() || a.links.size() != b.links.size()
        || a.hiddenTracksBefore != b.hiddenTracksBefore || a.mutedTracksBefore != b.mutedTracksBefore)
        return false;
    for (auto x = a.clips.begin(), y = b.clips.begin(); x != a.clips.end(); ++x, ++y) {
        if (x->first != y->first || !sameOptional(x->second.before, y->second.before, &Timeline::sameTiming)
            || !sameOptional(x->second.after, y->second.after, &Timeline::sameTiming))
            return false;
    }
    for (auto x = a.links.begin(), y = b.links.begin(); x != a.links.end(); ++x, ++y) {
        if (x->first != y->first || !sameOptional(x->second.before, y->second.before, &Timeline::sameLink)
            || !sameOptional(x->second.after, y->second.after, &Timeline::sameLink))
            return false;
    }
    return true;
}

// What a change set sets and takes out, as an edit proposes it.
Timeline::ProposedChanges proposed(Timeline::Changes const& changes)
{
    Timeline::ProposedChanges proposal;
    for (auto const& [clip, change] : changes.clips)
        proposal.clips.emplace(clip, change.after);
    for (auto const& [slave, change] : changes.links)
        proposal.links.emplace(slave, change.after);
    return proposal;
}

// Every edit completed twice by the rules: on the proposed copy, and in place on a twin of the stored timeline
// that is given only what the copy changed. Both come out the same, and what the in-place pass reports as changed
// is what changed.
class TwinRulesBackend : public RulesBackend
{
public:
    void commit(Object& edited)
    {
        Object const before = stored;
        Timeline::Changes const proposal = Timeline::Changes::between(stored, edited);
        Timeline::Changes changes = Timeline::Changes::applyTo(twin, proposed(proposal));
        if (proposal.hiddenTracksBefore) {
            changes.hiddenTracksBefore = twin.hiddenTracks;
            twin.hiddenTracks = edited.hiddenTracks;
        }
        if (proposal.mutedTracksBefore) {
            changes.mutedTracksBefore = twin.mutedTracks;
            twin.mutedTracks = edited.mutedTracks;
        }
        std::vector<Clip const*> removed;
        twinRules.completeInPlace(&twin, changes, &removed);
        RulesBackend::commit(edited);

        if (!sameChanges(Timeline::Changes::between(twin, stored), Timeline::Changes()))
            m_problems = "the two ways came out different; ";
        else if (!sameChanges(changes, Timeline::Changes::between(before, stored)))
            m_problems = "the change set is not what changed; ";
        else if (twinRules.effectUpdates != rules.effectUpdates)
            m_problems = "the picture-in-picture updates differ; ";
        else if (removed != changes.removed())
            m_problems = "the clips said taken out are not the ones the change set takes out; ";
    }

    std::string problems() const { return m_problems; }

    Object twin;
    RecordingRules twinRules;

private:
    std::string m_problems;
};

// The whole controller: edits are proposed through a view and splits are requested.
class ControllerBackend : public PubSub::Publisher<Timeline::SplitRequest>
{
public:
    static constexpr bool kSplitsInTheCopy = false;
    static constexpr bool kComposes = true;
    static constexpr bool kRestores = true;
    static constexpr int kInsertedAtOnce = 1;
    std::string problems() const { return {}; }

    ControllerBackend()
        : PubSub::Agent("TimelineTest::RandomEditor")
        , timeline(client.addTimeline())
    { }

    Object const& current() const { return *timeline; }

    // Some video clips end in a transition, of any strategy; the clip owns it.
    Clip const* newClip(Clip::ClipType type = Clip::VideoClip, bool unlimited = false)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->unlimitedDuration = unlimited;
        if (type == Clip::VideoClip && std::uniform_int_distribution<int>(0, 2)(m_content) == 0) {
            auto* transition = new Transition::Object;
            transition->strategy = Transition::OverlapStrategy(std::uniform_int_distribution<int>(0, 3)(m_content));
            clip->transition = transition;
        }
        return clip;
    }

    void commit(Object& edited)
    {
        client.propose(timeline, [&edited](Object& proposed) { proposed = edited; });
    }

    bool takeState(Object const& state) { return client.takeRecordedState(timeline, state); }

    // Carried out at once; the proposed copy is dropped.
    bool split(Object&, Clip const* clip, long long offset)
    {
        publish(Timeline::SplitRequest(timeline, {{clip, offset}}));
        return false;
    }

    // Lets the deferred rebuild of the composition run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    Composition::Object const* composition() const
    {
        auto const* engine = controller.cpstEngine(timeline);
        return engine ? engine->composition() : nullptr;
    }

    Connection::Synchronizer synchronizer;
    Resource::Controller resources;
    Composition::BaseController compositions;
    Effect::Helper helper;
    Timeline::Controller controller;
    Client client;
    Object const* timeline;

private:
    std::mt19937 m_content {2718};
};

// Proposes seeded random edits the way views do (a changed copy of the stored timeline) and checks the
// timeline's consistency after each one.
template <class Backend> class RandomEditor : public Backend
{
public:
    explicit RandomEditor(unsigned seed)
        : m_random(seed)
    { }

    using Backend::current;
    using Backend::newClip;

    // Returns the description of the step, for a failure message.
    std::string step()
    {
        m_commit = true;
        if constexpr (Backend::kRestores) {
            forgetStatesOfGoneClips();
            if (!m_earlier.empty() && pick(0, 15) == 0)
                return restore();
            m_earlier.push_back(current());
            if (m_earlier.size() > 8)
                m_earlier.erase(m_earlier.begin());
        }
        Object edited = current();
        std::string what;
        switch (pick(0, Backend::kComposes ? 7 : 6)) {
        case 0:
        case 1:
            for (int i = 0; i < Backend::kInsertedAtOnce; ++i)
                what += insert(edited) + "; ";
            break;
        case 2:
            what = move(edited);
            break;
        case 3:
            what = trim(edited);
            break;
        case 4:
            what = split(edited);
            break;
        case 5:
            what = remove(edited);
            break;
        case 6:
            what = link(edited);
            break;
        case 7:
            what = switchTrack(edited);
            break;
        }
        if (m_commit)
            this->commit(edited);
        return what;
    }

private:
    long long pick(long long from, long long to)
    {
        return std::uniform_int_distribution<long long>(from, to)(m_random);
    }

    Clip const* anyClip(Object const& timeline, bool withCompanions = false)
    {
        std::vector<Clip const*> clips;
        for (auto const& [clip, t] : timeline.clips) {
            if (withCompanions || t.track != VideoAudio)
                clips.push_back(clip);
        }
        return clips.empty() ? nullptr : clips[size_t(pick(0, static_cast<long long>(clips.size()) - 1))];
    }

    static TrackType otherTrack(Clip const* clip, long long choice)
    {
        switch (clip->type) {
        case Clip::VideoClip:
            return choice % 2 ? OverlayVideo : MainVideo;
        case Clip::AudioClip:
            return choice % 2 ? Music : LinkedAudio;
        default:
            // A title may go onto the main track, but not off it: the rules leave the slaves of a clip that
            // leaves the main track for a title track where they were.
            if constexpr (Backend::kComposes)
                return MainVideo;
            return Titles;
        }
    }

    void addCompanion(Object& edited, Clip const* master)
    {
        Clip const* audio = newClip(Clip::AudioClip);
        edited.clips[audio] = timing(VideoAudio, pick(0, 1000), 100);
        edited.links[audio].master = master;
    }

    std::string insert(Object& edited)
    {
        static const TrackType kTracks[] = {MainVideo, MainVideo, OverlayVideo, LinkedAudio, Titles, Music};
        TrackType const track = kTracks[pick(0, 5)];
        Clip::ClipType type = track == MainVideo || track == OverlayVideo ? Clip::VideoClip
            : track == Titles                                             ? Clip::OverlayClip
                                                                          : Clip::AudioClip;
        if constexpr (Backend::kComposes) {
            // A title standing on the main track has black under it.
            if (track == MainVideo && pick(0, 4) == 0)
                type = Clip::OverlayClip;
        }
        Clip const* clip = newClip(type, type == Clip::OverlayClip);
        long long const source = pick(1, 9000);
        edited.clips[clip] = timing(
            track, pick(-500, 20000), pick(1, 9000), source, pick(-100, source), int(pick(0, 3)), pick(0, 1500));
        if (type == Clip::VideoClip && pick(0, 1))
            addCompanion(edited, clip);
        return "insert on " + std::to_string(track);
    }

    std::string move(Object& edited)
    {
        Clip const* clip = anyClip(edited);
        if (!clip)
            return "move nothing";
        ClipTiming& t = edited.clips.at(clip);
        t.timestamp = pick(-500, 20000);
        if (pick(0, 2) == 0)
            t.track = otherTrack(clip, pick(0, 1));
        if (pick(0, 3) == 0)
            t.trackLevel = int(pick(0, 3));
        return "move to " + std::to_string(t.track);
    }

    std::string trim(Object& edited)
    {
        Clip const* clip = anyClip(edited);
        if (!clip)
            return "trim nothing";
        ClipTiming& t = edited.clips.at(clip);
        switch (pick(0, 3)) {
        case 0:
            t.duration = pick(1, 9000);
            break;
        case 1:
            t.sourcePosition = pick(0, t.sourceDuration);
            break;
        case 2:
            t.sourceDuration = pick(1, 12000);
            break; // a speed change
        case 3:
            t.transitionHalf = pick(0, 2000);
            break;
        }
        return "trim";
    }

    std::string split(Object& edited)
    {
        Clip const* clip = anyClip(edited);
        if (!clip)
            return "split nothing";
        ClipTiming const t = edited.clips.at(clip);
        long long const offset = pick(0, t.duration);
        if (!edited.canSplit(clip, offset))
            return "split refused";
        if constexpr (Backend::kSplitsInTheCopy) {
            // Split in the proposed copy, the way a view could.
            Clip const* second = this->copyClip(*clip);
            edited.clips[clip].duration = offset;
            edited.clips[clip].transitionHalf = 0;
            ClipTiming rest = t;
            rest.timestamp += offset;
            rest.sourcePosition += offset;
            rest.duration -= offset;
            edited.clips[second] = rest;
            for (auto const& [slave, link] : this->stored.links) {
                if (link.master == clip && this->stored.clips.at(slave).track == VideoAudio)
                    addCompanion(edited, second);
            }
        } else {
            m_commit = Backend::split(edited, clip, offset);
        }
        return "split at " + std::to_string(offset);
    }

    std::string remove(Object& edited)
    {
        Clip const* clip = anyClip(edited, pick(0, 4) == 0);
        if (!clip)
            return "remove nothing";
        edited.clips.erase(clip);
        return "remove";
    }

    std::string link(Object& edited)
    {
        Clip const* clip = anyClip(edited);
        if (!clip || clip->type != Clip::VideoClip)
            return "link nothing";
        for (auto const& [slave, l] : edited.links) {
            if (l.master == clip && edited.clips.at(slave).track == VideoAudio)
                return "link already";
        }
        addCompanion(edited, clip);
        if (pick(0, 3) == 0)
            edited.hiddenTracks.insert(edited.clips.at(clip).track);
        if (pick(0, 3) == 0)
            edited.mutedTracks.insert(VideoAudio);
        return "link";
    }

    // Hides or shows, mutes or unmutes one track kind; the rules clear the flags of empty tracks.
    std::string switchTrack(Object& edited)
    {
        static const TrackType kTracks[] = {MainVideo, OverlayVideo, VideoAudio, LinkedAudio, Titles, Music};
        TrackType const track = kTracks[pick(0, 5)];
        std::set<TrackType>& flags = pick(0, 1) ? edited.hiddenTracks : edited.mutedTracks;
        if (flags.count(track))
            flags.erase(track);
        else
            flags.insert(track);
        return "switch " + std::to_string(track);
    }

    // A clip that left the timeline is gone, and its address may come back for another clip: the states that
    // hold it can no longer be taken back. Called before the next clip is made.
    void forgetStatesOfGoneClips()
    {
        Object const& now = current();
        auto const gone = [&now](Object const& state) {
            return std::any_of(state.clips.begin(), state.clips.end(),
                [&now](auto const& entry) { return !now.clips.count(entry.first); });
        };
        m_earlier.erase(std::remove_if(m_earlier.begin(), m_earlier.end(), gone), m_earlier.end());
    }

    // One of the last states taken back: the clips, links and track switches of then.
    std::string restore()
    {
        std::size_t const which = std::size_t(pick(0, static_cast<long long>(m_earlier.size()) - 1));
        Object const state = m_earlier[which];
        m_earlier.erase(m_earlier.begin() + std::ptrdiff_t(which));
        if (!this->takeState(state))
            ADD_FAILURE() << "the owner did not take a recorded state back";
        return "restore " + std::to_string(which);
    }

    std::mt19937 m_random;
    bool m_commit = true;
    std::vector<Object> m_earlier;
};

// What only the controller keeps: one engine per clip, bound to the timeline, and a selection of its clips.
std::string checkOwnership(ControllerBackend const& backend)
{
    std::ostringstream out;
    Object const& timeline = *backend.timeline;
    for (auto const& entry : timeline.clips) {
        auto const* engine = backend.controller.clipEngine(entry.first);
        if (!engine || engine->clip() != entry.first)
            out << "clip without engine; ";
        if (entry.first->timeline != &timeline)
            out << "clip bound to another timeline; ";
    }
    if (backend.controller.clipEngines().size() != timeline.clips.size())
        out << backend.controller.clipEngines().size() << " engines for " << timeline.clips.size() << " clips; ";
    if (timeline.selection) {
        for (Clip const* clip : timeline.selection->items) {
            if (!timeline.clips.count(clip))
                out << "selected clip not in the timeline; ";
        }
    }
    return out.str();
}

// The main range covers every clip with its transition, whether broken, switched off or hidden.
std::string checkMainRange(ControllerBackend const& backend)
{
    Composition::Object const* composition = backend.composition();
    if (!composition || !composition->range)
        return "no composition";
    long long end = 0;
    for (auto const& [clip, t] : backend.timeline->clips)
        end = std::max(end, t.timestamp + t.duration + t.transitionHalf);
    if (composition->range->to != end)
        return "main range ends at " + std::to_string(composition->range->to) + ", clips at " + std::to_string(end);
    return {};
}

// Edits proposed the way a view that copies nothing proposes them: what the copy changes goes into one edit. The
// track flags, which an edit does not carry, change through the copy. Two views watch every change, one through
// the previous state and one through change sets: both see the same clips come, go and change.
class EditingControllerBackend : public ControllerBackend
{
public:
    EditingControllerBackend()
    {
        byState.timelineObserve(timeline);
        byChanges.timelineObserve(timeline);
        byState.recording = true;
    }

    void commit(Object& edited)
    {
        if (edited.hiddenTracks != timeline->hiddenTracks || edited.mutedTracks != timeline->mutedTracks) {
            ControllerBackend::commit(edited);
            return;
        }
        Timeline::ProposedChanges const wanted = proposed(Timeline::Changes::between(*timeline, edited));
        auto edit = client.timelineEdit(timeline);
        for (auto const& [clip, timing] : wanted.clips) {
            if (timing)
                edit.setTiming(clip, *timing);
            else
                edit.removeClip(clip);
        }
        for (auto const& [slave, link] : wanted.links) {
            if (link)
                edit.setLink(slave, *link);
            else
                edit.removeLink(slave);
        }
    }

    std::string problems() const
    {
        if (byState.seen.size() != byChanges.seen.size())
            return std::to_string(byState.seen.size()) + " changes through the state, "
                + std::to_string(byChanges.seen.size()) + " through change sets; ";
        for (std::size_t i = 0; i < byState.seen.size(); ++i) {
            if (byState.seen[i] != byChanges.seen[i])
                return "change " + std::to_string(i) + " seen differently: " + byState.seen[i] + " against "
                    + byChanges.seen[i] + "; ";
        }
        return {};
    }

private:
    // What a change did to the clips, as text: each clip that came, went or changed, with its timings.
    static std::string describe(std::map<Clip const*, std::pair<ClipTiming const*, ClipTiming const*>> const& clips)
    {
        std::ostringstream out;
        auto print = [&out](ClipTiming const* t) {
            if (!t) {
                out << "-";
                return;
            }
            out << int(t->track) << "/" << t->trackLevel << "@" << t->timestamp << "+" << t->duration << "s"
                << t->sourcePosition << "/" << t->sourceDuration << "h" << t->transitionHalf;
        };
        int index = 0;
        for (auto const& [clip, states] : clips) {
            out << "[" << index++ << " ";
            print(states.first);
            out << " > ";
            print(states.second);
            out << "]";
        }
        return out.str();
    }

    class ByState : public Timeline::View
    {
    public:
        ByState()
            : PubSub::Agent("TimelineTest::ByState")
        { }
        std::vector<std::string> seen;
        bool recording = false; // from after the first look at the timeline

    protected:
        using Timeline::View::timelineChanged;
        void timelineChanged(Object const* live, Object const* before, Object const* after) override
        {
            Timeline::View::timelineChanged(live, before, after);
            if (!recording || after != live)
                return;
            std::map<Clip const*, std::pair<ClipTiming const*, ClipTiming const*>> clips;
            for (auto const& [clip, t] : before->clips)
                clips[clip].first = &t;
            for (auto const& [clip, t] : after->clips)
                clips[clip].second = &t;
            for (auto it = clips.begin(); it != clips.end();) {
                bool const same = it->second.first && it->second.second
                    && Timeline::sameTiming(*it->second.first, *it->second.second);
                it = same ? clips.erase(it) : std::next(it);
            }
            seen.push_back(describe(clips));
        }
    };

    class ByChanges : public Timeline::View
    {
    public:
        ByChanges()
            : PubSub::Agent("TimelineTest::ByChanges")
        { }
        std::vector<std::string> seen;

    protected:
        using Timeline::View::timelineChanged;
        void timelineChanged(Object const* live, Timeline::Changes const& changes) override
        {
            followChanges(live, changes);
            std::map<Clip const*, std::pair<ClipTiming const*, ClipTiming const*>> clips;
            for (auto const& [clip, change] : changes.clips)
                clips[clip] = {change.before ? &*change.before : nullptr, change.after ? &*change.after : nullptr};
            seen.push_back(describe(clips));
        }
    };

    ByState byState;
    ByChanges byChanges;
};

std::string describe(Timeline::RangeDesc const& desc)
{
    return std::to_string(desc.from) + "-" + std::to_string(desc.to) + "@" + std::to_string(desc.level) + "/"
        + std::to_string(desc.zValue);
}

template <class Source> std::string describeSource(Source const& source)
{
    std::ostringstream out;
    out << " [" << source.from << "," << source.to << (source.repeatFirstFrame ? " still" : "")
        << (source.reversed ? " back" : "") << " fades " << source.fadeIn << "/" << source.fadeOut << " of "
        << source.sourceDuration << "]";
    return out.str();
}

// The composition of the timeline as lists of range descriptions: the clips' own ranges by clip, the others sorted;
// with `sources`, what each range besides a clip's own plays.
std::string describeComposition(ControllerBackend const& backend, bool sources = false)
{
    Composition::Object const* composition = backend.composition();
    Timeline::SourceProvider const* provider = backend.controller.sourceProvider();
    if (!composition || !provider)
        return "none";
    std::set<Composition::Range const*> clipRanges;
    std::ostringstream out;
    auto print = [&out](Composition::Range const* range) {
        out << range->from << "-" << range->to << "@" << range->level << "/" << range->zValue
            << (range->enabled ? "" : " off") << "; ";
    };
    int index = 0;
    for (auto const& entry : backend.timeline->clips) {
        Composition::Range const* range = provider->clipRange(entry.first);
        out << index++ << ":";
        if (range && composition->ranges.count(range)) {
            clipRanges.insert(range);
            print(range);
        } else {
            out << "none; ";
        }
    }
    std::vector<std::string> generated;
    for (Composition::Range const* range : composition->ranges) {
        if (clipRanges.count(range) || range == composition->range)
            continue;
        std::string line = describe({range->from, range->to, range->level, range->zValue});
        if (sources) {
            if (auto const* video = provider->videoSourceOf(range))
                line += " video" + describeSource(*video);
            else if (auto const* audio = provider->audioSourceOf(range))
                line += " audio" + describeSource(*audio);
            else if (Transition::Object const* transition = backend.controller.transitionEngine()->transitionOf(range))
                line += " transition " + std::to_string(int(transition->strategy));
            else
                line += " nothing";
        }
        generated.push_back(line);
    }
    std::sort(generated.begin(), generated.end());
    for (std::string const& line : generated)
        out << line << "; ";
    out << "main " << (composition->range ? composition->range->to : -1);
    return out.str();
}

// What the passes make of the timeline as it is now, in the form of describeComposition, worked out from the parse
// and the transition pass alone, without the engine's ranges.
std::string expectedComposition(ControllerBackend const& backend, bool tags = false)
{
    auto const tag = [tags](char const* t) { return tags ? std::string(t) : std::string(); };
    Object const* timeline = backend.timeline;
    auto* engine = backend.controller.cpstEngine(timeline);
    Timeline::SourceProvider const* provider = backend.controller.sourceProvider();
    long long length = 0;
    Timeline::BuildContext context = engine->parseTimeline(timeline, length);
    Timeline::TransitionPass pass;
    auto const level = [timeline](Clip const* clip) { return Timeline::compositionLevel(timeline, clip); };
    std::vector<std::string> generated;
    for (auto const& entry : pass.run(context, level))
        generated.push_back(describe(entry.first) + tag("T"));
    std::ostringstream out;
    int index = 0;
    for (auto const& [clip, t] : timeline->clips) {
        out << index++ << ":";
        auto const adjusted = context.clips.find(clip);
        if (adjusted == context.clips.end()) {
            out << "none; ";
            continue;
        }
        ClipTiming const& a = adjusted->second;
        Timeline::RangeDesc const desc {a.timestamp, a.timestamp + a.duration, level(clip), a.trackLevel};
        out << describe(desc) << "; ";
        if (clip->type == Clip::OverlayClip && a.track == MainVideo)
            generated.push_back(describe({desc.from, desc.to, MainVideo, desc.zValue}) + tag("B"));
        bool const media = (clip->type == Clip::VideoClip && provider->videoSourceOf(clip))
            || (clip->type == Clip::AudioClip && provider->audioSourceOf(clip));
        if (auto const pieces = context.pieces.find(clip); pieces != context.pieces.end() && media) {
            for (ClipTiming const& piece : pieces->second)
                generated.push_back(
                    describe({piece.timestamp, piece.timestamp + piece.duration, desc.level, piece.trackLevel})
                    + tag("P"));
        }
        if (auto const head = context.headFreezes.find(clip); head != context.headFreezes.end()) {
            if (media || clip->type != Clip::VideoClip)
                generated.push_back(describe({a.timestamp - head->second, a.timestamp, desc.level, a.trackLevel})
                    + tag("H") + (tags ? std::to_string(clip->type) : ""));
        }
        if (auto const tail = context.tailFreezes.find(clip); tail != context.tailFreezes.end()) {
            if (media || clip->type == Clip::AudioClip)
                generated.push_back(describe({desc.to, desc.to + tail->second, desc.level, a.trackLevel}) + tag("L")
                    + (tags ? std::to_string(clip->type) : ""));
        }
    }
    for (auto const& [desc, type] : context.empties) {
        if (type == Clip::VideoClip || type == Clip::AudioClip)
            generated.push_back(describe(desc) + tag("E"));
    }
    std::sort(generated.begin(), generated.end());
    for (std::string const& line : generated)
        out << line << "; ";
    out << "main " << length;
    return out.str();
}

// The twin rules with every clip in one block, so that address order is the order clips were made in and a run is
// the same from one process to the next; each stored state is folded into one digest by clip number.
class DigestBackend : public TwinRulesBackend
{
public:
    // The pinned runs are the edits the rules were pinned with.
    static constexpr bool kComposes = false;
    DigestBackend() { m_arena.reserve(kCapacity); }

    Clip const* newClip(Clip::ClipType type = Clip::VideoClip, bool unlimited = false)
    {
        Clip& clip = place(Clip());
        clip.type = type;
        clip.unlimitedDuration = unlimited;
        clip.timeline = &stored;
        return &clip;
    }
    Clip const* copyClip(Clip const& clip) { return &place(clip); }

    void commit(Object& edited)
    {
        TwinRulesBackend::commit(edited);
        auto const number = [this](Clip const* clip) { return static_cast<long long>(clip - m_arena.data()); };
        for (auto const& [clip, t] : stored.clips) {
            for (long long value : {number(clip), (long long)t.track, (long long)t.trackLevel, t.timestamp, t.duration,
                     t.sourcePosition, t.sourceDuration, t.transitionHalf})
                fold(value);
        }
        for (auto const& [slave, link] : stored.links) {
            for (long long value : {number(slave), number(link.master), link.offset})
                fold(value);
        }
        for (TrackType track : stored.hiddenTracks)
            fold(track);
        for (TrackType track : stored.mutedTracks)
            fold(-1 - (long long)track);
        fold(static_cast<long long>(rules.effectUpdates.size()));
    }

    std::uint64_t digest = 14695981039346656037ull;

private:
    static constexpr std::size_t kCapacity = 20000;

    Clip& place(Clip const& clip)
    {
        // Growing the block would move every clip.
        if (m_arena.size() == kCapacity)
            throw std::length_error("clip block full");
        m_arena.push_back(clip);
        return m_arena.back();
    }
    void fold(long long value)
    {
        for (int i = 0; i < 8; ++i) {
            digest ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffu;
            digest *= 1099511628211ull;
        }
    }

    std::vector<Clip> m_arena;
};

template <class Backend> void runSequence(unsigned seed, int steps)
{
    RandomEditor<Backend> editor(seed);
    for (int i = 0; i < steps; ++i) {
        std::string const what = editor.step();
        Object const& stored = editor.current();
        std::string const broken = checkInvariants(stored);
        ASSERT_EQ(broken, "") << "seed " << seed << ", step " << i << ": " << what;
        // No two clips share a row, whether placed by the step or carried by their masters.
        for (TrackType track : {OverlayVideo, LinkedAudio, Titles, Music})
            ASSERT_EQ(checkLevels(stored, track), "") << "seed " << seed << ", step " << i << ": " << what;
        ASSERT_EQ(editor.problems(), "") << "seed " << seed << ", step " << i << ": " << what;
        if constexpr (std::is_base_of_v<ControllerBackend, Backend>) {
            ASSERT_EQ(checkOwnership(editor), "") << "seed " << seed << ", step " << i << ": " << what;
            editor.settle();
            ASSERT_EQ(checkMainRange(editor), "") << "seed " << seed << ", step " << i << ": " << what;
            // What the controller keeps up to date after each change is what the passes make of the timeline, and
            // now and then what it builds from nothing, down to what each range plays.
            ASSERT_EQ(describeComposition(editor), expectedComposition(editor))
                << "seed " << seed << ", step " << i << ": " << what << "\nTAGGED "
                << expectedComposition(editor, true);
            if (i % 10 == 0) {
                std::string const kept = describeComposition(editor, true);
                editor.controller.cpstEngine(editor.timeline)->update(nullptr);
                editor.settle();
                ASSERT_EQ(kept, describeComposition(editor, true)) << "seed " << seed << ", step " << i << ": " << what;
            }
            // Keep some clips selected, so that edits that remove clips also have to clean the selection.
            if (i % 7 == 0) {
                std::set<Clip const*> some;
                for (auto const& entry : stored.clips) {
                    if (some.size() == 3)
                        break;
                    some.insert(entry.first);
                }
                editor.client.select(editor.timeline, some);
            }
        }
    }
}

TEST(TimelineRandomEdits, InvariantsHoldAfterEveryEdit)
{
    for (unsigned seed : {1u, 7u, 2024u})
        runSequence<RulesBackend>(seed, 3000);
}

TEST(TimelineRandomEdits, InvariantsHoldThroughTheController)
{
    for (unsigned seed : {3u, 11u, 4242u})
        runSequence<ControllerBackend>(seed, 3000);
}

TEST(TimelineRandomEdits, RulesInPlaceComeOutAsOnACopyAndReportWhatChanged)
{
    for (unsigned seed : {5u, 13u, 777u})
        runSequence<TwinRulesBackend>(seed, 3000);
}

TEST(TimelineRandomEdits, EditsThatCopyNothingKeepTheInvariantsAndEveryViewSeesTheSameChanges)
{
    for (unsigned seed : {19u, 4243u})
        runSequence<EditingControllerBackend>(seed, 3000);
}

} // namespace

namespace {

// The pinned backend with the edits that only a composition reads besides: titles on the main track among them,
// which may be slaves of a later main-track clip. Clips are made in address order, so a run is the same each time.
class ComposingDigestBackend : public DigestBackend
{
public:
    static constexpr bool kComposes = true;
};

// Every stored state of a long seeded run, as a digest; the rules' answers are pinned by these.
template <class Backend = DigestBackend> std::uint64_t digestOfRun(unsigned seed, int steps)
{
    RandomEditor<Backend> editor(seed);
    for (int i = 0; i < steps; ++i) {
        std::string const what = editor.step();
        std::string const wrong = checkInvariants(editor.current()) + editor.problems();
        if (!wrong.empty()) {
            ADD_FAILURE() << "seed " << seed << ", step " << i << ": " << what << ": " << wrong;
            return 0;
        }
    }
    return editor.digest;
}

TEST(TimelineRandomEdits, MainTrackClipsMovedByTheirMasterArePackedAgain)
{
    for (unsigned seed : {19u, 23u, 5150u})
        digestOfRun<ComposingDigestBackend>(seed, 3000);
}

// Clips made in address order make these walks the same in every process: in each, masters carry titles onto each
// other's level and a later trim on that track changes nothing.
TEST(TimelineRandomEdits, ProposalsThatChangeNothingPlaceNothing)
{
    for (unsigned seed : {10017u})
        runSequence<ComposingDigestBackend>(seed, 3000);
}

TEST(TimelineRandomEdits, RulesGiveThePinnedResultsOnBothPaths)
{
    struct Case
    {
        unsigned seed;
        int steps;
        std::uint64_t digest;
    };
    for (Case const& run : {Case {31u, 3000, 9665685618259901429ull}, Case {2718u, 3000, 769902838640338628ull},
             Case {99991u, 6000, 15459572998457875920ull}})
        EXPECT_EQ(digestOfRun(run.seed, run.steps), run.digest) << "seed " << run.seed;
}

} // namespace

namespace {

// Many clips put in by one edit, on every track and often over each other, as a paste or a drop of many files does.
class CrowdingDigestBackend : public ComposingDigestBackend
{
public:
    static constexpr int kInsertedAtOnce = 12;
};

TEST(TimelineRandomEdits, ClipsInsertedManyAtOnceTakeThePinnedPlaces)
{
    struct Case
    {
        unsigned seed;
        std::uint64_t digest;
    };
    for (Case const& run : {Case {41u, 15531170619186075610ull}, Case {1009u, 6647213312890140917ull},
             Case {65537u, 1696303454255285928ull}}) {
        EXPECT_EQ(digestOfRun<CrowdingDigestBackend>(run.seed, 300), run.digest) << "seed " << run.seed;
        runSequence<CrowdingDigestBackend>(run.seed, 300);
    }
}

} // namespace
