#include "Timeline/Controller.h"

#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/Details/EffectListRequests.h"
#include "Media/File.h"
#include "Timeline/ClipEngine.h"
#include "Timeline/EngineCalls.h"
#include "Timeline/SelectionEngine.h"
#include "Timeline/StabSourceDesc.h"
#include "Util/Scheduler.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

namespace Timeline {

namespace {

// Picture-in-picture requests of the controller's own clip edits; the catalogue answers before the
// publish returns.
class EffectRequests : public PubSub::Publisher<Effect::Details::AddBlankPiPEffectRequest,
                           Effect::Details::AddDefaultPiPEffectRequest, Effect::Details::RemoveAllPiPEffectsRequest>
{
public:
    EffectRequests()
        : PubSub::Agent("Timeline::Controller")
    { }
};

EffectRequests const& effectRequests()
{
    static EffectRequests const requests;
    return requests;
}

// The clips of `from` that `to` does not hold, in ascending pointer order; one walk over both maps.
std::vector<Clip const*> missingFrom(Object const* from, Object const* to)
{
    std::vector<Clip const*> missing;
    auto b = to->clips.begin();
    for (auto const& entry : from->clips) {
        while (b != to->clips.end() && b->first < entry.first)
            ++b;
        if (b == to->clips.end() || b->first != entry.first)
            missing.push_back(entry.first);
    }
    return missing;
}

bool sameClipsAndTimings(Object const* before, Object const* after)
{
    if (before->clips.size() != after->clips.size())
        return false;
    auto a = before->clips.begin();
    auto b = after->clips.begin();
    for (; a != before->clips.end(); ++a, ++b) {
        if (a->first != b->first || !PlacementRules::sameTiming(a->second, b->second))
            return false;
    }
    return true;
}

} // namespace

void Controller::EngineDeleter::operator()(ClipEngine* engine) const
{
    delete engine;
}

void Controller::EngineDeleter::operator()(SelectionEngine* engine) const
{
    delete engine;
}

Controller::Controller()
    : PubSub::Agent("Timeline::Controller")
{
    m_fileEngine.reset(EngineCalls::makeFileEngine(*this));
    m_sourceProvider.reset(EngineCalls::makeSourceProvider(*this));
    m_transitionEngine.reset(EngineCalls::makeTransitionEngine(*this, m_sourceProvider.get()));
    m_progressEngine.reset(EngineCalls::makeProgressEngine(*this));
    m_selectionEngine.reset(new SelectionEngine(*this));
    m_clipAddCall = std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledClipAdd, 0);
    m_cpstUpdateCall = std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledCpstUpdate, 0);
    m_stabilizedClipUpdateCall
        = std::make_unique<Vorlix::Util::Scheduler<Controller>>(this, &Controller::scheduledStabilizedClipUpdate, 0);
    Details::ObjectViewBase::ownerAdder().subscribeAll(Details::ObjectViewBase::objectTypeName());
}

Controller::~Controller()
{
    Details::ObjectViewBase::ownerAdder().unsubscribeAll(Details::ObjectViewBase::objectTypeName());
    m_stabilizedClipUpdateCall.reset();
    m_cpstUpdateCall.reset();
    m_clipAddCall.reset();
    // Timelines still here at the end of the run take their engines with them; clips before their files.
    m_cpstEngines.clear();
    m_clipEngines.clear();
    m_fileEngine.reset();
    m_transitionEngine.reset();
    m_progressEngine.reset();
    m_selectionEngine.reset();
    m_sourceProvider.reset();
}

Controller::CpstEngine* Controller::cpstEngine(Object const* timeline) const
{
    auto const found = m_cpstEngines.find(timeline);
    return found == m_cpstEngines.end() ? nullptr : found->second.get();
}

Controller::ClipEngine* Controller::clipEngine(Clip const* clip) const
{
    auto const found = m_clipEngines.find(clip);
    return found == m_clipEngines.end() ? nullptr : found->second.get();
}

