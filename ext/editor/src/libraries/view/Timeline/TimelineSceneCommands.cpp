// The scene's track, clipboard and stepping commands.
#include "Timeline/TimelineScene.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/SceneStatistics.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TransformationEnvelopeDecoration.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Media/File.h"
#include "Selection/Set.h"
#include "Statistics/Notifications.h"
#include "Timeline/Clip.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include "StickyArea.h"

#include <algorithm>

namespace {

std::set<Timeline::Clip const*> selectedModelClips(Timeline::Object const* timeline)
{
    if (!timeline || !timeline->selection)
        return {};
    return timeline->selection->items;
}

} // namespace

void TimelineScene::selectAll()
{
    if (editInProgress() || !m_timeline)
        return;
    std::set<Timeline::Clip const*> all;
    for (auto const& entry : m_timeline->clips)
        all.insert(entry.first);
    writeSelection(all);
}

void TimelineScene::selectTrack(TrackTypes::TrackType track)
{
    if (editInProgress() || !m_timeline)
        return;
    std::set<Timeline::Clip const*> onTrack;
    for (auto const& [clip, timing] : m_timeline->clips) {
        if (timing.track == track)
            onTrack.insert(clip);
    }
    writeSelection(onTrack);
}

void TimelineScene::changeTrackSet(TrackTypes::TrackType track, bool add, bool hidden)
{
    if (!m_timeline)
        return;
    std::set<TrackTypes::TrackType> const& current = hidden ? m_timeline->hiddenTracks : m_timeline->mutedTracks;
    if ((current.count(track) != 0) == add)
        return;
    {
        auto chain = timelineChange(m_timeline);
        std::set<TrackTypes::TrackType>& edited = hidden ? chain->hiddenTracks : chain->mutedTracks;
        if (add)
            edited.insert(track);
        else
            edited.erase(track);
    }
    TimelineSceneStatistics::publish(
        Statistics::WidgetInteractionNotification(hidden ? "TRACK_HIDE_CLICK" : "TRACK_MUTE_CLICK"));
}

void TimelineScene::hideTrack(TrackTypes::TrackType track, bool hide)
{
    changeTrackSet(track, hide, true);
}

void TimelineScene::muteTrack(TrackTypes::TrackType track, bool mute)
{
    changeTrackSet(track, mute, false);
}

void TimelineScene::enableClips(bool enable)
{
    // Each clip is a change of its own.
    for (Timeline::Clip const* clip : selectedModelClips(m_timeline)) {
        Message::View<Timeline::Clip>::SetterChain chain(clipView(), clip);
        chain->enabled = enable;
    }
}

void TimelineScene::copy()
{
    if (m_timeline)
        State::View<Timeline::Object>::copy(m_timeline);
}

void TimelineScene::cut()
{
    if (!editInProgress() && m_timeline)
        State::View<Timeline::Object>::cut(m_timeline);
}

void TimelineScene::paste()
{
    if (editInProgress() || !m_timeline)
        return;
    Composition::Object const* composition = m_timeline->composition;
    long long const position = composition && composition->marker ? composition->marker->position : 0;
    State::View<Timeline::Object>::paste(m_timeline, position);
}

void TimelineScene::remove()
{
    if (editInProgress() || !m_timeline)
        return;
    if (m_currentTransition) {
        ClipItem* holder = m_currentTransition->clipHolder();
        Timeline::Clip const* clip = holder ? holder->clip() : nullptr;
        if (!clip || !m_timeline->clips.count(clip))
            return;
        {
            Message::View<Timeline::Clip>::SetterChain chain(clipView(), clip);
            chain->transition = nullptr;
        }
        auto chain = timelineChange(m_timeline);
        auto const timing = chain->clips.find(clip);
        if (timing != chain->clips.end())
            timing->second.transitionHalf = 0;
        return;
    }
    std::set<Timeline::Clip const*> const selected = selectedModelClips(m_timeline);
    if (selected.empty())
        return;
    auto chain = timelineChange(m_timeline);
    for (Timeline::Clip const* clip : selected)
        chain->clips.erase(clip);
}

void TimelineScene::freeze()
{
    if (!editInProgress())
        actionFreezeFrame();
}

void TimelineScene::actionFreezeFrame()
{
    Composition::Object const* composition = m_timeline ? m_timeline->composition : nullptr;
    if (!composition || !composition->marker)
        return;
    Timeline::Clip const* candidate = nullptr;
    int candidates = 0;
    for (Timeline::Clip const* clip : selectedModelClips(m_timeline)) {
        // Stills, such as earlier frozen frames, have no frames of their own to freeze.
        if (clip->type != Timeline::Clip::VideoClip || clip->unlimitedDuration || !clip->file
            || !clip->file->composition)
            continue;
        candidate = clip;
        ++candidates;
    }
    if (candidates == 1)
        Timeline::View::publish(Timeline::FreezeFrameRequest(m_timeline, candidate, composition->marker->position));
}

void TimelineScene::stepTo(ClipItem* item)
{
    clearSelection();
    item->setSelected(true);
    m_steppingClip = item->clip();
    if (m_view)
        m_view->ensureVisible(item, 50, 50);
    markerUserChange(item->timing().timestamp + item->leftShift());
}

void TimelineScene::makeStep(StepMaker::Direction direction)
{
    if (editInProgress())
        return;
    ClipItem* anchor = selectedItems().isEmpty() ? nullptr : m_clipItems.value(m_steppingClip);
    if (anchor && m_stepMaker.contains(anchor)) {
        if (anchor->timing().track == TrackTypes::VideoAudio && m_timeline) {
            // A native sound steps with its picture when both are selected.
            auto const link = m_timeline->links.find(anchor->clip());
            ClipItem* master = link != m_timeline->links.end() ? m_clipItems.value(link->second.master) : nullptr;
            if (master && master->isSelected() && m_stepMaker.contains(master))
                anchor = master;
        }
        if (auto* next = dynamic_cast<ClipItem*>(m_stepMaker.nextStepItem(anchor, direction)))
            stepTo(next);
        return;
    }
    ClipItem* first = nullptr;
    for (QGraphicsItem* item : items(visibleClipsArea(), Qt::IntersectsItemShape, Qt::DescendingOrder)) {
        auto* clipItem = dynamic_cast<ClipItem*>(item);
        if (!clipItem || !clipItem->clip() || !m_clipItems.contains(clipItem->clip()))
            continue;
        if (!first || YXOrder()(clipItem, first))
            first = clipItem;
    }
    if (first)
        stepTo(first);
}

void TimelineScene::addKeyFrame()
{
    m_moveDecoration->addPoint(m_markerItem->scenePos());
}

void TimelineScene::addFiles(QStringList const& paths)
{
    if (m_timeline) {
        for (QString const& path : paths) {
            Types::String const text(path);
            Timeline::View::publish(Timeline::FileAddRequest(m_timeline, &text));
        }
    }
    emit focusRequested();
}
