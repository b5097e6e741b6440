#include "util/Actions/ControlAvailabilityController.h"

#include "util/IPC/Controller.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Media/File.h"
#include "Playback/Object.h"
#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Util/Scheduler.h"

#include <corebase/SystemVersion.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>
#include <QWidget>

#include <optional>

namespace Action {

char const* const ControlAvailabilityController::COND_PROPERTY = "condition";
char const* const ControlAvailabilityController::COND_ACTION = "conditionAction";
QString const ControlAvailabilityController::COND_ACTION_HIDE = QStringLiteral("hide");
QString const ControlAvailabilityController::COND_COMPOSITION = QStringLiteral("composition");
QString const ControlAvailabilityController::COND_EXPORT = QStringLiteral("export");
QString const ControlAvailabilityController::COND_SELECTION = QStringLiteral("selection");
QString const ControlAvailabilityController::COND_REMOVE = QStringLiteral("remove");
QString const ControlAvailabilityController::COND_VIDEOSELECTED = QStringLiteral("videoselected");
QString const ControlAvailabilityController::COND_ONEVIDEOSELECTED = QStringLiteral("onevideoselected");
QString const ControlAvailabilityController::COND_TRANSPOSE = QStringLiteral("transpose");
QString const ControlAvailabilityController::COND_UNDO = QStringLiteral("undo");
QString const ControlAvailabilityController::COND_REDO = QStringLiteral("redo");
QString const ControlAvailabilityController::COND_COPY = QStringLiteral("copy");
QString const ControlAvailabilityController::COND_PASTE = QStringLiteral("paste");
QString const ControlAvailabilityController::COND_GOFORWARD = QStringLiteral("canForward");
QString const ControlAvailabilityController::COND_GOBACKWARD = QStringLiteral("canBackward");
QString const ControlAvailabilityController::COND_SPLIT = QStringLiteral("split");
QString const ControlAvailabilityController::COND_EDITABLE = QStringLiteral("editable");
QString const ControlAvailabilityController::COND_PROJECT = QStringLiteral("projectActions");
QString const ControlAvailabilityController::COND_INSPECTOR = QStringLiteral("inspector");
QString const ControlAvailabilityController::COND_FULLSCREEN = QStringLiteral("fullscreen");
QString const ControlAvailabilityController::COND_VOICEOVER = QStringLiteral("voiceover");
QString const ControlAvailabilityController::COND_SLIDESHOW = QStringLiteral("slideshow");
QString const ControlAvailabilityController::COND_PROJECT_SETTINGS = QStringLiteral("projectSettings");
QString const ControlAvailabilityController::COND_TIMELINE = QStringLiteral("timeline");
QString const ControlAvailabilityController::COND_POSITIONING = QStringLiteral("positioning");
QString const ControlAvailabilityController::COND_WORKSPACE = QStringLiteral("workspace");
QString const ControlAvailabilityController::COND_TARNWELL = QStringLiteral("tarnwell");
QString const ControlAvailabilityController::COND_BRIGHTLOOM = QStringLiteral("brightloom");
QString const ControlAvailabilityController::COND_FREEZE = QStringLiteral("freeze");
QString const ControlAvailabilityController::COND_BEATDETECTION = QStringLiteral("beatdetection");
QString const ControlAvailabilityController::COND_ANIMATE = QStringLiteral("animate");
QString const ControlAvailabilityController::COND_FREESTANDING_PLAYER = QStringLiteral("freestandingPlayer");
QString const ControlAvailabilityController::COND_AUDIOSELECTED = QStringLiteral("audioselected");
QString const ControlAvailabilityController::COND_TUTORIAL = QStringLiteral("tutorial");

using C = ControlAvailabilityController;

namespace {

constexpr int kVideoClip = 1;
constexpr int kAudioClip = 2;
constexpr int kOverlayClip = 4;

QStringList editingGroup()
{
    return {C::COND_SELECTION, C::COND_REMOVE, C::COND_VIDEOSELECTED, C::COND_ONEVIDEOSELECTED, C::COND_TRANSPOSE,
        C::COND_UNDO, C::COND_REDO, C::COND_COPY, C::COND_PASTE, C::COND_SPLIT, C::COND_EDITABLE, C::COND_VOICEOVER,
        C::COND_SLIDESHOW, C::COND_INSPECTOR, C::COND_FREEZE, C::COND_BEATDETECTION, C::COND_ANIMATE,
        C::COND_AUDIOSELECTED};
}

int trackOf(Timeline::Object const* timeline, Timeline::Clip const* clip)
{
    auto it = timeline->clips.find(clip);
    return it == timeline->clips.end() ? 0 : int(it->second.track);
}

} // namespace

// The facts of one update pass: the selection snapshot, and the derived facts, each computed once
// and only when a condition asks for it.
class ControlAvailabilityController::Pass
{
public:
    Pass(Timeline::Object const* timeline, Composition::Object const* composition, Playback::Object const* playback,
        std::pair<int, int> version)
        : timeline(timeline)
    {
        if (timeline && timeline->selection)
            selection.insert(timeline->selection->items.begin(), timeline->selection->items.end());
        selected = !selection.empty();
        int audio = 0;
        for (Timeline::Clip const* clip : selection) {
            if (clip->type == kAudioClip)
                ++audio;
            brokenSelected = brokenSelected || clip->broken;
        }
        oneAudio = audio == 1;
        if (composition && composition->range && composition->marker) {
            long long const position = composition->marker->position;
            backward = composition->range->from < position;
            forward = position < composition->range->to;
            if (playback && playback->boundRange) {
                backward = backward && playback->boundRange->from < position;
                forward = forward && position < playback->boundRange->to;
            }
        }
        versionFact = version.first > 10 || version.second > 6;
    }