std::vector<Object const*> Controller::timelines() const
{
    std::vector<Object const*> result;
    for (auto const& [timeline, entry] : Details::ObjectViewBase::knownObjects()) {
        if (entry.owned)
            result.push_back(timeline);
    }
    return result;
}

// --- the change pipeline ---

void Controller::addRequested(Object* timeline)
{
    forgetIndex(timeline);
    m_leaving.clear();
    subscribe(timeline);
    Object const empty;
    addClips(timeline, &empty, timeline);
    if (CpstEngine* engine = EngineCalls::makeCpstEngine(*this, timeline))
        m_cpstEngines[timeline].reset(engine);
    timeline->selection = m_selectionEngine->provideSelection(timeline);
    Details::ObjectViewBase::addRequested(timeline);
}

void Controller::changeRequested(Object* current, Object* edited)
{
    applyEdited(current, edited, true);
}

void Controller::notify(RecordedStateRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    Object* const stored = timeline ? Details::ObjectViewBase::ownedPointer(timeline) : nullptr;
    if (!stored || !request.state)
        return;
    request.carriedOut = true;
    Object edited(*stored);
    edited.clips = request.state->clips;
    edited.links = request.state->links;
    edited.mutedTracks = request.state->mutedTracks;
    edited.hiddenTracks = request.state->hiddenTracks;
    // A link whose clips the state does not hold names nothing.
    for (auto it = edited.links.begin(); it != edited.links.end();) {
        bool const held = edited.clips.count(it->first) && edited.clips.count(it->second.master);
        it = held ? std::next(it) : edited.links.erase(it);
    }
    applyEdited(stored, &edited, false);
}

void Controller::applyEdited(Object* current, Object* edited, bool complete)
{
    processClipsAdded(current, edited);
    if (complete)
        processClipsChanges(current, edited);
    m_selectionEngine->verify(current, edited);
    // What the applied state will no longer hold, taken now instead of from a copy of the whole timeline.
    std::vector<Clip const*> const leaving = missingFrom(current, edited);
    // Only a recorded state is taken without the rules.
    store(current, edited, !complete);
    cleanup(leaving);
}

void Controller::store(Object* stored, Object* edited, bool restored)
{
    forgetIndex(stored);
    // Both keep their ids: stored takes the new state, edited the previous one.
    Object previous(std::move(*stored));
    *stored = std::move(*edited);
    *edited = std::move(previous);
    Changes changes = Changes::between(*edited, *stored);
    changes.restored = restored;
    // The clips taken out leave the selection only now: whoever the selection change reaches finds them
    // gone from the timeline, as after an edit applied in place.
    if (m_selectionEngine)
        m_selectionEngine->dropClips(stored, changes.removed());
    Details::ObjectViewBase::doApplied(stored, edited, changes);
}

void Controller::notify(EditRequest const& request)
{
    auto const* timeline = static_cast<Object const*>(request.object);
    Object* const stored = timeline ? Details::ObjectViewBase::ownedPointer(timeline) : nullptr;
    if (!stored || !request.proposal)
        return;
    apply(stored, *request.proposal);
}

void Controller::apply(Object* stored, ProposedChanges const& proposal)
{
    // The proposal goes into the stored timeline, each value it replaces kept in the change set.
    std::vector<ClipTiming*> placed;
    Changes changes = Changes::applyTo(*stored, proposal, &placed);
    std::vector<Clip const*> added;
    // Only a clip that was not there before is looked up: a ripple's thousands were.
    for (auto const& [clip, change] : changes.clips) {
        if (!change.before && stored->clips.count(clip) && !m_clipEngines.count(clip))
            added.push_back(clip);
    }
    // What the whole change took out, found by the rules as they settle it.
    std::vector<Clip const*> leaving;
    try {
        adoptClips(stored, added, stored);
        // Where the proposal put its clips still holds unless adopting new ones ran anything.
        completeInPlace(stored, changes, &leaving, added.empty() ? &placed : nullptr);
    } catch (...) {
        // A rule that fails leaves the timeline as it was, as it leaves the stored state of an edited copy.
        forgetIndex(stored);
        changes.undo(*stored);
        throw;
    }
    m_selectionEngine->dropClips(stored, leaving);
    Details::ObjectViewBase::doApplied(stored, nullptr, changes);
    cleanup(leaving);
}

