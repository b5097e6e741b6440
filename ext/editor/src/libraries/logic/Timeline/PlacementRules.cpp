#include "Timeline/PlacementRules.h"

#include "Timeline/Changes.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/Util/AscendingSeek.h"
#include "Timeline/Util/Levels.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace Timeline {

namespace {

constexpr long long MIN = Clip::MIN_DURATION;
// Levels beyond this are left to the leveller, which numbers them from 0 again.
constexpr int kMaxCheckedLevel = 4096;

// Companion audio takes the whole timing of its master and stays on its own track; written in place, without a
// copy of the timing to assign from.
void mirror(ClipTiming& slave, ClipTiming const& master)
{
    slave = master;
    slave.track = TrackTypes::VideoAudio;
}

// Whether the slave already mirrors the master.
bool mirrors(ClipTiming const& slave, ClipTiming const& master)
{
    return slave.track == TrackTypes::VideoAudio && sameTimingOnAnyTrack(slave, master);
}

bool before(Clip const* a, Clip const* b)
{
    return std::less<Clip const*>()(a, b);
}

} // namespace

// A clip of one track in track order: its start when the order was taken, and its timing in the timeline.
struct PlacementRules::Placed
{
    long long timestamp;
    Clip const* clip;
    ClipTiming* timing;
};

// Slaves by master, in the order of the link map, so that aligning a whole track does not scan every link per clip.
// Each slave comes with where its timing and link are; those hold while nothing is taken out of the timeline, which
// `erasures` tells.
struct PlacementRules::SlaveIndex
{
    struct Entry
    {
        Clip const* master;
        Clip const* slave;
        std::map<Clip const*, ClipTiming>::iterator timing; // the clips' end when the slave is not there
        std::map<Clip const*, Link>::iterator link;
    };

    SlaveIndex(Object& timeline, unsigned erasures)
        : erasures(erasures)
    {
        entries.reserve(timeline.links.size());
        // Links and clips are both ordered by address: one walk finds every slave's timing.
        auto clip = timeline.clips.begin();
        for (auto link = timeline.links.begin(); link != timeline.links.end(); ++link) {
            while (clip != timeline.clips.end() && before(clip->first, link->first))
                ++clip;
            auto const timing
                = clip != timeline.clips.end() && clip->first == link->first ? clip : timeline.clips.end();
            entries.push_back(Entry {link->second.master, link->first, timing, link});
        }
        // By master, then by slave: the order of the link map among the slaves of one master.
        std::sort(entries.begin(), entries.end(), [](Entry const& a, Entry const& b) {
            return a.master != b.master ? before(a.master, b.master) : before(a.slave, b.slave);
        });
    }

    using Slaves = std::pair<std::vector<Entry>::const_iterator, std::vector<Entry>::const_iterator>;
    Slaves of(Clip const* master) const
    {
        auto const first = std::lower_bound(entries.begin(), entries.end(), master,
            [](Entry const& entry, Clip const* key) { return before(entry.master, key); });
        return from(first, master);
    }
    // The same for masters asked in ascending order: from `at`, where the last one's slaves began, a few steps
    // forward when they lie close, else one search. `at` is left where this master's slaves begin.
    Slaves of(Clip const* master, std::vector<Entry>::const_iterator& at) const
    {
        if (at != entries.begin() && !before(std::prev(at)->master, master))
            return of(master);
        for (int steps = 0; at != entries.end() && before(at->master, master); ++steps, ++at) {
            if (steps == 4) {
                at = std::lower_bound(at, entries.end(), master,
                    [](Entry const& entry, Clip const* key) { return before(entry.master, key); });
                break;
            }
        }
        return from(at, master);
    }

    std::vector<Entry> entries;
    unsigned erasures;

private:
    Slaves from(std::vector<Entry>::const_iterator first, Clip const* master) const
    {
        auto last = first;
        while (last != entries.end() && last->master == master)
            ++last;
        return {first, last};
    }
};

// Where a walk that aligns masters mostly in ascending order has come to in the slave index.
struct PlacementRules::SlaveCursor
{
    std::vector<SlaveIndex::Entry>::const_iterator at;
};

// Each track's clips in address order and by start, with where their timings are. Completing one timeline in place
// again and again, the rules keep it from one pass to the next and bring it up to date from what each proposal
// changed; the owner of the timeline says when the timeline changed any other way.
struct PlacementRules::TrackIndex
{
    struct Track
    {
        std::vector<std::pair<Clip const*, ClipTiming*>> byAddress;
        std::vector<Placed> byStart; // taken when first asked for
        bool ordered = false;
        bool stale = false; // starts written since `byStart` was put in order
        unsigned writes = 0; // timings written and clips put in or taken out, ever
    };

    explicit TrackIndex(Object& timeline)
        : timeline(&timeline)
    {
        for (auto& [clip, timing] : timeline.clips)
            tracks[timing.track].byAddress.emplace_back(clip, &timing);
        size = timeline.clips.size();
    }

    void insert(Clip const* clip, ClipTiming* timing)
    {
        Track& track = tracks[timing->track];
        auto const at = std::lower_bound(track.byAddress.begin(), track.byAddress.end(), clip,
            [](auto const& entry, Clip const* key) { return before(entry.first, key); });
        track.byAddress.emplace(at, clip, timing);
        ++track.writes;
        ++writes;
        if (track.ordered) {
            track.byStart.push_back(Placed {timing->timestamp, clip, timing});
            track.stale = true;
        }
        ++size;
    }
    // False when the clip is not where the index has it.
    bool erase(Clip const* clip, TrackTypes::TrackType on)
    {
        auto const found = tracks.find(on);
        if (found == tracks.end())
            return false;
        Track& track = found->second;
        auto const at = std::lower_bound(track.byAddress.begin(), track.byAddress.end(), clip,
            [](auto const& entry, Clip const* key) { return before(entry.first, key); });
        if (at == track.byAddress.end() || at->first != clip)
            return false;
        track.byAddress.erase(at);
        ++track.writes;
        ++writes;
        if (track.ordered) {
            track.byStart.erase(std::find_if(track.byStart.begin(), track.byStart.end(),
                [clip](Placed const& placed) { return placed.clip == clip; }));
        }
        --size;
        return true;
    }
    void touched(TrackTypes::TrackType on)
    {
        auto const found = tracks.find(on);
        if (found != tracks.end()) {
            found->second.stale = true;
            ++found->second.writes;
            ++writes;
        }
    }

    // Takes in a proposal put into the timeline since the last pass; false when the index no longer matches it.
    // `nows`, for each clip of the proposal in its order, its timing in the timeline (null: none): given when it
    // holds one per clip, else taken here.
    bool follow(Object& live, Changes const& proposal, std::vector<ClipTiming*>& nows)
    {
        // The proposal, the timeline and each track's clips are all in address order: each is walked forward once.
        auto at = live.clips.begin();
        std::vector<Cursor> cursors;
        bool const given = nows.size() == proposal.clips.size();
        if (!given) {
            nows.clear();
            nows.reserve(proposal.clips.size());
        }
        std::size_t index = 0;
        // Whether every clip of the proposal kept its entry: then each slave still has its timing where it had it.
        bool retimedOnly = true;
        for (auto const& [clip, change] : proposal.clips) {
            ClipTiming* now = nullptr;
            if (given) {
                now = nows[index++];
            } else {
                auto const found = Util::seek(live.clips, at, clip);
                now = found != live.clips.end() ? &found->second : nullptr;
                nows.push_back(now);
            }
            // A ripple retimes thousands of clips on their own tracks: each keeps its entry, and the track's order
            // is put right when next asked for.
            if (change.before && now && change.before->track == now->track) {
                if (Cursor* const cursor = cursorOn(cursors, now->track); cursor && cursor->holds(clip, now)) {
                    cursor->track->stale = true;
                    ++cursor->track->writes;
                    ++writes;
                    continue;
                }
            }
            retimedOnly = false;
            // The walks start again on lists that change.
            cursors.clear();
            if (change.before && !erase(clip, change.before->track))
                return false;
            if (now)
                insert(clip, now);
        }
        if (size != live.clips.size())
            return false;
        followSlaves(live, proposal, retimedOnly);
        return true;
    }

    Object const* timeline;
    std::map<TrackTypes::TrackType, Track> tracks;
    std::size_t size = 0;
    // The writes of every track together, as each rule that reads the whole timeline asks for them.
    unsigned writes = 0;
    // The slave index as the last pass left it, when it still held then.
    std::optional<SlaveIndex> slaves;

private:
    // Where a walk in address order over one track's clips has come to.
    struct Cursor
    {
        TrackTypes::TrackType on;
        Track* track;
        std::size_t at;

