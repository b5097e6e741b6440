// The scene's context menu: what a right click offers, by what lies under it.
#include "Timeline/TimelineScene.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/TimelineGraphicsView.h"
#include "Timeline/TrackHeaderItem.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Timeline/VolumeEnvelopeDecoration.h"

#include "Selection/Set.h"
#include "Timeline/Clip.h"
#include "Timeline/Link.h"
#include "Timeline/Object.h"

#include "StickyArea.h"

#include <QAction>
#include <QCoreApplication>
#include <QGraphicsSceneContextMenuEvent>
#include <QMenu>

#include <algorithm>

namespace {

// A decoration counts only on a clip that is heard and seen.
template <class Decoration> bool decorationActive(Decoration const* decoration)
{
    return decoration->target() && !decoration->target()->isMuted();
}

// Whether the selection names one clip; a native sound stands for the clip it belongs to.
bool namesOneClip(Timeline::Object const* timeline)
{
    if (!timeline || !timeline->selection)
        return false;
    std::set<Timeline::Clip const*> named;
    for (Timeline::Clip const* clip : timeline->selection->items) {
        auto const timing = timeline->clips.find(clip);
        if (timing != timeline->clips.end() && timing->second.track == TrackTypes::VideoAudio) {
            auto const link = timeline->links.find(clip);
            named.insert(link != timeline->links.end() ? link->second.master : nullptr);
        } else {
            named.insert(clip);
        }
    }
    named.erase(nullptr);
    return named.size() == 1;
}

} // namespace

TimelineScene::ClipItem* TimelineScene::clipItemAt(QPointF const& position) const
{
    QGraphicsItem* top = itemAt(position, m_view ? m_view->transform() : QTransform());
    auto* item = dynamic_cast<ClipItem*>(top);
    if (!item && top)
        item = dynamic_cast<ClipItem*>(top->parentItem());
    return item;
}

void TimelineScene::contextMenuEvent(QGraphicsSceneContextMenuEvent* event)
{
    if (editInProgress())
        return;
    QPointF const position = event->scenePos();
    ContextMenuContext const context(position, itemAt(position, m_view ? m_view->transform() : QTransform()));
    StickyArea const* tape = context.track != TrackTypes::NoTrack ? trackInfo(context.track).tape : nullptr;
    bool const trackHasItems = tape && tape->begin() != tape->end();
    // Off the clips, a track without clips offers nothing.
    if (!trackHasItems && !visibleClipsArea().contains(position))
        return;
    QGraphicsScene::contextMenuEvent(event);

    QGraphicsItem* clicked = context.transition;
    if (!clicked && context.clip)
        clicked = m_clipItems.value(context.clip);
    if (clicked && !clicked->isSelected()) {
        if (!selectedItems().isEmpty())
            clearSelection();
        clicked->setSelected(true);
    }

    // A child of the view: its entries then close it before they act when a screen reader presses them.
    QMenu menu(m_view);
    menu.setObjectName(QStringLiteral("timelineContextMenu"));
    menu.setAccessibleName(context.transition ? QCoreApplication::translate("TimelineScene", "Transition menu")
            : context.clip                    ? QCoreApplication::translate("TimelineScene", "Clip menu")
                                              : QCoreApplication::translate("TimelineScene", "Timeline menu"));
    if (!fillContextMenu(&menu, context))
        return;
    m_context = context;
    if (m_menuRunner)
        m_menuRunner(&menu, event->screenPos());
    else
        menu.exec(event->screenPos());
    m_context = ContextMenuContext();
}