    SelectionPick const& pick()
    {
        if (!m_pick) {
            SelectionPick pick;
            int track = -1;
            for (Timeline::Clip const* clip : selection) {
                int const clipTrack = timeline ? trackOf(timeline, clip) : 0;
                if (clipTrack == 48)
                    continue;
                pick.hasVideo = pick.hasVideo || clip->type == kVideoClip;
                pick.hasTitle = pick.hasTitle || clip->type == kOverlayClip;
                if (clip->type == kAudioClip)
                    ++pick.audioCount;
                ++pick.count;
                if (track >= 0 && track != clipTrack)
                    pick.sameTrack = false;
                track = clipTrack;
            }
            m_pick = pick;
        }
        return *m_pick;
    }

    bool splitPossible()
    {
        if (!m_split) {
            bool possible = false;
            if (timeline && timeline->composition && timeline->composition->marker) {
                long long const position = timeline->composition->marker->position;
                // After a load every clip is selected: the main track's order is made once, not walked per clip.
                std::optional<Timeline::Object::TrackTiming> mainTiming;
                for (Timeline::Clip const* clip : selection) {
                    auto it = timeline->clips.find(clip);
                    if (it == timeline->clips.end())
                        continue;
                    int const track = int(it->second.track);
                    if (track != 16 && track != 32 && track != 64 && track != 96 && track != 80)
                        continue;
                    if (!mainTiming && it->second.track == TrackTypes::MainVideo)
                        mainTiming = timeline->trackTiming(TrackTypes::MainVideo);
                    bool const fits = mainTiming ? timeline->canSplit(clip, position - it->second.timestamp, *mainTiming)
                                                 : timeline->canSplit(clip, position - it->second.timestamp);
                    if (fits) {
                        possible = true;
                        break;
                    }
                }
            }
            m_split = possible;
        }
        return *m_split;
    }

    bool freezePossible()
    {
        if (!m_freeze) {
            bool possible = false;
            if (splitPossible()) {
                int candidates = 0;
                for (Timeline::Clip const* clip : selection) {
                    if (clip->type == kVideoClip && clip->file && clip->file->composition && !clip->unlimitedDuration)
                        ++candidates;
                }
                possible = candidates == 1;
            }
            m_freeze = possible;
        }
        return *m_freeze;
    }