        // Whether the track lists the clip with that very timing; asked in address order.
        bool holds(Clip const* clip, ClipTiming const* timing)
        {
            auto const& listed = track->byAddress;
            auto const lower = [](auto const& entry, Clip const* key) { return before(entry.first, key); };
            for (int steps = 0; at < listed.size() && before(listed[at].first, clip); ++steps, ++at) {
                if (steps == 4) {
                    at = std::size_t(std::lower_bound(listed.begin() + std::ptrdiff_t(at), listed.end(), clip, lower)
                        - listed.begin());
                    break;
                }
            }
            return at < listed.size() && listed[at].first == clip && listed[at].second == timing;
        }
    };
    Cursor* cursorOn(std::vector<Cursor>& cursors, TrackTypes::TrackType on)
    {
        for (Cursor& cursor : cursors) {
            if (cursor.on == on)
                return &cursor;
        }
        auto const found = tracks.find(on);
        if (found == tracks.end())
            return nullptr;
        cursors.push_back(Cursor {on, &found->second, 0});
        return &cursors.back();
    }

    // A proposal that sets or takes out links or takes out clips changes the index; new timings of clips that stay
    // leave it as it is, as long as they stayed where they were.
    // `retimed`: every clip of the proposal is where the index has it, so only a link can have moved.
    void followSlaves(Object& live, Changes const& proposal, bool retimed)
    {
        if (!slaves)
            return;
        if (!proposal.links.empty()) {
            slaves.reset();
            return;
        }
        if (retimed) {
            slaves->erasures = 0;
            return;
        }
        auto clipAt = live.clips.begin();
        auto linkAt = live.links.begin();
        for (auto const& [clip, change] : proposal.clips) {
            auto const now = Util::seek(live.clips, clipAt, clip);
            if (change.before && now == live.clips.end()) {
                slaves.reset();
                return;
            }
            auto const link = Util::seek(live.links, linkAt, clip);
            if (link == live.links.end())
                continue;
            auto const range = slaves->of(link->second.master);
            auto const entry = std::find_if(
                range.first, range.second, [clip = clip](SlaveIndex::Entry const& each) { return each.slave == clip; });
            if (entry == range.second || entry->timing != now || entry->link != link) {
                slaves.reset();
                return;
            }
        }
        slaves->erasures = 0;
    }
};

// The edit being completed: the state the rules change and where they read what was there before. Completing in
// place, every first change of a clip, a link or a track flag leaves its previous value in the change set.
class PlacementRules::Pass
{
public:
    // `kept`, when given, is the index of this timeline kept from the last pass, brought up to date.
    Pass(Object& timeline, Object const* current, Changes* journal, TrackIndex* index = nullptr, bool kept = false)
        : timeline(timeline)
        , m_current(current)
        , m_journal(journal)
        , m_index(index)
        , m_kept(kept)
    {
        if (journal)
            m_journalAt = journal->clips.begin();
    }

    // Completing in place, each clip the proposal took out, told in ascending order before the rules run: the walk
    // over the change that finds the changed clips finds these too. The rules' own erasures are counted as they go.
    void proposalTookOut(Clip const* clip)
    {
        m_gone.push_back(clip);
        m_proposalGone = m_gone.size();
    }

    // Whether the index came from the last pass, which left no link of a missing clip.
    bool keptIndex() const { return m_kept; }
    // Completing in place: the slaves whose links the proposal set or whose clips it took out, when their clips are
    // not in the timeline and their links are; ascending.
    std::vector<Clip const*> proposedLinksOfMissingClips() const
    {
        std::set<Clip const*> found;
        auto const dangling
            = [this](Clip const* slave) { return !timeline.clips.count(slave) && timeline.links.count(slave); };
        for (auto const& entry : m_journal->links) {
            if (dangling(entry.first))
                found.insert(entry.first);
        }
        // The clips the proposal took out were found when the pass began.
        for (std::size_t i = 0; i < m_proposalGone; ++i) {
            if (!timeline.clips.count(m_gone[i]) && timeline.links.count(m_gone[i]))
                found.insert(m_gone[i]);
        }
        return {found.begin(), found.end()};
    }

    bool inPlace() const { return m_journal != nullptr; }

    // Companion audio that the proposal left on its track but took the link from, with the link it had: such a
    // clip has no master of its own to follow, so it gets back the one it had. Ascending.
    std::vector<std::pair<Clip const*, Link>> droppedCompanionLinks() const
    {
        std::vector<std::pair<Clip const*, Link>> dropped;
        auto const droppedFrom = [this, &dropped](Clip const* slave, Link const& was) {
            if (timeline.links.count(slave))
                return;
            auto const found = timeline.clips.find(slave);
            if (found != timeline.clips.end() && found->second.track == TrackTypes::VideoAudio)
                dropped.emplace_back(slave, was);
        };
        if (m_journal) {
            for (auto const& [slave, change] : m_journal->links) {
                if (change.before)
                    droppedFrom(slave, *change.before);
            }
        } else if (m_current) {
            for (auto const& [slave, link] : m_current->links)
                droppedFrom(slave, link);
        }
        return dropped;
    }

    // The clip's timing and the slave's link before the edit; the stored state is `current`.
    ClipTiming const* timingBefore(Clip const* clip) const
    {
        if (m_journal)
            return journaled(clip);
        auto const found = m_current->clips.find(clip);
        return found == m_current->clips.end() ? nullptr : &found->second;
    }
    Link const* linkBefore(Clip const* slave) const
    {
        if (m_journal) {
            auto const change = m_journal->links.find(slave);
            if (change != m_journal->links.end())
                return change->second.before ? &*change->second.before : nullptr;
        }
        Object const& state = m_journal ? timeline : *m_current;
        auto const found = state.links.find(slave);
        return found == state.links.end() ? nullptr : &found->second;
    }

    // The clip's track where it was: read from the clip's own timeline, unless the edit is completed in place.
    TrackTypes::TrackType storedTrack(Clip const* clip) const
    {
        if (m_journal) {
            ClipTiming const* const was = journaled(clip);
            return was ? was->track : TrackTypes::NoTrack;
        }
        return trackInItsTimeline(clip);
    }

    static TrackTypes::TrackType trackInItsTimeline(Clip const* clip)
    {
        if (!clip->timeline)
            return TrackTypes::NoTrack;
        auto const found = clip->timeline->clips.find(clip);
        return found != clip->timeline->clips.end() ? found->second.track : TrackTypes::NoTrack;
    }