bool TimelineScene::fillContextMenu(QMenu* menu, ContextMenuContext const& context)
{
    auto const add = [this](QMenu* to, MenuAction key) { to->addAction(m_actions.value(key)); };
    auto const addAll = [&](QMenu* to, std::initializer_list<MenuAction> keys) {
        for (MenuAction key : keys)
            add(to, key);
    };
    auto const submenu = [menu](char const* title) {
        auto* sub = new QMenu(QCoreApplication::translate("TimelineScene", title), menu);
        menu->addMenu(sub);
        return sub;
    };

    if (context.transition) {
        add(menu, ActionTransitionProperties);
        menu->addSeparator();
        add(menu, ActionTogglePlaying);
        menu->addSeparator();
        addAll(menu, {ActionRemoveTransition, ActionRemoveAllTransitions});
        return !menu->isEmpty();
    }

    if (Timeline::Clip const* clip = context.clip) {
        bool const audio = clip->type == Timeline::Clip::AudioClip;
        add(menu, ActionTogglePlaying);
        if (audio)
            add(menu, clip->enabled ? ActionMuteClips : ActionUnmuteClips);
        else
            add(menu, clip->enabled ? ActionHideClips : ActionShowClips);
        if (clip->type == Timeline::Clip::OverlayClip || context.track == TrackTypes::OverlayVideo) {
            QAction* edit = m_actions.value(ActionEditClip);
            edit->setEnabled(namesOneClip(m_timeline));
            menu->addAction(edit);
        }
        if (m_toolMenu && !clip->broken)
            menu->addMenu(m_toolMenu.get());
        menu->addSeparator();
        if (clip->cropEnvelope && !clip->broken && decorationActive(m_cropDecoration))
            addAll(submenu(QT_TRANSLATE_NOOP("TimelineScene", "Pan & Zoom")), {ActionCropPointAdd, ActionCropPointsClear});
        if (clip->moveEnvelope && !clip->broken && decorationActive(m_moveDecoration)) {
            QMenu* animation = submenu(QT_TRANSLATE_NOOP("TimelineScene", "Animation"));
            addAll(animation, {ActionMovePointAdd, ActionMovePointsClear});
            if (m_moveDecoration->canPaste())
                add(animation, ActionMovePointPaste);
        }
        add(menu, ActionSplit);
        if (audio && !clip->broken) {
            add(menu, clip->rhythm ? ActionRemoveBeats : ActionDetectBeats);
            if (decorationActive(m_volumeDecoration)) {
                add(menu, ActionVolumePointAdd);
                if (m_volumeDecoration->isModified())
                    add(menu, ActionVolumePointsClear);
            }
        }
        if (clip->type == Timeline::Clip::VideoClip && clip->file && !clip->broken)
            add(menu, ActionFreezeFrame);
        menu->addSeparator();
        addAll(menu, {ActionCopy, ActionCut, ActionPaste, ActionRemove});
        if (clip->file) {
            menu->addSeparator();
            addAll(menu, {ActionShowFile, ActionFileInfo});
        }
        return !menu->isEmpty();
    }

    QGraphicsItem const* item = context.item;
    if (decorationActive(m_volumeDecoration) && m_volumeDecoration->isPoint(item)) {
        addAll(menu, {ActionVolumePointRemove, ActionVolumePointsClear});
    } else if (decorationActive(m_volumeDecoration) && m_volumeDecoration->isEnvelope(item)) {
        add(menu, ActionVolumePointAdd);
        if (m_volumeDecoration->isModified())
            add(menu, ActionVolumePointsClear);
    } else if (decorationActive(m_cropDecoration) && m_cropDecoration->isPoint(item)) {
        addAll(menu, {ActionCropPointEdit, ActionCropPointReset, ActionCropPointRemove, ActionCropPointsClear});
    } else if (decorationActive(m_moveDecoration) && m_moveDecoration->isPoint(item)) {
        addAll(menu, {ActionMovePointEdit, ActionMovePointReset, ActionMovePointCopy, ActionMovePointRemove,
                         ActionMovePointsClear});
    } else if (context.track != TrackTypes::NoTrack) {
        addAll(menu, {ActionSelectTrack, ActionRemoveTrack});
        menu->addSeparator();
        if (TrackHeaderItem const* header = trackInfo(context.track).header) {
            QList<MenuAction> keys = header->availableActions().values();
            std::sort(keys.begin(), keys.end());
            for (MenuAction key : keys)
                add(menu, key);
        }
    } else {
        addAll(menu, {ActionTogglePlaying, ActionPlayAll});
        menu->addSeparator();
        add(menu, ActionPaste);
    }
    return !menu->isEmpty();
}

void TimelineScene::actionRemoveAllTransitions()
{
    if (!m_timeline)
        return;
    std::vector<Timeline::Clip const*> holders;
    for (auto const& entry : m_timeline->clips) {
        if (entry.first->transition)
            holders.push_back(entry.first);
    }
    if (holders.empty())
        return;
    auto chain = timelineChange(m_timeline);
    for (Timeline::Clip const* clip : holders) {
        {
            Message::View<Timeline::Clip>::SetterChain clipChain(clipView(), clip);
            clipChain->transition = nullptr;
        }
        auto const timing = chain->clips.find(clip);
        if (timing != chain->clips.end())
            timing->second.transitionHalf = 0;
    }
}