Controller::OwnEdit Controller::ownChange(Object const* timeline)
{
    return OwnEdit(*this, Details::ObjectViewBase::ownedPointer(timeline));
}

Controller::OwnEdit::OwnEdit(Controller& controller, Object* stored)
    : m_controller(controller)
    , m_stored(stored)
    , m_edited(stored ? *stored : Object())
    , m_active(stored != nullptr)
    , m_uncaught(std::uncaught_exceptions())
{ }

Controller::OwnEdit::OwnEdit(OwnEdit&& other)
    : m_controller(other.m_controller)
    , m_stored(other.m_stored)
    , m_edited(std::move(other.m_edited))
    , m_active(std::exchange(other.m_active, false))
    , m_uncaught(std::uncaught_exceptions())
{ }

Controller::OwnEdit::~OwnEdit() noexcept(false)
{
    if (!m_active)
        return;
    m_active = false;
    if (std::uncaught_exceptions() > m_uncaught) {
        try {
            m_controller.store(m_stored, &m_edited);
        } catch (std::exception const& error) {
            Message::Details::logFailedCommit(&error);
        } catch (...) {
            Message::Details::logFailedCommit(nullptr);
        }
        return;
    }
    m_controller.store(m_stored, &m_edited);
}

void Controller::removeRequested(Object* timeline)
{
    forgetIndex(timeline);
    m_leaving.clear();
    Object before(*timeline);
    bool const handedOver = Details::ObjectViewBase::holdsAdopted(timeline);
    Details::ObjectViewBase::removeRequested(timeline);
    unsubscribe(timeline);
    timeline->selection = nullptr;
    m_selectionEngine->destroySelection(timeline);
    timeline->composition = nullptr;
    m_cpstEngines.erase(timeline);
    timeline->clips.clear();
    timeline->links.clear();
    processClipsRemoved(&before, timeline);
    for (auto it = userFiles.begin(); it != userFiles.end();) {
        if (EngineCalls::fileTimeline(m_fileEngine.get(), *it) == timeline) {
            fileTimes.erase(*it);
            fileTracks.erase(*it);
            filesToSelect.remove(*it);
            it = userFiles.erase(it);
        } else {
            ++it;
        }
    }
    EngineCalls::removeFiles(m_fileEngine.get(), timeline);
    // The view deletes what a setter chain handed over; anything else was given to this owner, which deletes it
    // once the removal has been delivered everywhere.
    if (!handedOver)
        m_leaving.emplace_back(timeline);
}

void Controller::processClipsAdded(Object const* stored, Object const* after)
{
    addClips(stored, stored, after);
}

void Controller::addClips(Object const* bindTo, Object const* stored, Object const* after)
{
    adoptClips(bindTo, missingFrom(after, stored), after);
}

void Controller::adoptClips(Object const* bindTo, std::vector<Clip const*> const& clips, Object const* timings)
{
    std::vector<Media::File const*> files;
    for (Clip const* clip : clips) {
        if (m_clipEngines.count(clip))
            continue;
        ClipTiming const& timing = timings->clips.at(clip);
        adoptClip(bindTo, clip, timing);
        if (clip->file && !EngineCalls::recordsFile(m_fileEngine.get(), clip->file, bindTo)
            && std::find(files.begin(), files.end(), clip->file) == files.end())
            files.push_back(clip->file);
    }
    // A file opened on being added looks for the clips on it: past a few files they are listed once, not walked per
    // file.
    bool const listed = files.size() > 4 && !m_openingUsers;
    if (listed) {
        m_openingUsers.emplace();
        for (auto const& entry : m_clipEngines) {
            ClipEngine const* engine = entry.second.get();
            if (engine && engine->clip())
                m_openingUsers->clips[engine->clip()->file].push_back(engine->clip());
        }
        m_openingUsers->engines = m_clipEngines.size();
    }
    for (Media::File const* file : files)
        EngineCalls::addFile(m_fileEngine.get(), file, bindTo);
    if (listed)
        m_openingUsers.reset();
}