    // The clips of the stored state that the edited one no longer holds, by stored track; equal tracks in address
    // order.
    std::vector<Clip const*> removedClips() const
    {
        std::vector<std::pair<TrackTypes::TrackType, Clip const*>> removed;
        if (m_journal) {
            std::set<Clip const*> const gone(m_gone.begin(), m_gone.end());
            for (Clip const* clip : gone) {
                auto const change = m_journal->clips.find(clip);
                if (change != m_journal->clips.end() && change->second.before && !timeline.clips.count(clip))
                    removed.emplace_back(change->second.before->track, clip);
            }
        } else {
            auto edited = timeline.clips.begin();
            for (auto const& [clip, timing] : m_current->clips) {
                while (edited != timeline.clips.end() && PlacementRules::Pass::less(edited->first, clip))
                    ++edited;
                if (edited == timeline.clips.end() || edited->first != clip)
                    removed.emplace_back(timing.track, clip);
            }
        }
        std::stable_sort(
            removed.begin(), removed.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
        std::vector<Clip const*> result;
        result.reserve(removed.size());
        for (auto const& entry : removed)
            result.push_back(entry.second);
        return result;
    }

    // Write access; call before the value changes.
    ClipTiming& touch(Clip const* clip, ClipTiming& timing)
    {
        written(clip, timing.track);
        return recorded(clip, timing);
    }
    ClipTiming& touch(Clip const* clip) { return touch(clip, timeline.clips.at(clip)); }
    // The same for a master that is aligned right after the write: it never counts among the unaligned ones.
    ClipTiming& touchAligned(Clip const* clip, ClipTiming& timing)
    {
        return timing.track == TrackTypes::VideoAudio ? touch(clip, timing) : recorded(clip, timing);
    }
    void eraseClip(Clip const* clip)
    {
        auto const found = timeline.clips.find(clip);
        if (found == timeline.clips.end())
            return;
        touch(clip, found->second);
        if (TrackIndex* const built = index(false))
            built->erase(clip, found->second.track);
        timeline.clips.erase(found);
        if (m_journal)
            m_gone.push_back(clip);
        ++erasures;
    }
    // A link to write; `master` is the master it will name, which tells whether the slave index still holds.
    Link& link(Clip const* slave, Clip const* master)
    {
        auto const found = timeline.links.find(slave);
        // The index holds where each link is, so a new offset alone leaves it as it is.
        if (found == timeline.links.end() || found->second.master != master)
            ++m_linkWrites;
        ++m_linkTouches;
        linkWritten(slave);
        if (found != timeline.links.end()) {
            if (m_journal)
                m_journal->links.try_emplace(slave, Changes::LinkChange {found->second, std::nullopt});
            return found->second;
        }
        if (m_journal)
            m_journal->links.try_emplace(slave, Changes::LinkChange {});
        return timeline.links[slave];
    }
    std::map<Clip const*, Link>::iterator eraseLink(std::map<Clip const*, Link>::iterator found)
    {
        linkWritten(found->first);
        ++m_linkTouches;
        if (m_journal)
            m_journal->links.try_emplace(found->first, Changes::LinkChange {found->second, std::nullopt});
        ++erasures;
        return timeline.links.erase(found);
    }
    void eraseLink(Clip const* slave)
    {
        auto const found = timeline.links.find(slave);
        if (found != timeline.links.end())
            eraseLink(found);
    }
    void eraseTrackFlag(std::set<TrackTypes::TrackType>& flags, TrackTypes::TrackType track)
    {
        if (!flags.count(track))
            return;
        if (m_journal) {
            auto& was = &flags == &timeline.hiddenTracks ? m_journal->hiddenTracksBefore : m_journal->mutedTracksBefore;
            if (!was)
                was = flags;
        }
        flags.erase(track);
    }

    // The change set as it stands after the rules: after-states filled, entries back at their value dropped.
    // `removed`, when given, gets the clips it takes out, ascending.
    void finish(std::vector<Clip const*>* removed)
    {
        // The journal and the timeline are both in address order: the timeline is walked forward with it.
        m_journalAt = m_journal->clips.end();
        auto const settle = [](auto& journal, auto const& live, auto const& same, auto const& gone) {
            auto at = live.begin();
            for (auto it = journal.begin(); it != journal.end();) {
                auto const now = Util::seek(live, at, it->first);
                if (now != live.end())
                    it->second.after = now->second;
                else
                    it->second.after.reset();
                auto const& [was, is] = std::tie(it->second.before, it->second.after);
                if (was && !is)
                    gone(it->first);
                it = (was && is ? same(*was, *is) : !was && !is) ? journal.erase(it) : std::next(it);
            }
        };
        settle(m_journal->clips, timeline.clips, &sameTiming, [removed](Clip const* clip) {
            if (removed)
                removed->push_back(clip);
        });
        settle(m_journal->links, timeline.links, &sameLink, [](Clip const*) {});
        if (m_journal->hiddenTracksBefore && *m_journal->hiddenTracksBefore == timeline.hiddenTracks)
            m_journal->hiddenTracksBefore.reset();
        if (m_journal->mutedTracksBefore && *m_journal->mutedTracksBefore == timeline.mutedTracks)
            m_journal->mutedTracksBefore.reset();
    }

    static bool less(Clip const* a, Clip const* b) { return before(a, b); }
    // Taken again only when a link came, went or took another master, or a clip went, since the last one.
    SlaveIndex const& slaveIndex()
    {
        std::optional<SlaveIndex>& slaves = m_index && m_kept ? m_index->slaves : m_slaves;
        if (!slaves || m_slavesErasures != erasures || m_slavesLinkWrites != m_linkWrites) {
            slaves.emplace(timeline, erasures);
            m_slavesErasures = erasures;
            m_slavesLinkWrites = m_linkWrites;
        }
        return *slaves;
    }
    // At the end of a pass that keeps its index: the slave index goes with it only when it still holds.
    void keepSlaveIndex()
    {
        if (!m_index)
            return;
        if (!m_kept)
            m_index->slaves = std::move(m_slaves);
        if (m_slavesErasures != erasures || m_slavesLinkWrites != m_linkWrites)
            m_index->slaves.reset();
    }

    // The clips of a track in address order with their timings. The rules never add a clip or move one to
    // another track; what they take out leaves the index as it goes.
    std::vector<std::pair<Clip const*, ClipTiming*>> const& onTrack(TrackTypes::TrackType track)
    {
        static std::vector<std::pair<Clip const*, ClipTiming*>> const none;
        TrackIndex& tracks = *index(true);
        auto const found = tracks.tracks.find(track);
        return found == tracks.tracks.end() ? none : found->second.byAddress;
    }

    // Whether a rule that depends on this track alone has left it, in this pass, as that rule leaves it, and nothing
    // on it was written, put in or taken out since: the rule would change nothing again.
    bool settled(TrackTypes::TrackType track, std::map<TrackTypes::TrackType, unsigned> const& when)
    {
        auto const at = when.find(track);
        return at != when.end() && at->second == writesOn(track);
    }
    void markSettled(TrackTypes::TrackType track, std::map<TrackTypes::TrackType, unsigned>& when)
    {
        when[track] = writesOn(track);
    }
    // Tracks whose levels, and tracks whose starts, the rules last settled in this pass, with the writes then.
    std::map<TrackTypes::TrackType, unsigned> leveled;
    std::map<TrackTypes::TrackType, unsigned> clamped;

    // Every write of the pass to any clip, link or track: a rule that reads the whole timeline, ran at this count
    // and wrote nothing, would write nothing again while the count stays.
    unsigned writesAnywhere() { return erasures + m_linkTouches + index(true)->writes; }
    // Tracks a layout left as it found them, and the last alignment of the overlays' slaves that left them, with
    // the count then.
    std::map<TrackTypes::TrackType, unsigned> laidOut;
    std::optional<unsigned> overlaysAligned;

    // The clips of a track by timestamp; equal timestamps keep the order of `clips`. Kept from one call to the
    // next: after writes to the track only the clips that moved are put back in place.
    std::vector<Placed> order(TrackTypes::TrackType track) { return ordered(track); }
    // The same without a copy: it holds until the next call for the track or until a clip of the track is put in or
    // taken out, so only a caller that does neither while it reads may keep it.
    std::vector<Placed> const& ordered(TrackTypes::TrackType track)
    {
        static std::vector<Placed> const none;
        Clip const* const leading = track == TrackTypes::MainVideo ? m_leading : nullptr;
        auto const earlier = [leading](Placed const& a, Placed const& b) {
            if (a.timestamp != b.timestamp)
                return a.timestamp < b.timestamp;
            if ((a.clip == leading) != (b.clip == leading))
                return a.clip == leading;
            return before(a.clip, b.clip);
        };
        TrackIndex& tracks = *index(true);
        auto const found = tracks.tracks.find(track);
        if (found == tracks.tracks.end())
            return none;
        TrackIndex::Track& kept = found->second;
        if (!kept.ordered) {
            kept.byStart.clear();
            kept.byStart.reserve(kept.byAddress.size());
            for (auto const& [clip, timing] : kept.byAddress)
                kept.byStart.push_back(Placed {timing->timestamp, clip, timing});
            std::sort(kept.byStart.begin(), kept.byStart.end(), earlier);
            kept.ordered = true;
        } else if (kept.stale) {
            for (Placed& placed : kept.byStart)
                placed.timestamp = placed.timing->timestamp;
            // Mostly in order already: an insertion sort moves only what changed place.
            for (auto it = kept.byStart.begin(); it != kept.byStart.end(); ++it) {
                if (it == kept.byStart.begin() || !earlier(*it, *std::prev(it)))
                    continue;
                auto const at = std::upper_bound(kept.byStart.begin(), it, *it, earlier);
                std::rotate(at, it, std::next(it));
            }
        }
        kept.stale = false;
        return kept.byStart;
    }

    // The main-track clip being inserted: it sorts before every other clip that starts where it does, as if those
    // had been moved on by a millisecond before the packing, which puts every start back in place.
    void lead(Clip const* clip)
    {
        m_leading = clip;
        if (TrackIndex* const built = index(false))
            built->touched(TrackTypes::MainVideo);
    }

    // The main track as the last packing of this pass left it. A later packing of the same pass starts where the
    // track differs from it: before that every clip keeps its place, and its slaves stayed aligned.
    struct PackedClip
    {
        Clip const* clip;
        long long timestamp;
        long long duration;
        long long transitionHalf;
        int trackLevel;
    };
    std::vector<PackedClip> packed;
    bool packedValid = false;
    // The main track's writes when a packing last left every clip of it in its packed place, each longer than
    // nothing: no two start together then, so until the track is written again a clip leading changes no order and
    // packing again changes nothing.
    std::optional<unsigned> packedWhole;
    void notePacked()
    {
        packedWhole.reset();
        if (!packedValid || packed.size() != onTrack(TrackTypes::MainVideo).size())
            return;
        for (PackedClip const& each : packed) {
            if (each.duration <= 0)
                return;
        }
        packedWhole = writesOn(TrackTypes::MainVideo);
    }
    bool packedSince()
    {
        return packedWhole && *packedWhole == writesOn(TrackTypes::MainVideo) && unalignedMain.empty();
    }
    // Masters before where a packing starts that still have their slaves aligned: told from outside the rules.
    std::set<Clip const*> unalignedMain;

    // Companion audio: whether the track was laid out in this pass, and what changed since that could change its
    // layout. Its clips follow only their masters and the main track's end; with every master that was written
    // aligned since, and nothing taken out, only the companions written or linked since need another look.
    bool companionsLaidOut = false;
    unsigned companionErasures = 0;
    std::vector<Clip const*> writtenCompanions;
    std::set<Clip const*> unalignedMasters;
    void aligned(Clip const* master) { unalignedMasters.erase(master); }

    // Clips and links put into the timeline between the operations of one open pass.
    void added(Clip const* clip)
    {
        auto const found = timeline.clips.find(clip);
        if (found == timeline.clips.end())
            return;
        if (TrackIndex* const built = index(false))
            built->insert(clip, &found->second);
        // A new clip is nobody's master yet; links to it are told as they come.
        if (found->second.track == TrackTypes::VideoAudio)
            writtenCompanions.push_back(clip);
    }
    void linked(Clip const* slave, Clip const* master)
    {
        ++m_linkWrites;
        ++m_linkTouches;
        linkWritten(slave);
        unalignedMain.insert(master);
    }

    // Tracks with levels whose clips the rules moved without placing them (slaves following their master, starts
    // held before the main track's end), and the clip last placed on each track in this pass.
    std::set<TrackTypes::TrackType> shiftedTracks;
    std::map<TrackTypes::TrackType, Clip const*> placedOn;
    void shifted(TrackTypes::TrackType track)
    {
        if (track == TrackTypes::OverlayVideo || track == TrackTypes::LinkedAudio || track == TrackTypes::Titles)
            shiftedTracks.insert(track);
    }

    Object& timeline;
    // How many clips and links the pass took out, so that indexes can tell whether they still hold.
    unsigned erasures = 0;

private:
    void written(Clip const* clip, TrackTypes::TrackType track)
    {
        if (track == TrackTypes::VideoAudio)
            writtenCompanions.push_back(clip);
        else
            unalignedMasters.insert(clip);
    }
    // The write told to the index and, completing in place, the value before it kept.
    ClipTiming& recorded(Clip const* clip, ClipTiming& timing)
    {
        if (TrackIndex* const built = index(false))
            built->touched(timing.track);
        if (m_journal) {
            // Searched from the entry of the last write: a packing writes the main track by start, which mostly
            // runs with the addresses, and nothing is taken out of the change set before the pass finishes.
            auto& clips = m_journal->clips;
            auto known = m_journalAt;
            if (known == clips.end() || before(clip, known->first))
                known = clips.lower_bound(clip);
            else
                Util::seek(clips, known, clip);
            if (known == clips.end() || known->first != clip)
                known = clips.emplace_hint(known, clip, Changes::ClipChange {timing, std::nullopt});
            m_journalAt = known;
        }
        return timing;
    }
    unsigned writesOn(TrackTypes::TrackType track)
    {
        TrackIndex& tracks = *index(true);
        auto const found = tracks.tracks.find(track);
        return found == tracks.tracks.end() ? 0 : found->second.writes;
    }
    void linkWritten(Clip const* slave)
    {
        auto const found = timeline.clips.find(slave);
        if (found != timeline.clips.end() && found->second.track == TrackTypes::VideoAudio)
            writtenCompanions.push_back(slave);
    }

    // Completing in place: the value before the edit, from the change set or, untouched, the timeline itself.
    ClipTiming const* journaled(Clip const* clip) const
    {
        auto const change = m_journal->clips.find(clip);
        if (change != m_journal->clips.end())
            return change->second.before ? &*change->second.before : nullptr;
        auto const found = timeline.clips.find(clip);
        return found == timeline.clips.end() ? nullptr : &found->second;
    }

    // The pass's own index is taken when first needed; null when not asked to build one and none is there.
    TrackIndex* index(bool build)
    {
        if (m_index)
            return m_index;
        if (!m_own && build)
            m_own.emplace(timeline);
        return m_own ? &*m_own : nullptr;
    }

    Object const* m_current;
    Changes* m_journal;
    // Where the last write was found in the change set.
    decltype(Changes::clips)::iterator m_journalAt {};
    TrackIndex* m_index;
    bool m_kept;
    std::vector<Clip const*> m_gone;
    std::size_t m_proposalGone = 0; // the first of m_gone, which the proposal took out
    std::optional<TrackIndex> m_own;
    std::optional<SlaveIndex> m_slaves;
    Clip const* m_leading = nullptr;
    unsigned m_slavesErasures = 0;
    unsigned m_linkWrites = 0;
    unsigned m_slavesLinkWrites = 0;
    unsigned m_linkTouches = 0;
};

// The pass an operation works in: the one under way when it is for the same timeline, else a pass of its own that
// reads the stored state from the clips' timeline.
class PlacementRules::Scope
{
public:
    Scope(PlacementRules& rules, Pass& pass)
        : m_rules(rules)
        , m_previous(rules.m_pass)
    {
        rules.m_pass = &pass;
    }
    Scope(PlacementRules& rules, Object* timeline)
        : m_rules(rules)
        , m_previous(rules.m_pass)
    {
        if (!rules.m_pass || &rules.m_pass->timeline != timeline) {
            rules.forgetIndex(timeline);
            m_own.emplace(*timeline, nullptr, nullptr);
            rules.m_pass = &*m_own;
        }
    }
    ~Scope() { m_rules.m_pass = m_previous; }
    Scope(Scope const&) = delete;
    Scope& operator=(Scope const&) = delete;

private:
    PlacementRules& m_rules;
    Pass* m_previous;
    std::optional<Pass> m_own;
};

namespace {

// Where the clips that start last end; earlier clips do not count, however long.
template <class Placed> long long trackDuration(std::vector<Placed> const& order)
{
    if (order.empty())
        return 0;
    long long const last = order.back().timestamp;
    long long longest = 0;
    for (auto it = order.rbegin(); it != order.rend() && it->timestamp == last; ++it)
        longest = std::max(longest, it->timing->duration);
    return last + longest;
}

// Whether levels of clips by start, equal starts in address order, are numbered from 0 without a gap and no clip starts
// before the one before it on its level ends.
template <class Placed> bool levelsStand(std::vector<Placed> const& order)
{
    std::vector<long long> ends;
    for (Placed const& placed : order) {
        int const level = placed.timing->trackLevel;
        if (level < 0 || level > kMaxCheckedLevel)
            return false;
        if (std::size_t(level) >= ends.size())
            ends.resize(std::size_t(level) + 1, std::numeric_limits<long long>::min());
        if (placed.timing->timestamp < ends[std::size_t(level)])
            return false;
        ends[std::size_t(level)] = placed.timing->timestamp + placed.timing->duration;
    }
    return std::find(ends.begin(), ends.end(), std::numeric_limits<long long>::min()) == ends.end();
}

// Tracks ascending, the items of each track in the order they came. A ripple's thousands lie on a few tracks: one
// walk per track instead of a sort.
template <class Item, class TrackOf> void groupByTrack(std::vector<Item>& items, TrackOf const& trackOf)
{
    std::vector<TrackTypes::TrackType> tracks;
    for (Item const& item : items) {
        TrackTypes::TrackType const track = trackOf(item);
        if (std::find(tracks.begin(), tracks.end(), track) == tracks.end())
            tracks.push_back(track);
    }
    if (tracks.size() < 2)
        return;
    std::sort(tracks.begin(), tracks.end());
    std::vector<Item> grouped;
    grouped.reserve(items.size());
    for (TrackTypes::TrackType const track : tracks) {
        for (Item const& item : items) {
            if (trackOf(item) == track)
                grouped.push_back(item);
        }
    }
    items.swap(grouped);
}

std::vector<Clip const*> byTrack(std::vector<Clip const*> clips, Object const& timeline)
{
    // Each clip's track is looked up once.
    std::vector<std::pair<TrackTypes::TrackType, Clip const*>> keyed;
    keyed.reserve(clips.size());
    for (Clip const* clip : clips)
        keyed.emplace_back(timeline.clips.at(clip).track, clip);
    groupByTrack(keyed, [](auto const& entry) { return entry.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i)
        clips[i] = keyed[i].second;
    return clips;
}

} // namespace

PlacementRules::PlacementRules() = default;
PlacementRules::~PlacementRules() = default;

PlacementRules::Session::Session(PlacementRules& rules, Object* timeline)
    : m_rules(rules)
    , m_previous(rules.m_pass)
{
    rules.forgetIndex(timeline);
    m_pass = std::make_unique<Pass>(*timeline, nullptr, nullptr);
    rules.m_pass = m_pass.get();
}

PlacementRules::Session::~Session()
{
    m_rules.m_pass = m_previous;
}

void PlacementRules::Session::added(Clip const* clip)
{
    m_pass->added(clip);
}

void PlacementRules::Session::linked(Clip const* slave, Clip const* master)
{
    m_pass->linked(slave, master);
}

void PlacementRules::forgetIndex(Object const* timeline)
{
    if (m_kept && m_kept->timeline == timeline)
        m_kept.reset();
}

void PlacementRules::updateEffects(Clip const*, ClipTiming const&)
{ }

TrackTypes::TrackType PlacementRules::storedTrack(Clip const* clip) const
{
    return m_pass ? m_pass->storedTrack(clip) : Pass::trackInItsTimeline(clip);
}

bool PlacementRules::sameTiming(ClipTiming const& a, ClipTiming const& b)
{
    return Timeline::sameTiming(a, b);
}

// --- completing an edit ---

void PlacementRules::processClipsChanges(Object const* current, Object* edited)
{
    forgetIndex(current);
    forgetIndex(edited);
    Pass pass(*edited, current, nullptr);
    Scope const scope(*this, pass);
    std::vector<Changed> changed;
    std::vector<Clip const*> inserted;
    auto stored = current->clips.begin();
    for (auto& [clip, timing] : edited->clips) {
        while (stored != current->clips.end() && before(stored->first, clip))
            ++stored;
        if (stored == current->clips.end() || stored->first != clip)
            inserted.push_back(clip);
        else if (!sameTiming(stored->second, timing))
            changed.push_back(Changed {clip, &timing, &stored->second});
    }
    run(std::move(changed), std::move(inserted));
}

void PlacementRules::completeInPlace(
    Object* timeline, Changes& changes, std::vector<Clip const*>* removed, std::vector<ClipTiming*>* placed)
{
    // The timings of the proposal's clips, as the proposal left them or found by the walk that follows it.
    std::vector<ClipTiming*> nows;
    if (placed && placed->size() == changes.clips.size())
        nows.swap(*placed);
    if (!m_kept || m_kept->timeline != timeline || !m_kept->follow(*timeline, changes, nows))
        m_kept.reset();
    bool const kept = m_kept != nullptr;
    if (!kept)
        m_kept = std::make_unique<TrackIndex>(*timeline);
    Pass pass(*timeline, nullptr, &changes, m_kept.get(), kept);
    Scope const scope(*this, pass);
    try {
        complete(pass, timeline, changes, kept ? &nows : nullptr, removed);
    } catch (...) {
        // The caller puts the timeline back as it was.
        m_kept.reset();
        throw;
    }
}

void PlacementRules::complete(Pass& pass, Object* timeline, Changes& changes, std::vector<ClipTiming*> const* followed,
    std::vector<Clip const*>* removed)
{
    std::vector<Changed> changed;
    changed.reserve(changes.clips.size());
    std::vector<Clip const*> inserted;
    auto at = timeline->clips.begin();
    std::size_t index = 0;
    for (auto const& [clip, change] : changes.clips) {
        ClipTiming* now = nullptr;
        if (followed) {
            now = (*followed)[index++];
        } else if (auto const found = Util::seek(timeline->clips, at, clip); found != timeline->clips.end()) {
            now = &found->second;
        }
        if (!now) {
            if (change.before)
                pass.proposalTookOut(clip);
            continue;
        }
        if (!change.before)
            inserted.push_back(clip);
        else if (!sameTiming(*change.before, *now))
            changed.push_back(Changed {clip, now, &*change.before});
    }
    run(std::move(changed), std::move(inserted));
    pass.finish(removed);
    pass.keepSlaveIndex();
}

void PlacementRules::run(std::vector<Changed> changed, std::vector<Clip const*> insertedClips)
{
    Object& timeline = m_pass->timeline;
    // Links of clips the edit no longer holds go first. After a pass there are none, so when the index is kept
    // from it only what the proposal changed can have one; else one walk over both maps.
    if (m_pass->keptIndex()) {
        for (Clip const* slave : m_pass->proposedLinksOfMissingClips())
            m_pass->eraseLink(slave);
    } else {
        auto clip = timeline.clips.begin();
        for (auto it = timeline.links.begin(); it != timeline.links.end();) {
            while (clip != timeline.clips.end() && before(clip->first, it->first))
                ++clip;
            if (clip == timeline.clips.end() || clip->first != it->first)
                it = m_pass->eraseLink(it);
            else
                ++it;
        }
    }

    for (auto const& [slave, was] : m_pass->droppedCompanionLinks())
        m_pass->link(slave, was.master) = was;

    // Nothing has taken out a clip yet: each changed clip's track is read where its timing is.
    groupByTrack(changed, [](Changed const& each) { return each.timing->track; });
    insertedClips = byTrack(std::move(insertedClips), timeline);

    // Only a new length of the whole source scales the links to a clip.
    for (Changed const& each : changed) {
        if (each.before->sourceDuration != 0 && each.timing->sourceDuration != each.before->sourceDuration)
            scaleLinks(each.clip);
    }
    // Clips that stay on the main track are packed once together: one by one, each would repack the track.
    // Tracks before the edit beside the clips, as a ripple changes thousands.
    std::vector<TrackTypes::TrackType> oldTracks(changed.size());
    std::vector<char> stays(changed.size());
    for (std::size_t i = 0; i < changed.size(); ++i) {
        oldTracks[i] = m_pass->inPlace() ? changed[i].before->track : storedTrack(changed[i].clip);
        stays[i] = changed[i].timing->track == TrackTypes::MainVideo && oldTracks[i] == TrackTypes::MainVideo;
    }
    auto const stayMain = [&stays](std::size_t i) { return stays[i] != 0; };
    // The timings found stay where they are until a rule takes out a clip; after that each is looked up again.
    unsigned const found = m_pass->erasures;
    auto const timingOf = [this, &timeline, found](Changed const& each) -> ClipTiming* {
        if (m_pass->erasures == found)
            return each.timing;
        auto const now = timeline.clips.find(each.clip);
        return now == timeline.clips.end() ? nullptr : &now->second;
    };
    bool mainPlaced = false;
    for (std::size_t i = 0; i < changed.size(); ++i) {
        if (!stayMain(i)) {
            if (ClipTiming* const timing = timingOf(changed[i]))
                moved(changed[i].clip, *timing, oldTracks[i]);
            continue;
        }
        if (mainPlaced)
            continue;
        mainPlaced = true;
        std::vector<Changed> onMain;
        onMain.reserve(changed.size());
        for (std::size_t j = 0; j < changed.size(); ++j) {
            if (!stayMain(j))
                continue;
            if (ClipTiming* const timing = timingOf(changed[j]))
                onMain.push_back(Changed {changed[j].clip, timing, changed[j].before});
        }
        placeMainTrackClips(onMain, m_pass->erasures);
    }
    for (Clip const* each : insertedClips) {
        // An earlier rule may have taken it out with its master.
        if (timeline.clips.count(each))
            inserted(each);
    }

    // Main-track clips go first and the track is packed once after all of them.
    bool mainRemoved = false;
    for (Clip const* each : m_pass->removedClips()) {
        if (storedTrack(each) != TrackTypes::MainVideo) {
            if (mainRemoved) {
                layout(TrackTypes::MainVideo);
                mainRemoved = false;
            }
            removed(each);
            continue;
        }
        eraseHeap(each);
        mainRemoved = true;
    }
    if (mainRemoved)
        layout(TrackTypes::MainVideo);

    settleShiftedLevels();
    clearEmptiedTrackFlags();
}

void PlacementRules::clearEmptiedTrackFlags()
{
    Object& timeline = m_pass->timeline;
    if (timeline.hiddenTracks.empty() && timeline.mutedTracks.empty())
        return;
    std::set<TrackTypes::TrackType> flagged(timeline.hiddenTracks);
    flagged.insert(timeline.mutedTracks.begin(), timeline.mutedTracks.end());
    std::set<TrackTypes::TrackType> held;
    for (auto const& entry : timeline.clips) {
        if (flagged.count(entry.second.track))
            held.insert(entry.second.track);
    }
    for (TrackTypes::TrackType track : flagged) {
        if (held.count(track))
            continue;
        m_pass->eraseTrackFlag(timeline.hiddenTracks, track);
        m_pass->eraseTrackFlag(timeline.mutedTracks, track);
    }
}

// --- the operations, also called on their own ---

void PlacementRules::updateTiming(Object* timeline, Clip const* clip)
{
    Scope const scope(*this, timeline);
    timingLimits(clip);
}

void PlacementRules::updateDuration(Object* edited, Object const* current, Clip const* clip)
{
    forgetIndex(edited);
    Pass pass(*edited, current, nullptr);
    Scope const scope(*this, pass);
    scaleLinks(clip);
}

void PlacementRules::handleClipMoved(Object* timeline, Clip const* clip)
{
    Scope const scope(*this, timeline);
    moved(clip);
    settleShiftedLevels();
}

void PlacementRules::handleClipInserted(Object* timeline, Clip const* clip)
{
    Scope const scope(*this, timeline);
    inserted(clip);
    settleShiftedLevels();
}

void PlacementRules::handleClipRemoved(Object* timeline, Clip const* clip)
{
    Scope const scope(*this, timeline);
    removed(clip);
    settleShiftedLevels();
}

void PlacementRules::updateLayout(Object* timeline, TrackTypes::TrackType track)
{
    Scope const scope(*this, timeline);
    layout(track);
}

void PlacementRules::updateMaster(Object* timeline, Clip const* clip)
{
    Scope const scope(*this, timeline);
    master(clip, m_pass->ordered(TrackTypes::MainVideo));
}

void PlacementRules::alignSlaves(Object* timeline, Clip const* masterClip)
{
    Scope const scope(*this, timeline);
    align(masterClip, m_pass->slaveIndex(), 0);
}

// --- the rules ---

void PlacementRules::timingLimits(Clip const* clip)
{
    timingLimits(clip, m_pass->timeline.clips.at(clip));
}

void PlacementRules::timingLimits(Clip const* clip, ClipTiming& timing)
{
    long long sourcePosition = timing.sourcePosition;
    long long duration = timing.duration;
    long long transitionHalf = timing.transitionHalf;
    if (!clip->unlimitedDuration) {
        sourcePosition = std::max(0LL, std::min(sourcePosition, timing.sourceDuration - MIN));
        duration = std::max(MIN, std::min(duration, timing.sourceDuration - sourcePosition));
    }
    if (timing.track != TrackTypes::MainVideo && timing.track != TrackTypes::VideoAudio)
        transitionHalf = 0;
    if (sourcePosition == timing.sourcePosition && duration == timing.duration
        && transitionHalf == timing.transitionHalf)
        return;
    ClipTiming& written = m_pass->touch(clip, timing);
    written.sourcePosition = sourcePosition;
    written.duration = duration;
    written.transitionHalf = transitionHalf;
}

void PlacementRules::scaleLinks(Clip const* clip)
{
    Object& timeline = m_pass->timeline;
    ClipTiming const* const was = m_pass->timingBefore(clip);
    if (!was)
        return;
    long long const oldDuration = was->sourceDuration;
    long long const newDuration = timeline.clips.at(clip).sourceDuration;
    if (oldDuration == 0 || newDuration == oldDuration)
        return;
    double const ratio = double(newDuration) / double(oldDuration);
    for (auto& [slave, link] : timeline.links) {
        if (link.master != clip)
            continue;
        Link const* const stored = m_pass->linkBefore(slave);
        if (!stored || stored->offset != link.offset)
            continue;
        long long const offset = static_cast<long long>(double(link.offset) * ratio + 0.5);
        if (offset != link.offset)
            m_pass->link(slave, link.master).offset = offset;
    }
}

void PlacementRules::moved(Clip const* clip)
{
    auto const found = m_pass->timeline.clips.find(clip);
    if (found != m_pass->timeline.clips.end())
        moved(clip, found->second, storedTrack(clip));
}

void PlacementRules::moved(Clip const* clip, ClipTiming& timing, TrackTypes::TrackType oldTrack)
{
    Object& timeline = m_pass->timeline;
    timingLimits(clip, timing);
    // No rule takes out a clip before the slaves below: the timing stays where it is.
    TrackTypes::TrackType const newTrack = timing.track;
    if (newTrack != oldTrack) {
        layout(oldTrack);
        layout(newTrack);
        master(clip, m_pass->ordered(TrackTypes::MainVideo));
        updateEffects(clip, timing);
    }
    // The limits hold as just applied unless the clip changed track, when more ran on it since.
    inserted(clip, timing, newTrack == oldTrack);

    if (newTrack != TrackTypes::MainVideo && newTrack != TrackTypes::OverlayVideo)
        return;
    // From the slave index, in the link map's order: a ripple moves thousands of masters.
    std::vector<Clip const*> slaves;
    auto const range = m_pass->slaveIndex().of(clip);
    for (auto it = range.first; it != range.second; ++it)
        slaves.push_back(it->slave);
    for (Clip const* slave : slaves) {
        // A slave may already be gone with another slave's heap.
        auto const found = timeline.clips.find(slave);
        if (found == timeline.clips.end())
            continue;
        ClipTiming const& masterTiming = timeline.clips.at(clip);
        if (found->second.track == TrackTypes::VideoAudio) {
            if (!mirrors(found->second, masterTiming))
                mirror(m_pass->touch(slave, found->second), masterTiming);
            continue;
        }
        long long const offset = timeline.links.at(slave).offset;
        // With its own slaves, or their links would name a clip that is gone.
        if (offset < 0 || offset >= masterTiming.duration)
            eraseHeap(slave);
    }
}

void PlacementRules::inserted(Clip const* clip)
{
    inserted(clip, m_pass->timeline.clips.at(clip));
}

void PlacementRules::inserted(Clip const* clip, ClipTiming& timing, bool limited)
{
    Object& timeline = m_pass->timeline;
    if (!limited)
        timingLimits(clip, timing);
    TrackTypes::TrackType const track = timing.track;

    if (track == TrackTypes::VideoAudio) {
        auto link = timeline.links.find(clip);
        if (link == timeline.links.end()) {
            // Companion audio that lost its link follows the main-track clip under it.
            master(clip, m_pass->ordered(TrackTypes::MainVideo));
            link = timeline.links.find(clip);
        }
        if (link != timeline.links.end()) {
            auto const masterTiming = timeline.clips.find(link->second.master);
            if (masterTiming != timeline.clips.end()) {
                if (!mirrors(timing, masterTiming->second))
                    mirror(m_pass->touch(clip, timing), masterTiming->second);
            }
        }
        layout(TrackTypes::VideoAudio);
        return;
    }

    if (track == TrackTypes::MainVideo) {
        // Many clips inserted by one edit are packed once, not once each.
        if (m_pass->packedSince())
            return;
        {
            // The inserted clip goes before a clip that starts where it does.
            struct Leading
            {
                Pass& pass;
                ~Leading() { pass.lead(nullptr); }
            } const leading {*m_pass};
            m_pass->lead(clip);
            layout(track);
        }
        m_pass->notePacked();
    } else {
        layout(track);
    }
    if (track != TrackTypes::NoTrack && track != TrackTypes::MainVideo) {
        levels(clip, timing);
        // Companion audio of overlay clips follows their new levels too.
        if (track == TrackTypes::OverlayVideo)
            alignOverlaySlaves();
    }
}

void PlacementRules::removed(Clip const* clip)
{
    eraseHeap(clip);
    if (storedTrack(clip) == TrackTypes::MainVideo)
        layout(TrackTypes::MainVideo);
}

void PlacementRules::eraseHeap(Clip const* clip)
{
    for (Clip const* gone : m_pass->timeline.clipHeap(clip)) {
        m_pass->eraseLink(gone);
        m_pass->eraseClip(gone);
    }
}

void PlacementRules::levels(Clip const* clip, ClipTiming const& placed)
{
    m_pass->placedOn[placed.track] = clip;
    // Levels that placing a clip left as they were have no overlaps and are numbered from 0, so placing any other
    // clip leaves them too until the track is written: a track filled by many clips of one edit is not leveled
    // again for each.
    if (m_pass->settled(placed.track, m_pass->leveled))
        return;
    // Nor does the leveler change levels numbered from 0 without a gap that hold no two clips that overlap, as after
    // a ripple that shifted the track's clips together: a walk by start tells, as it walks each level.
    if (levelsStand(m_pass->ordered(placed.track))) {
        m_pass->markSettled(placed.track, m_pass->leveled);
        return;
    }
    auto const& track = m_pass->onTrack(placed.track);
    std::vector<std::pair<Clip const*, ClipTiming const*>> clips(track.begin(), track.end());
    bool changed = false;
    for (auto const& [each, level] : Util::levelsAfterPlacing(clips, clip, placed)) {
        ClipTiming& timing = m_pass->timeline.clips.at(each);
        if (timing.trackLevel != level) {
            m_pass->touch(each, timing).trackLevel = level;
            changed = true;
        }
    }
    if (!changed)
        m_pass->markSettled(placed.track, m_pass->leveled);
}

void PlacementRules::settleShiftedLevels()
{
    std::set<TrackTypes::TrackType> const tracks = std::move(m_pass->shiftedTracks);
    m_pass->shiftedTracks.clear();
    for (TrackTypes::TrackType track : tracks) {
        // Moved clips only need levels where two of them now overlap on one. Walked by start, each level's clips
        // overlap when one starts before the one before it on that level ends.
        bool overlap = false;
        std::vector<long long> ends;
        for (Placed const& placed : m_pass->ordered(track)) {
            int const level = placed.timing->trackLevel;
            if (level < 0 || level > kMaxCheckedLevel) {
                overlap = true;
                break;
            }
            if (std::size_t(level) >= ends.size())
                ends.resize(std::size_t(level) + 1, std::numeric_limits<long long>::min());
            if (placed.timing->timestamp < ends[std::size_t(level)]) {
                overlap = true;
                break;
            }
            ends[std::size_t(level)] = placed.timing->timestamp + placed.timing->duration;
        }
        if (!overlap)
            continue;
        auto const& onTrack = m_pass->onTrack(track);
        // The clip placed on the track in this pass keeps its level, as when it was placed.
        auto const placed = m_pass->placedOn.find(track);
        auto const kept = placed == m_pass->placedOn.end() ? m_pass->timeline.clips.end()
                                                           : m_pass->timeline.clips.find(placed->second);
        bool const keeps = kept != m_pass->timeline.clips.end() && kept->second.track == track;
        ClipTiming none;
        none.track = track;
        std::vector<std::pair<Clip const*, ClipTiming const*>> clips(onTrack.begin(), onTrack.end());
        for (auto const& [each, level] :
            Util::levelsAfterPlacing(clips, keeps ? kept->first : nullptr, keeps ? kept->second : none)) {
            ClipTiming& timing = m_pass->timeline.clips.at(each);
            if (timing.trackLevel != level)
                m_pass->touch(each, timing).trackLevel = level;
        }
        // Companion audio of overlay clips follows their new levels too.
        if (track == TrackTypes::OverlayVideo)
            alignOverlaySlaves();
    }
}

void PlacementRules::alignOverlaySlaves()
{
    // Asked again for every overlay clip a ripple shifted, mostly with nothing written in between.
    unsigned const writes = m_pass->writesAnywhere();
    if (m_pass->overlaysAligned == writes)
        return;
    SlaveIndex const& slaves = m_pass->slaveIndex();
    for (Placed const& overlay : m_pass->ordered(TrackTypes::OverlayVideo))
        align(overlay.clip, slaves, 0);
    if (m_pass->writesAnywhere() == writes)
        m_pass->overlaysAligned = writes;
    else
        m_pass->overlaysAligned.reset();
}

void PlacementRules::layout(TrackTypes::TrackType track)
{
    Object& timeline = m_pass->timeline;
    switch (track) {
    case TrackTypes::MainVideo:
        packMainTrack(m_pass->ordered(TrackTypes::MainVideo));
        break;
    case TrackTypes::NoTrack:
    case TrackTypes::Music:
        if (m_pass->settled(track, m_pass->clamped))
            break;
        for (auto const& [clip, timing] : m_pass->onTrack(track)) {
            if (timing->timestamp < 0)
                m_pass->touch(clip, *timing).timestamp = 0;
        }
        m_pass->markSettled(track, m_pass->clamped);
        break;
    case TrackTypes::VideoAudio:
        if (m_pass->companionsLaidOut && m_pass->companionErasures == m_pass->erasures
            && m_pass->unalignedMasters.empty()) {
            layoutWrittenCompanions();
            break;
        }
        m_pass->writtenCompanions.clear();
        m_pass->unalignedMasters.clear();
        [[fallthrough]];
    case TrackTypes::OverlayVideo:
    case TrackTypes::LinkedAudio:
    case TrackTypes::Titles: {
        // A ripple asks again for every clip of the track it shifted, mostly with nothing written in between.
        bool const mayKeep = track != TrackTypes::VideoAudio;
        auto const kept = m_pass->laidOut.find(track);
        unsigned const writes = mayKeep ? m_pass->writesAnywhere() : 0;
        if (mayKeep && kept != m_pass->laidOut.end() && kept->second == writes)
            break;
        // Placing these clips never moves the main track, so its order is taken once.
        Order const& mainTrack = m_pass->ordered(TrackTypes::MainVideo);
        long long const end = trackDuration(mainTrack);
        // Taken before the walk, which changes links; nothing in it takes another.
        SlaveIndex const* const slaves = track == TrackTypes::OverlayVideo ? &m_pass->slaveIndex() : nullptr;
        unsigned const erasures = m_pass->erasures;
        for (Placed const& placed : m_pass->ordered(track)) {
            // A clip that went with its master's heap during this walk is skipped; while none went, each timing is
            // where the order has it.
            ClipTiming* timing = placed.timing;
            if (m_pass->erasures != erasures) {
                auto const found = timeline.clips.find(placed.clip);
                if (found == timeline.clips.end())
                    continue;
                timing = &found->second;
            }
            if (track == TrackTypes::VideoAudio && mirrorsItsMaster(placed.clip, *timing))
                continue;
            long long const start = std::max(0LL, std::min(timing->timestamp, end - MIN));
            if (start != timing->timestamp) {
                m_pass->touch(placed.clip, *timing).timestamp = start;
                m_pass->shifted(track);
            }
            master(placed.clip, mainTrack, timing);
            if (slaves)
                align(placed.clip, *slaves, 0);
        }
        if (track == TrackTypes::VideoAudio) {
            m_pass->companionsLaidOut = true;
            m_pass->companionErasures = m_pass->erasures;
        } else if (m_pass->writesAnywhere() == writes) {
            m_pass->laidOut[track] = writes;
        } else {
            m_pass->laidOut.erase(track);
        }
        break;
    }
    }
}

void PlacementRules::layoutWrittenCompanions()
{
    Object& timeline = m_pass->timeline;
    std::vector<Clip const*> written = std::move(m_pass->writtenCompanions);
    m_pass->writtenCompanions.clear();
    std::sort(written.begin(), written.end(), before);
    written.erase(std::unique(written.begin(), written.end()), written.end());
    if (written.empty())
        return;
    Order const& mainTrack = m_pass->ordered(TrackTypes::MainVideo);
    long long const end = trackDuration(mainTrack);
    // Each follows only its own master and the main track: the order they are visited in makes no difference.
    for (Clip const* clip : written) {
        auto const found = timeline.clips.find(clip);
        if (found == timeline.clips.end() || found->second.track != TrackTypes::VideoAudio)
            continue;
        if (mirrorsItsMaster(clip, found->second))
            continue;
        long long const start = std::max(0LL, std::min(found->second.timestamp, end - MIN));
        if (start != found->second.timestamp)
            m_pass->touch(clip, found->second).timestamp = start;
        master(clip, mainTrack, &found->second);
    }
    m_pass->companionErasures = m_pass->erasures;
}

bool PlacementRules::mirrorsItsMaster(Clip const* clip, ClipTiming& timing)
{
    Object const& timeline = m_pass->timeline;
    auto const link = timeline.links.find(clip);
    if (link == timeline.links.end())
        return false;
    auto const masterTiming = timeline.clips.find(link->second.master);
    if (masterTiming == timeline.clips.end())
        return false;
    // An overlay clip placed by its master may start later than the track limit; clamping its companion alone
    // would take the sound out of step with the picture.
    if (!mirrors(timing, masterTiming->second))
        mirror(m_pass->touch(clip, timing), masterTiming->second);
    return true;
}

void PlacementRules::packMainTrack(Order const& order)
{
    Pass& pass = *m_pass;
    SlaveIndex const& slaves = pass.slaveIndex();
    // Packed before in this pass, the track is walked again only from where it differs from then.
    std::size_t first = 0;
    if (pass.packedValid) {
        auto const same = [](Placed const& placed, Pass::PackedClip const& was) {
            ClipTiming const& timing = *placed.timing;
            return placed.clip == was.clip && timing.timestamp == was.timestamp && timing.duration == was.duration
                && timing.transitionHalf == was.transitionHalf && timing.trackLevel == was.trackLevel;
        };
        while (first < order.size() && first < pass.packed.size() && same(order[first], pass.packed[first]))
            ++first;
        // The clip before keeps a transition half that the next clip's length limits.
        if (first > 0 && (first < order.size() || first < pass.packed.size()))
            --first;
    }
    long long pos = 0;
    long long prevHalf = 0;
    if (first > 0) {
        Pass::PackedClip const& previous = pass.packed[first - 1];
        pos = previous.timestamp + previous.duration;
        prevHalf = previous.transitionHalf;
    }
    int index = int(first);
    // By start, which mostly runs with the addresses the index keeps the masters in.
    SlaveCursor cursor {slaves.entries.begin()};
    for (auto it = order.begin() + std::ptrdiff_t(first); it != order.end(); ++it) {
        ClipTiming& timing = *it->timing;
        long long room = std::max(0LL, timing.duration - prevHalf - MIN);
        auto const next = std::next(it);
        if (next != order.end())
            room = std::min(room, next->timing->duration - MIN);
        long long const transitionHalf = timing.transitionHalf > room ? room : timing.transitionHalf;
        if (timing.timestamp != pos || timing.trackLevel != index || timing.transitionHalf != transitionHalf) {
            ClipTiming& written = m_pass->touchAligned(it->clip, timing);
            written.timestamp = pos;
            written.trackLevel = index;
            written.transitionHalf = transitionHalf;
        }
        prevHalf = timing.transitionHalf;
        pos = timing.timestamp + timing.duration;
        align(it->clip, slaves, 0, &timing, &cursor);
        ++index;
    }
    // Masters before the walk that were given slaves from outside the rules.
    std::vector<Clip const*> outside(pass.unalignedMain.begin(), pass.unalignedMain.end());
    pass.unalignedMain.clear();
    for (Clip const* master : outside) {
        auto const found = pass.timeline.clips.find(master);
        if (found != pass.timeline.clips.end() && found->second.track == TrackTypes::MainVideo)
            align(master, slaves, 0);
    }
    // Aligning a master may have moved a main-track clip that is its slave off its packed place: the track counts
    // as packed only up to there.
    pass.packed.clear();
    pass.packed.reserve(order.size());
    long long end = 0;
    for (auto it = order.begin(); it != order.end(); ++it) {
        ClipTiming const& timing = *it->timing;
        if (timing.timestamp != end || timing.trackLevel != int(pass.packed.size()))
            break;
        pass.packed.push_back(
            Pass::PackedClip {it->clip, timing.timestamp, timing.duration, timing.transitionHalf, timing.trackLevel});
        end = timing.timestamp + timing.duration;
    }
    pass.packedValid = true;
}

void PlacementRules::placeMainTrackClips(std::vector<Changed> const& movedClips, unsigned erasures)
{
    Object& timeline = m_pass->timeline;
    for (Changed const& each : movedClips)
        timingLimits(each.clip, *each.timing);
    // Asked only of clips that start together: a sorted row, not a tree of a ripple's thousands.
    std::vector<Clip const*> movedSorted;
    movedSorted.reserve(movedClips.size());
    for (Changed const& each : movedClips)
        movedSorted.push_back(each.clip);
    if (!std::is_sorted(movedSorted.begin(), movedSorted.end(), before))
        std::sort(movedSorted.begin(), movedSorted.end(), before);
    auto const isMoved = [&movedSorted](Clip const* clip) {
        return std::binary_search(movedSorted.begin(), movedSorted.end(), clip, before);
    };
    Order order = m_pass->order(TrackTypes::MainVideo);
    // A moved clip goes before a clip that starts where it does, as a single insert does. The order is by start
    // already, so only clips that start together change places, keeping theirs among themselves.
    auto const earlier = [](Placed const& a, Placed const& b) { return a.timing->timestamp < b.timing->timestamp; };
    if (!std::is_sorted(order.begin(), order.end(), earlier))
        std::stable_sort(order.begin(), order.end(), earlier);
    for (auto run = order.begin(); run != order.end();) {
        auto const end = std::find_if(run, order.end(),
            [start = run->timing->timestamp](Placed const& placed) { return placed.timing->timestamp != start; });
        if (std::distance(run, end) > 1)
            std::stable_partition(run, end, [&isMoved](Placed const& placed) { return isMoved(placed.clip); });
        run = end;
    }
    packMainTrack(order);

    SlaveIndex const& slaves = m_pass->slaveIndex();
    // The moved clips come in address order, as the index keeps the masters.
    auto slavesAt = slaves.entries.begin();
    for (Changed const& each : movedClips) {
        Clip const* const clip = each.clip;
        auto const range = slaves.of(clip, slavesAt);
        for (auto it = range.first; it != range.second; ++it) {
            // Heaps go in this walk: once one went, the slave is looked up again by name.
            Clip const* slave = it->slave;
            bool const held = slaves.erasures == m_pass->erasures;
            // A slave may already be gone with another slave's heap.
            auto const found = held ? it->timing : timeline.clips.find(slave);
            auto const link = held ? it->link : timeline.links.find(slave);
            if (found == timeline.clips.end() || link == timeline.links.end() || link->second.master != clip)
                continue;
            ClipTiming const& masterTiming = m_pass->erasures == erasures ? *each.timing : timeline.clips.at(clip);
            if (found->second.track == TrackTypes::VideoAudio) {
                if (!mirrors(found->second, masterTiming))
                    mirror(m_pass->touch(slave, found->second), masterTiming);
                continue;
            }
            long long const offset = link->second.offset;
            if (offset < 0 || offset >= masterTiming.duration)
                eraseHeap(slave);
        }
    }
}

void PlacementRules::master(Clip const* clip, Order const& mainTrack, ClipTiming const* known)
{
    Object& timeline = m_pass->timeline;
    ClipTiming const& timing = known ? *known : timeline.clips.at(clip);
    switch (timing.track) {
    case TrackTypes::NoTrack:
    case TrackTypes::MainVideo:
    case TrackTypes::Music:
        m_pass->eraseLink(clip);
        return;
    case TrackTypes::VideoAudio:
        if (timeline.links.count(clip))
            return;
        break;
    default:
        break;
    }

    if (mainTrack.empty()) {
        // Nothing to hang on: the clip stands alone until a main-track clip exists.
        m_pass->eraseLink(clip);
        return;
    }
    long long const start = timing.timestamp;
    auto const after = std::lower_bound(mainTrack.begin(), mainTrack.end(), start,
        [](Placed const& placed, long long time) { return placed.timestamp < time; });
    Placed const* chosen = nullptr;
    if (after == mainTrack.end())
        chosen = &mainTrack.back();
    else if (after->timestamp == start || after == mainTrack.begin())
        chosen = &*after;
    else
        chosen = &*std::prev(after);

    long long const offset = start - chosen->timing->timestamp;
    auto const existing = timeline.links.find(clip);
    if (existing != timeline.links.end() && existing->second.master == chosen->clip
        && existing->second.offset == offset)
        return;
    Link& link = m_pass->link(clip, chosen->clip);
    link.master = chosen->clip;
    link.offset = offset;
}

void PlacementRules::align(
    Clip const* masterClip, SlaveIndex const& slaves, int depth, ClipTiming const* known, SlaveCursor* cursor)
{
    // Links of a damaged project may form a cycle; a real chain is main, overlay, companion audio.
    if (depth > 8)
        return;
    m_pass->aligned(masterClip);
    auto const range = cursor ? slaves.of(masterClip, cursor->at) : slaves.of(masterClip);
    if (range.first == range.second)
        return;
    Object& timeline = m_pass->timeline;
    ClipTiming const masterTiming = known ? *known : timeline.clips.at(masterClip);
    bool const held = slaves.erasures == m_pass->erasures;
    for (auto it = range.first; it != range.second; ++it) {
        Clip const* slave = it->slave;
        auto const found = held ? it->timing : timeline.clips.find(slave);
        auto const link = held ? it->link : timeline.links.find(slave);
        if (found == timeline.clips.end() || link == timeline.links.end() || link->second.master != masterClip)
            continue;
        long long const start = masterTiming.timestamp + link->second.offset;
        if (found->second.track == TrackTypes::OverlayVideo) {
            if (found->second.timestamp != start) {
                m_pass->touch(slave, found->second).timestamp = start;
                m_pass->shifted(TrackTypes::OverlayVideo);
            }
            align(slave, slaves, depth + 1);
        } else if (found->second.track == TrackTypes::VideoAudio) {
            if (!mirrors(found->second, masterTiming))
                mirror(m_pass->touch(slave, found->second), masterTiming);
        } else if (found->second.timestamp != start) {
            m_pass->touch(slave, found->second).timestamp = start;
            m_pass->shifted(found->second.track);
        }
    }
}

} // namespace Timeline