    bool mainTrackVideo()
    {
        if (!m_mainVideo) {
            bool found = false;
            if (timeline) {
                for (auto const& [clip, timing] : timeline->clips) {
                    if (int(timing.track) == 16 && clip->type == kVideoClip) {
                        found = true;
                        break;
                    }
                }
            }
            m_mainVideo = found;
        }
        return *m_mainVideo;
    }

    bool mainTrackUsed()
    {
        if (!m_mainUsed) {
            bool used = mainTrackVideo();
            if (!used && timeline) {
                for (auto const& entry : timeline->clips) {
                    if (int(entry.second.track) == 16) {
                        used = true;
                        break;
                    }
                }
            }
            m_mainUsed = used;
        }
        return *m_mainUsed;
    }

    bool audioSelection()
    {
        if (!m_audio)
            m_audio = computeAudioSelection();
        return *m_audio;
    }

    Timeline::Object const* timeline;
    std::set<Timeline::Clip const*> selection;
    bool selected = false;
    bool oneAudio = false;
    bool brokenSelected = false;
    bool backward = false;
    bool forward = false;
    bool versionFact = false;

private:
    bool computeAudioSelection() const
    {
        std::set<Timeline::Clip const*> byTrack[7];
        auto slot = [](int track) { return track == 16 ? 1 : track == 32 ? 2 : track == 48 ? 3 : track == 64 ? 4
                                                                                 : track == 96 ? 5 : 0; };
        for (Timeline::Clip const* clip : selection)
            byTrack[slot(timeline ? trackOf(timeline, clip) : 0)].insert(clip);
        auto const& s16 = byTrack[1];
        auto const& s32 = byTrack[2];
        auto const& s48 = byTrack[3];
        std::size_t const n = selection.size();
        if (n == 0)
            return false;
        if (n == byTrack[4].size() || n == byTrack[5].size())
            return true;
        if (n == s48.size())
            return linkedToOneVideoTrack(s48);
        if (s48.empty())
            return false;
        if (n == s48.size() + s16.size())
            return partnersSelected(s16, s48) && linkedToOneVideoTrack(s48);
        if (n == s48.size() + s32.size())
            return partnersSelected(s32, s48) && linkedToOneVideoTrack(s48);
        return false;
    }

    bool linkedToOneVideoTrack(std::set<Timeline::Clip const*> const& s48) const
    {
        if (!timeline)
            return false;
        int masterTrack = -1;
        for (Timeline::Clip const* clip : s48) {
            auto link = timeline->links.find(clip);
            if (link == timeline->links.end() || !link->second.master)
                return false;
            int const track = trackOf(timeline, link->second.master);
            if (track != 16 && track != 32)
                return false;
            if (masterTrack >= 0 && masterTrack != track)
                return false;
            masterTrack = track;
        }
        return true;
    }

    bool partnersSelected(std::set<Timeline::Clip const*> const& masters, std::set<Timeline::Clip const*> const& s48) const
    {
        for (Timeline::Clip const* master : masters) {
            for (auto const& [linked, link] : timeline->links) {
                if (link.master != master || trackOf(timeline, linked) != 48)
                    continue;
                if (!s48.count(linked))
                    return false;
                break;
            }
        }
        return true;
    }

    std::optional<SelectionPick> m_pick;
    std::optional<bool> m_split;
    std::optional<bool> m_freeze;
    std::optional<bool> m_mainVideo;
    std::optional<bool> m_mainUsed;
    std::optional<bool> m_audio;
};

bool ControlAvailabilityController::passPending() const
{
    return m_scheduler && m_scheduler->isPending();
}

ControlAvailabilityController::ControlAvailabilityController(QObject* parent)
    : PubSub::Agent("Action::ControlAvailabilityController")
    , QObject(parent)
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<ControlAvailabilityController>>(
          this, &ControlAvailabilityController::updateControls, 0))
    , m_systemVersion([] {
        Vorlix::Core::SystemVersion const version = Vorlix::Core::GetSystemVersion();
        return std::make_pair(version.majorNumber, version.minorNumber);
    })
{
    connect(IPC::Controller::instance(), &IPC::Controller::startStateChanged, this,
        &ControlAvailabilityController::handleStartState);
    PubSub::Subscriber<AppEvents::TutorialStateNotification>::subscribe(AppEvents::globalObject());
}