Controller::ClipEngine* Controller::adoptClip(Object const* timeline, Clip const* clip, ClipTiming const& timing)
{
    auto& slot = m_clipEngines[clip];
    slot.reset(new ClipEngine(*this, timeline));
    ClipEngine* const engine = slot.get();
    engine->initClip(clip, timing);
    return engine;
}

void Controller::processClipsRemoved(Object const* before, Object const* after)
{
    cleanup(missingFrom(before, after));
}

std::vector<Clip const*> Controller::leavingClips(Object const* stored, Object const* edited)
{
    return missingFrom(stored, edited);
}

void Controller::cleanup(std::vector<Clip const*> const& clips)
{
    // Past a few clips, the engines that still use each file are counted once instead of walked for every clip.
    std::optional<FileUsers> users;
    if (clips.size() > 4) {
        users.emplace();
        for (auto const& entry : m_clipEngines) {
            ClipEngine const* engine = entry.second.get();
            if (engine && engine->clip())
                ++(*users)[engine->clip()->file];
        }
    }
    for (Clip const* clip : clips)
        cleanup(clip, users);
}

void Controller::cleanup(Clip const* clip)
{
    std::optional<FileUsers> none;
    cleanup(clip, none);
}

void Controller::cleanup(Clip const* clip, std::optional<FileUsers>& users)
{
    auto const found = m_clipEngines.find(clip);
    if (found == m_clipEngines.end())
        return;
    Media::File const* const file = clip->file;
    EnginePtr<ClipEngine> engine = std::move(found->second);
    m_clipEngines.erase(found);
    if (users && engine && engine->clip())
        --(*users)[engine->clip()->file];
    std::size_t const left = m_clipEngines.size();
    engine.reset();
    // The counts hold only while this clip's engine alone has gone.
    if (users && m_clipEngines.size() != left)
        users.reset();
    if (file) {
        if (users)
            cleanup(file, (*users)[file]);
        else
            cleanup(file);
    }

    std::vector<Media::File const*> emptied;
    for (auto& [stabFile, descs] : stabSources) {
        auto const before = descs.size();
        descs.erase(std::remove_if(
                        descs.begin(), descs.end(), [clip](StabSourceDesc const& desc) { return desc.clip() == clip; }),
            descs.end());
        if (descs.empty() && before != 0)
            emptied.push_back(stabFile);
    }
    for (Media::File const* stabFile : emptied) {
        stabSources.erase(stabFile);
        cleanup(stabFile);
    }
    if (users && m_clipEngines.size() != left)
        users.reset();
}

void Controller::cleanup(Media::File const* file)
{
    std::size_t users = 0;
    for (auto const& entry : m_clipEngines) {
        ClipEngine const* engine = entry.second.get();
        if (engine && engine->clip() && engine->clip()->file == file) {
            users = 1;
            break;
        }
    }
    cleanup(file, users);
}

void Controller::cleanup(Media::File const* file, std::size_t users)
{
    if (users != 0)
        return;
    auto const pending = stabSources.find(file);
    if (pending != stabSources.end() && !pending->second.empty())
        return;
    EngineCalls::removeFile(m_fileEngine.get(), file);
}

void Controller::timelineChanged(Object const* timeline, Changes const& changes)
{
    followChanges(timeline, changes);
    CpstEngine* const engine = cpstEngine(timeline);
    if (!engine)
        return;
    if (changes.clips.empty() && !changes.hiddenTracksBefore && !changes.mutedTracksBefore)
        return;
    EngineCalls::update(engine, timeline, &changes);
}

void Controller::timelineChanged(Object const* timeline, Object const* before, Object const* after)
{
    Timeline::View::timelineChanged(timeline, before, after);
    CpstEngine* const engine = cpstEngine(timeline);
    if (!engine)
        return;
    if (sameClipsAndTimings(before, after) && before->hiddenTracks == after->hiddenTracks
        && before->mutedTracks == after->mutedTracks)
        return;
    EngineCalls::update(engine, after);
}

