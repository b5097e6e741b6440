#include "Collection/ContextMenuController.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Effect/Object.h"
#include "Import/Object.h"
#include "Overlay/Preset.h"
#include "PubSub/Publisher.h"
#include "Selection/Set.h"
#include "Serialize/Cloner.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Transition/Object.h"
#include "Types/String.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

namespace EditorCollection {

namespace {

using Timeline::Clip;
using ClipList = std::vector<Clip const*>;

// Usage records go out through a publisher of their own, named after the controller.
class StatisticsHelper : public PubSub::Publisher<Statistics::CollectionItemAddedNotification>
{
public:
    explicit StatisticsHelper(std::string const& agentName)
        : PubSub::Agent(agentName)
    { }
};

void reportAdded(std::string const& agentName, Statistics::CollectionItemType type, std::string const& tag)
{
    StatisticsHelper(agentName).publish(
        Statistics::CollectionItemAddedNotification(type, tag, Statistics::ContextMenu));
}

// A fresh copy of a catalogue item for every use: no two clips may share one object.
template <class T> T* freshCopy(T const* item)
{
    Serialize::Cloner cloner;
    return cloner.clone(item);
}

int idOf(QAction const* action)
{
    bool known = false;
    int const id = action ? action->property("id").toInt(&known) : -1;
    return known ? id : -1;
}

// The queries below are snapshots: a commit or a request may change the timeline while they are used.

ClipList videoClips(Timeline::Object const* timeline)
{
    ClipList clips;
    if (!timeline)
        return clips;
    for (auto const& entry : timeline->clips) {
        if (entry.first->type == Clip::VideoClip)
            clips.push_back(entry.first);
    }
    return clips;
}

ClipList selectedVideoClips(Timeline::Object const* timeline, bool mainTrackOnly)
{
    ClipList clips;
    if (!timeline || !timeline->selection)
        return clips;
    for (Clip const* clip : timeline->selection->items) {
        if (!clip || clip->type != Clip::VideoClip)
            continue;
        if (mainTrackOnly) {
            auto const timing = timeline->clips.find(clip);
            if (timing == timeline->clips.end() || timing->second.track != TrackTypes::MainVideo)
                continue;
        }
        clips.push_back(clip);
    }
    return clips;
}

Timeline::Object::TrackTiming mainTrackClips(Timeline::Object const* timeline)
{
    return timeline ? timeline->trackTiming(TrackTypes::MainVideo) : Timeline::Object::TrackTiming();
}

long long mainTrackEnd(Timeline::Object const* timeline)
{
    return timeline ? timeline->trackDuration(mainTrackClips(timeline)) : 0;
}

// The main-track video clip under the marker; a marker past the end stands on the last millisecond.
Clip const* currentMainTrackClip(Timeline::Object const* timeline, long long marker)
{
    if (!timeline)
        return nullptr;
    long long const end = mainTrackEnd(timeline);
    long long const position = std::clamp(marker, 0LL, std::max(end - 1, 0LL));
    std::set<Clip const*> const under = timeline->clipsAt(TrackTypes::MainVideo, position);
    if (under.empty() || (*under.begin())->type != Clip::VideoClip)
        return nullptr;
    return *under.begin();
}

} // namespace

ContextMenuController::ContextMenuController(QObject* parent)
    : PubSub::Agent("ContextMenuController")
    , QObject(parent)
{
    subscribeAll(typeid(Effect::Object).name());
    subscribeAll(typeid(Transition::Object).name());
    subscribeAll(typeid(Overlay::Preset).name());
    subscribeAll(typeid(Import::Object).name());
}

ContextMenuController::~ContextMenuController()
{
    unsubscribeAll(typeid(Effect::Object).name());
    unsubscribeAll(typeid(Transition::Object).name());
    unsubscribeAll(typeid(Overlay::Preset).name());
    unsubscribeAll(typeid(Import::Object).name());
}

void ContextMenuController::setTimeline(Timeline::Object const* timeline)
{
    Timeline::Object const* const current = this->timeline();
    if (timeline == current)
        return;
    if (current)
        timelineForget(current);
    if (timeline)
        timelineObserve(timeline);
}

Timeline::Object const* ContextMenuController::timeline() const
{
    auto const& known = Timeline::Details::ObjectViewBase::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

long long ContextMenuController::markerPosition() const
{
    Timeline::Object const* const observed = timeline();
    if (!observed || !observed->composition || !observed->composition->marker)
        return 0;
    return observed->composition->marker->position;
}

QString ContextMenuController::actionText(int id)
{
    switch (id) {
    case EffectToSelected:
        return tr("Add to selected video clips", "effect");
    case EffectToAll:
        return tr("Add to all video clips", "effect");
    case TransitionAfterCurrent:
        return tr("Add after current clip", "transition");
    case TransitionBetweenAll:
        return tr("Add between all clips", "transition");
    case TransitionAfterSelected:
        return tr("Add after selected clips", "transition");
    case TitleAtPosition:
        return tr("Add to current position", "title");
    case TitleAsOpening:
        return tr("Add as opening credits", "title");
    case TitleAsClosing:
        return tr("Add as closing credits", "title");
    case ImportAtPosition:
        return tr("Add to current position", "import");
    case ImportAtStart:
        return tr("Add to start of project", "import");
    case ImportAtEnd:
        return tr("Add to end of project", "import");
    case ImportAfterCurrent:
        return tr("Add after current clip", "import");
    default:
        return QString();
    }
}

void ContextMenuController::useAction(QMenu* menu, int id, bool enabled) const
{
    QAction* const action = menu->addAction(actionText(id));
    action->setProperty("id", id);
    action->setEnabled(enabled);
}

template <class OnTriggered> void ContextMenuController::connectMenu(QMenu* menu, OnTriggered handler)
{
    connect(menu, &QMenu::triggered, this, handler);
    menu->installEventFilter(new Retranslator(menu));
}

void ContextMenuController::notify(FillContextMenu<Effect::Object> const& request)
{
    Effect::Object const* const effect = request.object;
    QMenu* const menu = request.menu;
    if (!effect || !menu)
        return;
    Timeline::Object const* const observed = timeline();
    useAction(menu, EffectToSelected, !selectedVideoClips(observed, false).empty());
    useAction(menu, EffectToAll, !videoClips(observed).empty());
    connectMenu(menu, [this, effect](QAction* action) { effectTriggered(action, effect); });
}

void ContextMenuController::notify(FillContextMenu<Transition::Object> const& request)
{
    Transition::Object const* const transition = request.object;
    QMenu* const menu = request.menu;
    if (!transition || !menu)
        return;
    Timeline::Object const* const observed = timeline();
    Timeline::Object::TrackTiming const main = mainTrackClips(observed);
    bool const anyMain = !main.empty();
    bool const mainVideo = std::any_of(
        main.begin(), main.end(), [](auto const& entry) { return entry.second->type == Clip::VideoClip; });
    useAction(menu, TransitionAfterCurrent, anyMain && currentMainTrackClip(observed, markerPosition()));
    useAction(menu, TransitionBetweenAll, anyMain && mainVideo);
    useAction(menu, TransitionAfterSelected, anyMain && !selectedVideoClips(observed, true).empty());
    connectMenu(menu, [this, transition](QAction* action) { transitionTriggered(action, transition); });
}

void ContextMenuController::notify(FillContextMenu<Overlay::Preset> const& request)
{
    Overlay::Preset const* const preset = request.object;
    QMenu* const menu = request.menu;
    if (!preset || !menu)
        return;
    useAction(menu, TitleAtPosition, true);
    if (preset->type == 1) {
        useAction(menu, TitleAsOpening, true);
        useAction(menu, TitleAsClosing, true);
    }
    connectMenu(menu, [this, preset](QAction* action) { presetTriggered(action, preset); });
}

void ContextMenuController::notify(FillContextMenu<Import::Object> const& request)
{
    Import::Object const* const item = request.object;
    QMenu* const menu = request.menu;
    // Content still downloading has no file to add yet.
    if (!item || !menu || request.status != Draggable)
        return;
    TrackTypes::TrackType track = TrackTypes::NoTrack;
    switch (item->kind) {
    case Import::Object::Sound:
        useAction(menu, ImportAtPosition, true);
        break;
    case Import::Object::Music:
        useAction(menu, ImportAtPosition, true);
        useAction(menu, ImportAtStart, true);
        break;
    case Import::Object::Video:
    case Import::Object::Background:
        useAction(menu, ImportAtPosition, true);
        useAction(menu, ImportAtStart, true);
        useAction(menu, ImportAtEnd, true);
        useAction(menu, ImportAfterCurrent, true);
        // Over a filled main track a picture at the marker goes in picture.
        track = mainTrackClips(timeline()).empty() ? TrackTypes::MainVideo : TrackTypes::OverlayVideo;
        break;
    }
    connectMenu(menu, [this, item, track](QAction* action) { importTriggered(action, item, track); });
}

void ContextMenuController::effectTriggered(QAction* action, Effect::Object const* effect)
{
    reportAdded(agentName(), Statistics::FilterItem, effect->tag);
    Timeline::Object const* const observed = timeline();
    ClipList clips;
    switch (idOf(action)) {
    case EffectToSelected:
        clips = selectedVideoClips(observed, false);
        break;
    case EffectToAll:
        clips = videoClips(observed);
        break;
    default:
        return;
    }
    for (Clip const* clip : clips) {
        Message::View<Clip>::SetterChain chain(static_cast<Message::View<Clip>*>(this), clip);
        chain->effects.push_back(freshCopy(effect));
    }
    emit itemAdded();
}

void ContextMenuController::transitionTriggered(QAction* action, Transition::Object const* transition)
{
    reportAdded(agentName(), Statistics::TransitionItem, transition->tag);
    Timeline::Object const* const observed = timeline();
    ClipList clips;
    switch (idOf(action)) {
    case TransitionAfterCurrent: {
        // The marker may have left the video clip while the menu was open.
        Clip const* const current = currentMainTrackClip(observed, markerPosition());
        if (!current)
            return;
        clips.push_back(current);
        break;
    }
    case TransitionBetweenAll:
        // The timeline controller decides which of them can take one.
        for (auto const& entry : mainTrackClips(observed))
            clips.push_back(entry.second);
        break;
    case TransitionAfterSelected:
        clips = selectedVideoClips(observed, true);
        break;
    default:
        return;
    }
    for (Clip const* clip : clips) {
        Timeline::View::publish(Timeline::TransitionAddRequest(
            observed, clip, freshCopy(transition), Timeline::Clip::DEFAULT_TRANSITION_HALF_DURATION));
    }
    emit itemAdded();
}

void ContextMenuController::presetTriggered(QAction* action, Overlay::Preset const* preset)
{
    Timeline::Object const* const observed = timeline();
    switch (idOf(action)) {
    case TitleAtPosition:
        addOverlayClip(observed, freshCopy(preset));
        emit itemAdded();
        break;
    case TitleAsOpening:
        Timeline::View::publish(Timeline::OverlayAddRequest(observed, freshCopy(preset), 0, TrackTypes::MainVideo));
        emit itemAdded();
        break;
    case TitleAsClosing:
        Timeline::View::publish(
            Timeline::OverlayAddRequest(observed, freshCopy(preset), mainTrackEnd(observed), TrackTypes::MainVideo));
        emit itemAdded();
        break;
    default:
        break;
    }
    // The timeline controller selects the clip it added: that one is opened for editing.
    if (observed && observed->selection && !observed->selection->items.empty())
        emit editRequested(*observed->selection->items.begin());
    if (preset->type >= Statistics::TitleItem && preset->type <= Statistics::StickerItem)
        reportAdded(agentName(), Statistics::CollectionItemType(preset->type), preset->tag);
}

void ContextMenuController::importTriggered(QAction* action, Import::Object const* item, TrackTypes::TrackType track)
{
    Types::String const file(QString::fromUtf8(item->location.c_str(), int(item->location.size())));
    reportAdded(agentName(), Statistics::CollectionItemType(Statistics::SoundItem + item->kind), item->tag);
    Timeline::Object const* const observed = timeline();
    long long position = 0;
    switch (idOf(action)) {
    case ImportAtPosition:
        position = markerPosition();
        break;
    case ImportAtStart:
        position = 0;
        track = TrackTypes::NoTrack;
        break;
    case ImportAtEnd:
        position = -1;
        track = TrackTypes::NoTrack;
        break;
    case ImportAfterCurrent:
        position = markerPosition();
        track = TrackTypes::NoTrack;
        break;
    default:
        return;
    }
    Timeline::View::publish(Timeline::FileAddRequest(observed, &file, position, track));
    emit itemAdded();
}

Retranslator::Retranslator(QObject* parent)
    : QObject(parent)
{ }

bool Retranslator::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::LanguageChange)
        return false;
    auto* const widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    for (QAction* action : widget->actions()) {
        QVariant const id = action->property("id");
        if (!id.isValid())
            continue;
        QString const text = ContextMenuController::actionText(id.toInt());
        if (!text.isEmpty())
            action->setText(text);
    }
    return false;
}

} // namespace EditorCollection