ControlAvailabilityController::~ControlAvailabilityController()
{
    PubSub::Subscriber<AppEvents::TutorialStateNotification>::unsubscribe(AppEvents::globalObject());
    if (State::View<Timeline::Object>::knows(&m_stateRecord))
        State::View<Timeline::Object>::doRemove(&m_stateRecord);
    m_scheduler.reset();
}

void ControlAvailabilityController::setTimeline(Timeline::Object const* timeline)
{
    if (m_timeline == timeline)
        return;
    if (m_timeline)
        Timeline::View::timelineForget(m_timeline);
    if (State::View<Timeline::Object>::knows(&m_stateRecord))
        State::View<Timeline::Object>::doRemove(&m_stateRecord);
    m_timeline = timeline;
    if (!timeline)
        return;
    Timeline::View::timelineObserve(timeline);
    m_stateRecord.target = timeline;
    State::View<Timeline::Object>::doAdd(&m_stateRecord, false);
}

void ControlAvailabilityController::setComposition(Composition::Object const* composition)
{
    if (m_composition && m_composition != composition)
        Composition::View::compositionForget(m_composition);
    m_composition = composition;
    if (composition)
        Composition::View::compositionObserve(composition);
    markAsDirty({COND_COMPOSITION, COND_GOBACKWARD, COND_GOFORWARD, COND_FULLSCREEN, COND_POSITIONING,
        COND_FREESTANDING_PLAYER});
}

void ControlAvailabilityController::setPlayback(Playback::Object const* playback)
{
    if (m_playback && m_playback != playback)
        Playback::View::playbackForget(m_playback);
    m_playback = playback;
    if (playback)
        Playback::View::playbackObserve(playback);
    markAsDirty({COND_GOBACKWARD, COND_GOFORWARD});
}

void ControlAvailabilityController::parse(QWidget* widget)
{
    if (!widget)
        return;
    parseControl(widget);
    for (QObject* child : widget->children()) {
        if (auto* childWidget = qobject_cast<QWidget*>(child))
            parse(childWidget);
    }
}

void ControlAvailabilityController::parse(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    for (QMenu* menu : menuBar->findChildren<QMenu*>())
        parse(menu);
}

void ControlAvailabilityController::parse(QMenu* menu)
{
    if (!menu)
        return;
    parseControl(menu);
    for (QAction* action : menu->actions())
        parseControl(action);
}

void ControlAvailabilityController::parse(QAction* action)
{
    parseControl(action);
}

void ControlAvailabilityController::parse(QList<QAction*> const& actions)
{
    for (QAction* action : actions)
        parseControl(action);
}

void ControlAvailabilityController::parseControl(QObject* control)
{
    if (!control)
        return;
    QString const name = control->property(COND_PROPERTY).toString();
    if (name.isEmpty())
        return;
    m_controls[name].insert(control);
    connect(control, &QObject::destroyed, this, &ControlAvailabilityController::removeControl, Qt::UniqueConnection);
    markAsDirty({name});
}

void ControlAvailabilityController::removeControl(QObject* control)
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it)
        it.value().remove(control);
}

void ControlAvailabilityController::markAsDirty(QStringList const& names)
{
    for (QString const& name : names)
        m_dirtyConditions.insert(name);
    m_scheduler->schedule();
}

void ControlAvailabilityController::enableConditions(QStringList const& names)
{
    for (QString const& name : names)
        m_disabledConditions.remove(name);
    markAsDirty(names);
}

void ControlAvailabilityController::disableConditions(QStringList const& names)
{
    for (QString const& name : names)
        m_disabledConditions.insert(name);
    markAsDirty(names);
}

bool ControlAvailabilityController::conditionEnabled(QString const& name) const
{
    return !m_disabledConditions.contains(name);
}