void Controller::invalidateComposition(Object const* timeline)
{
    if (CpstEngine* engine = cpstEngine(timeline))
        EngineCalls::scheduleUpdate(engine);
}

void Controller::scheduledCpstUpdate()
{
    std::vector<std::pair<Object const*, Composition::Object const*>> changes;
    for (auto const& [timeline, engine] : m_cpstEngines) {
        Composition::Object const* const active = EngineCalls::activeComposition(engine.get());
        if (timeline->composition != active)
            changes.emplace_back(timeline, active);
    }
    for (auto const& [timeline, active] : changes) {
        if (!cpstEngine(timeline))
            continue;
        EngineCalls::link(*this, timeline, active);
        auto edit = ownChange(timeline);
        edit->composition = active;
    }
}

void Controller::scheduleClipAdd()
{
    m_clipAddCall->schedule();
}

void Controller::scheduleCpstUpdate()
{
    m_cpstUpdateCall->schedule();
}

void Controller::scheduleStabilizedClipUpdate()
{
    m_stabilizedClipUpdateCall->schedule();
}

Message::View<Clip>::SetterChain Controller::clipChange(Clip const* clip)
{
    if (!Details::ClipViewBase::knows(clip))
        Details::ClipViewBase::observe(clip);
    return Details::ClipViewBase::change(clip);
}

void Controller::updateEffects(Clip const* clip, ClipTiming const& newTiming)
{
    TrackTypes::TrackType const oldTrack = storedTrack(clip);
    if (oldTrack == newTiming.track || !clipEngine(clip))
        return;
    if (newTiming.track == TrackTypes::OverlayVideo) {
        auto edit = clipChange(clip);
        if (edit->moveEnvelope)
            effectRequests().publish(Effect::Details::AddBlankPiPEffectRequest(&edit->effects));
        else
            effectRequests().publish(Effect::Details::AddDefaultPiPEffectRequest(&edit->effects));
    } else if (oldTrack == TrackTypes::OverlayVideo) {
        std::deque<Effect::Object const*> removedEffects;
        {
            auto edit = clipChange(clip);
            effectRequests().publish(Effect::Details::RemoveAllPiPEffectsRequest(&edit->effects, &removedEffects));
        }
        // The clip no longer lists them, so nothing else will delete them.
        Serialize::Trash trash;
        for (Effect::Object const* effect : removedEffects)
            trash.push(effect);
    }
}

// --- file intake: what the controller does when the file engine reports ---

void Controller::fileOpened(Media::File const* file)
{
    if (std::find(userFiles.begin(), userFiles.end(), file) != userFiles.end())
        scheduleClipAdd();
    if (stabSources.count(file))
        scheduleStabilizedClipUpdate();
    std::vector<std::pair<Clip const*, Object const*>> users;
    if (m_openingUsers && m_openingUsers->engines == m_clipEngines.size()) {
        auto const listed = m_openingUsers->clips.find(file);
        if (listed != m_openingUsers->clips.end()) {
            for (Clip const* clip : listed->second) {
                ClipEngine const* engine = clipEngine(clip);
                if (engine && engine->clip() == clip && clip->file == file)
                    users.emplace_back(clip, engine->timeline());
            }
        }
    } else {
        for (auto const& entry : m_clipEngines) {
            ClipEngine const* engine = entry.second.get();
            if (engine && engine->clip() && engine->clip()->file == file)
                users.emplace_back(engine->clip(), engine->timeline());
        }
    }
    for (auto const& [clip, timeline] : users) {
        auto const timing = timeline->clips.find(clip);
        if (timing != timeline->clips.end())
            EngineCalls::provideSource(*this, clip, timing->second);
    }
    // The compositions learn of the new pictures and sounds now: no edit of the timeline may follow.
    if (!users.empty())
        EngineCalls::reconnectPendingClips(*this);
}

void Controller::fileFailed(Media::File const* file)
{
    if (std::find(userFiles.begin(), userFiles.end(), file) != userFiles.end())
        scheduleClipAdd();
    stabSources.erase(file);
}

} // namespace Timeline
