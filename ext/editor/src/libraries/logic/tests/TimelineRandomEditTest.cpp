#include "TimelineCpstTestSupport.h"
#include "TimelineTestSupport.h"

#include "Timeline/SplitRequest.h"

#include <random>

using namespace TimelineTest;

namespace {

// The rules alone: the proposed copy passes them and becomes the stored state.
class RulesBackend : public TimelineFixture
{
public:
    Object const& current() const { return stored; }
};

// The whole controller: edits are proposed through a view and splits are requested.
class ControllerBackend : public PubSub::Publisher<Timeline::SplitRequest>
{
public:
    ControllerBackend()
        : PubSub::Agent("TimelineTest::RandomEditor")
        , timeline(client.addTimeline())
    { }

    Object const& current() const { return *timeline; }

    Clip const* newClip(Clip::ClipType type = Clip::VideoClip, bool unlimited = false)
    {
        auto* clip = new Clip;
        clip->type = type;
        clip->unlimitedDuration = unlimited;
        return clip;
    }

    void commit(Object& edited)
    {
        client.propose(timeline, [&edited](Object& proposed) { proposed = edited; });
    }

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
    TrackType placedTrack = NoTrack; // of the clip the last step placed, when it placed one

    std::string step()
    {
        placedTrack = NoTrack;
        m_commit = true;
        Object edited = current();
        std::string what;
        switch (pick(0, 6)) {
        case 0:
        case 1:
            what = insert(edited);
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
        Clip::ClipType const type = track == MainVideo || track == OverlayVideo ? Clip::VideoClip
            : track == Titles                                                   ? Clip::OverlayClip
                                                                                : Clip::AudioClip;
        Clip const* clip = newClip(type, type == Clip::OverlayClip);
        long long const source = pick(1, 9000);
        edited.clips[clip] = timing(
            track, pick(-500, 20000), pick(1, 9000), source, pick(-100, source), int(pick(0, 3)), pick(0, 1500));
        if (type == Clip::VideoClip && pick(0, 1))
            addCompanion(edited, clip);
        placedTrack = track;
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
        placedTrack = t.track;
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
        placedTrack = t.track;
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
        if constexpr (std::is_same_v<Backend, RulesBackend>) {
            // Split in the proposed copy, the way a view could.
            this->pool.push_back(std::make_unique<Clip>(*clip));
            Clip const* second = this->pool.back().get();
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

    std::mt19937 m_random;
    bool m_commit = true;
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

template <class Backend> void runSequence(unsigned seed, int steps)
{
    RandomEditor<Backend> editor(seed);
    for (int i = 0; i < steps; ++i) {
        std::string const what = editor.step();
        Object const& stored = editor.current();
        std::string const broken = checkInvariants(stored);
        ASSERT_EQ(broken, "") << "seed " << seed << ", step " << i << ": " << what;
        // Independent audio is never moved by other clips; a track whose clip was just placed is levelled.
        ASSERT_EQ(checkLevels(stored, Music), "") << "seed " << seed << ", step " << i << ": " << what;
        if (editor.placedTrack != NoTrack && editor.placedTrack != MainVideo) {
            ASSERT_EQ(checkLevels(stored, editor.placedTrack), "")
                << "seed " << seed << ", step " << i << ": " << what;
        }
        if constexpr (std::is_same_v<Backend, ControllerBackend>) {
            ASSERT_EQ(checkOwnership(editor), "") << "seed " << seed << ", step " << i << ": " << what;
            editor.settle();
            ASSERT_EQ(checkMainRange(editor), "") << "seed " << seed << ", step " << i << ": " << what;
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

} // namespace