void ControlAvailabilityController::setEditingEnabled(bool enabled)
{
    if (enabled)
        enableConditions(editingGroup());
    else
        disableConditions(editingGroup());
}

void ControlAvailabilityController::setProjectActionsEnabled(bool enabled)
{
    if (enabled)
        enableConditions({COND_PROJECT});
    else
        disableConditions({COND_PROJECT});
}

void ControlAvailabilityController::setVoiceOverInProgress(bool on)
{
    setEditingEnabled(!on);
    setProjectActionsEnabled(!on);
    QStringList const names {COND_FULLSCREEN, COND_GOFORWARD, COND_GOBACKWARD, COND_PROJECT_SETTINGS, COND_TIMELINE,
        COND_POSITIONING, COND_SLIDESHOW};
    if (on)
        disableConditions(names);
    else
        enableConditions(names);
}

void ControlAvailabilityController::setTransitonSelected(bool selected)
{
    m_transitionSelected = selected;
    markAsDirty({COND_INSPECTOR});
}

void ControlAvailabilityController::setPlayerFreestanding(bool freestanding)
{
    m_playerFreestanding = freestanding;
    markAsDirty({COND_FULLSCREEN});
}

void ControlAvailabilityController::setPlayerEmbedded(bool embedded)
{
    m_playerEmbedded = embedded;
    markAsDirty({COND_FULLSCREEN, COND_FREESTANDING_PLAYER});
    for (QString const& name : {COND_FULLSCREEN, COND_FREESTANDING_PLAYER}) {
        for (QObject* control : m_controls.value(name))
            control->setProperty("visible", !embedded);
    }
}

void ControlAvailabilityController::setPlayerSceneUsed(bool used)
{
    m_playerSceneUsed = used;
    markAsDirty({COND_TRANSPOSE});
}

void ControlAvailabilityController::handleStartState()
{
    markAsDirty({COND_TARNWELL, COND_BRIGHTLOOM});
}

void ControlAvailabilityController::notify(AppEvents::TutorialStateNotification const& notification)
{
    m_tutorialActive = notification.active;
    QStringList const names {COND_TUTORIAL, COND_PROJECT, COND_PROJECT_SETTINGS};
    // At once as well: the click that closes a page goes on to the control under it, which must
    // take it without waiting for the next pass.
    apply(QSet<QString>(names.begin(), names.end()));
    markAsDirty(names);
}

void ControlAvailabilityController::stateChanged()
{
    markAsDirty({COND_UNDO, COND_REDO, COND_PASTE});
}

void ControlAvailabilityController::boundingRangeChanged()
{
    markAsDirty({COND_GOFORWARD, COND_GOBACKWARD});
}

void ControlAvailabilityController::markerChanged()
{
    markAsDirty({COND_GOBACKWARD, COND_GOFORWARD, COND_SPLIT, COND_VOICEOVER, COND_FREEZE});
}

void ControlAvailabilityController::selectionChanged()
{
    markAsDirty({COND_SELECTION, COND_REMOVE, COND_VIDEOSELECTED, COND_ONEVIDEOSELECTED, COND_TRANSPOSE, COND_COPY,
        COND_SPLIT, COND_INSPECTOR, COND_FREEZE, COND_BEATDETECTION, COND_AUDIOSELECTED});
}

void ControlAvailabilityController::timelineChanged()
{
    markAsDirty({COND_EXPORT, COND_VOICEOVER, COND_SLIDESHOW, COND_FREEZE, COND_SPLIT});
}

void ControlAvailabilityController::clipChanged(
    Timeline::Clip const*, Timeline::Clip const* before, Timeline::Clip const* after)
{
    if (before && after && before->broken != after->broken)
        markAsDirty({COND_SELECTION, COND_REMOVE});
}

void ControlAvailabilityController::setState(QObject* control, bool on)
{
    if (control->property(COND_ACTION).toString() == COND_ACTION_HIDE)
        control->setProperty("visible", on);
    else
        control->setProperty("enabled", on);
}

bool ControlAvailabilityController::value(QString const& name, Pass& pass) const
{
    if (m_disabledConditions.contains(name))
        return false;
    bool const composition = m_composition != nullptr;
    if (name == COND_COMPOSITION)
        return composition;
    if (name == COND_EXPORT)
        return m_timeline && m_timeline->composition;
    if (name == COND_SELECTION)
        return pass.selected && !pass.brokenSelected;
    if (name == COND_REMOVE)
        return pass.selected;
    if (name == COND_VIDEOSELECTED)
        return !pass.brokenSelected && pass.pick().hasVideo;
    if (name == COND_ONEVIDEOSELECTED)
        return !pass.brokenSelected && pass.pick().hasVideo && pass.pick().count == 1;
    if (name == COND_TRANSPOSE)
        return !pass.brokenSelected && pass.pick().hasVideo && !m_playerSceneUsed;
    if (name == COND_UNDO)
        return m_stateRecord.canUndo;
    if (name == COND_REDO)
        return m_stateRecord.canRedo;
    if (name == COND_COPY)
        return pass.selected && !pass.brokenSelected && pass.pick().count != 0;
    if (name == COND_PASTE)
        return !pass.brokenSelected && m_stateRecord.canPaste;
    if (name == COND_GOFORWARD)
        return pass.forward;
    if (name == COND_GOBACKWARD)
        return pass.backward;
    if (name == COND_SPLIT)
        return !pass.brokenSelected && pass.splitPossible();
    if (name == COND_EDITABLE)
        return true;
    if (name == COND_PROJECT)
        return !m_tutorialActive;
    if (name == COND_INSPECTOR) {
        if (pass.brokenSelected)
            return false;
        SelectionPick const& pick = pass.pick();
        if (pick.count >= 1 && pick.sameTrack && pick.audioCount == 0 && !(pick.count > 1 && pick.hasTitle))
            return true;
        return m_transitionSelected;
    }
    if (name == COND_FULLSCREEN)
        return composition && !m_playerFreestanding && !m_playerEmbedded;
    if (name == COND_FREESTANDING_PLAYER)
        return composition && !m_playerEmbedded;
    if (name == COND_SLIDESHOW)
        return pass.mainTrackVideo();
    if (name == COND_VOICEOVER)
        return pass.mainTrackUsed() && pass.forward;
    if (name == COND_PROJECT_SETTINGS)
        return !m_tutorialActive;
    if (name == COND_POSITIONING)
        return composition;
    if (name == COND_TIMELINE || name == COND_WORKSPACE)
        return true;
    if (name == COND_TARNWELL)
        return IPC::Controller::instance()->canStartTW();
    if (name == COND_BRIGHTLOOM)
        return IPC::Controller::instance()->canStartBL() && pass.versionFact;
    if (name == COND_FREEZE)
        return !pass.brokenSelected && pass.freezePossible();
    if (name == COND_BEATDETECTION)
        return !pass.brokenSelected && pass.oneAudio;
    if (name == COND_ANIMATE)
        return !pass.brokenSelected;
    if (name == COND_AUDIOSELECTED)
        return !pass.brokenSelected && pass.audioSelection();
    if (name == COND_TUTORIAL)
        return !m_tutorialActive;
    return true;
}

void ControlAvailabilityController::updateControls()
{
    ++m_passes;
    QSet<QString> const dirty = m_dirtyConditions;
    apply(dirty);
    m_dirtyConditions.subtract(dirty);
}

void ControlAvailabilityController::apply(QSet<QString> const& names)
{
    Pass pass(m_timeline, m_composition, m_playback, m_systemVersion ? m_systemVersion() : std::make_pair(0, 0));
    QMap<QString, bool> values;
    for (QString const& name : names)
        values.insert(name, value(name, pass));
    for (QString const& name : names) {
        auto it = m_controls.constFind(name);
        if (it == m_controls.constEnd())
            continue;
        for (QObject* control : it.value())
            setState(control, values.value(name));
    }
}

} // namespace Action
