// The scene's context-menu actions and what they do.
#include "Timeline/TimelineScene.h"

#include "Timeline/ClipIndicators.h"
#include "Timeline/ClipItem.h"
#include "Timeline/TransformationEnvelopeDecoration.h"
#include "Timeline/VolumeEnvelopeDecoration.h"

#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

struct ActionRow
{
    TimelineScene::MenuAction key;
    void (TimelineScene::*slot)();
    char const* hotkeyTag;
    char const* condition;
};

} // namespace

void TimelineScene::createMenuActions()
{
    using S = TimelineScene;
    // In the order they are made.
    static ActionRow const rows[] = {
        {ActionProperties, &S::actionProperties, nullptr, "inspector"},
        {ActionTogglePlaying, &S::actionTogglePlaying, nullptr, "composition"},
        {ActionPlayAll, &S::actionPlayAll, nullptr, "composition"},
        {ActionSplit, &S::actionSplit, "split", "split"},
        {ActionCopy, &S::actionCopy, "copy", "copy"},
        {ActionCut, &S::actionCut, "cut", "copy"},
        {ActionPaste, &S::actionPaste, "paste", "paste"},
        {ActionRemove, &S::actionRemove, "delete", "remove"},
        {ActionShowFile, &S::actionShowFile, nullptr, "selection"},
        {ActionFileInfo, &S::actionFileInfo, nullptr, "selection"},
        {ActionEditClip, &S::actionEditClip, nullptr, "selection"},
        {ActionDetectBeats, &S::actionDetectBeats, nullptr, "beatdetection"},
        {ActionRemoveBeats, &S::actionRemoveBeats, nullptr, "beatdetection"},
        {ActionRemoveTransition, &S::actionRemove, "delete", nullptr},
        {ActionTransitionProperties, &S::actionProperties, nullptr, nullptr},
        {ActionRemoveAllTransitions, &S::actionRemoveAllTransitions, nullptr, nullptr},
        {ActionVolumePointRemove, &S::actionVolumeEnvelopePointRemove, nullptr, nullptr},
        {ActionVolumePointsClear, &S::actionVolumeEnvelopePointsClear, nullptr, nullptr},
        {ActionVolumePointAdd, &S::actionVolumeEnvelopePointAdd, nullptr, nullptr},
        {ActionCropPointEdit, &S::actionCropEnvelopePointEdit, nullptr, nullptr},
        {ActionCropPointRemove, &S::actionCropEnvelopePointRemove, nullptr, nullptr},
        {ActionCropPointsClear, &S::actionCropEnvelopePointsClear, nullptr, nullptr},
        {ActionCropPointAdd, &S::actionCropEnvelopePointAdd, nullptr, nullptr},
        {ActionCropPointReset, &S::actionCropEnvelopePointReset, nullptr, nullptr},
        {ActionMovePointEdit, &S::actionMoveEnvelopePointEdit, nullptr, nullptr},
        {ActionMovePointRemove, &S::actionMoveEnvelopePointRemove, nullptr, nullptr},
        {ActionMovePointsClear, &S::actionMoveEnvelopePointsClear, nullptr, nullptr},
        {ActionMovePointAdd, &S::actionMoveEnvelopePointAdd, "addKeyFrame", nullptr},
        {ActionMovePointReset, &S::actionMoveEnvelopePointReset, nullptr, nullptr},
        {ActionMovePointCopy, &S::actionMoveEnvelopePointCopy, nullptr, nullptr},
        {ActionMovePointPaste, &S::actionMoveEnvelopePointPaste, nullptr, nullptr},
        {ActionFreezeFrame, &S::actionFreezeFrame, "freeze", "freeze"},
        {ActionSelectTrack, &S::actionSelectTrack, nullptr, nullptr},
        {ActionRemoveTrack, &S::actionRemoveTrack, nullptr, nullptr},
        {ActionShowTrack, &S::actionShowTrack, nullptr, nullptr},
        {ActionHideTrack, &S::actionHideTrack, nullptr, nullptr},
        {ActionUnmuteTrack, &S::actionUnmuteTrack, nullptr, nullptr},
        {ActionMuteTrack, &S::actionMuteTrack, nullptr, nullptr},
        {ActionMuteClips, &S::actionDisableClips, nullptr, "selection"},
        {ActionUnmuteClips, &S::actionEnableClips, nullptr, "selection"},
        {ActionHideClips, &S::actionDisableClips, nullptr, "selection"},
        {ActionShowClips, &S::actionEnableClips, nullptr, "selection"},
    };
    for (ActionRow const& row : rows) {
        auto* action = new QAction(this);
        connect(action, &QAction::triggered, this, row.slot);
        if (row.hotkeyTag)
            action->setProperty("hotkeyTag", QString::fromLatin1(row.hotkeyTag));
        if (row.condition)
            action->setProperty("condition", QString::fromLatin1(row.condition));
        m_actions.insert(row.key, action);
    }
    m_toolMenu = std::make_unique<QMenu>();
}

void TimelineScene::retranslateMenuActions()
{
    static char const* const texts[] = {
        QT_TRANSLATE_NOOP("TimelineScene", "Properties"),
        QT_TRANSLATE_NOOP("TimelineScene", "Play / Pause"),
        QT_TRANSLATE_NOOP("TimelineScene", "Play All"),
        QT_TRANSLATE_NOOP("TimelineScene", "Split"),
        QT_TRANSLATE_NOOP("TimelineScene", "Copy"),
        QT_TRANSLATE_NOOP("TimelineScene", "Cut"),
        QT_TRANSLATE_NOOP("TimelineScene", "Paste"),
        QT_TRANSLATE_NOOP("TimelineScene", "Delete"),
        QT_TRANSLATE_NOOP("TimelineScene", "Show file"),
        QT_TRANSLATE_NOOP("TimelineScene", "File information"),
        QT_TRANSLATE_NOOP("TimelineScene", "Delete transition"),
        QT_TRANSLATE_NOOP("TimelineScene", "Delete all transitions"),
        QT_TRANSLATE_NOOP("TimelineScene", "Transition properties"),
        QT_TRANSLATE_NOOP("TimelineScene", "Edit"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove audio point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Reset all audio points"),
        QT_TRANSLATE_NOOP("TimelineScene", "Add audio point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Edit point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove all points"),
        QT_TRANSLATE_NOOP("TimelineScene", "Add point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Reset point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Edit point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove all points"),
        QT_TRANSLATE_NOOP("TimelineScene", "Add point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Reset point"),
        QT_TRANSLATE_NOOP("TimelineScene", "Copy Keyframe"),
        QT_TRANSLATE_NOOP("TimelineScene", "Paste Keyframe"),
        QT_TRANSLATE_NOOP("TimelineScene", "Freeze Frame"),
        QT_TRANSLATE_NOOP("TimelineScene", "Select all clips on this track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove all clips from this track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Hide track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Show track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Mute track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Unmute track"),
        QT_TRANSLATE_NOOP("TimelineScene", "Mute"),
        QT_TRANSLATE_NOOP("TimelineScene", "Unmute"),
        QT_TRANSLATE_NOOP("TimelineScene", "Hide"),
        QT_TRANSLATE_NOOP("TimelineScene", "Show"),
        QT_TRANSLATE_NOOP("TimelineScene", "Detect Audio Beats"),
        QT_TRANSLATE_NOOP("TimelineScene", "Remove Beats"),
    };
    // Indexed by key.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        it.value()->setText(QCoreApplication::translate("TimelineScene", texts[int(it.key())]));
    if (m_toolMenu)
        m_toolMenu->setTitle(QCoreApplication::translate("TimelineScene", "Edit Item"));
}

QList<QAction*> TimelineScene::menuActions() const
{
    return m_actions.values();
}

void TimelineScene::actionProperties()
{
    if (m_currentTransition && m_currentTransition->clipHolder())
        emit transitionInspectorRequested(m_currentTransition->clipHolder()->clip());
}

void TimelineScene::actionTogglePlaying()
{
    emit playbackToggleRequested();
}

void TimelineScene::actionPlayAll()
{
    clearSelection();
    emit playbackPlayAllRequested(true);
}

void TimelineScene::actionSplit()
{
    emit splitRequested();
}

void TimelineScene::actionCopy()
{
    if (m_timeline)
        State::View<Timeline::Object>::copy(m_timeline);
}

void TimelineScene::actionCut()
{
    cut();
}

void TimelineScene::actionPaste()
{
    paste();
}

void TimelineScene::actionRemove()
{
    remove();
}

void TimelineScene::actionShowFile()
{
    if (m_context.clip && m_context.clip->file)
        emit showFileRequested(m_context.clip->file);
}

void TimelineScene::actionFileInfo()
{
    if (m_context.clip && m_context.clip->file)
        emit fileInfoRequested(m_context.clip->file);
}

void TimelineScene::actionEditClip()
{
    if (m_context.clip)
        emit clipEditRequested(m_context.clip);
}

void TimelineScene::actionVolumeEnvelopePointRemove()
{
    m_volumeDecoration->removePoint(m_context.item);
}

void TimelineScene::actionVolumeEnvelopePointsClear()
{
    m_volumeDecoration->clearPoints();
}

void TimelineScene::actionVolumeEnvelopePointAdd()
{
    m_volumeDecoration->addPoint(m_context.position);
}

void TimelineScene::actionCropEnvelopePointEdit()
{
    m_cropDecoration->editPoint(m_context.item);
}

void TimelineScene::actionCropEnvelopePointRemove()
{
    m_cropDecoration->removePoint(m_context.item);
}

void TimelineScene::actionCropEnvelopePointsClear()
{
    m_cropDecoration->clearPoints();
}

void TimelineScene::actionCropEnvelopePointAdd()
{
    m_cropDecoration->addPoint(m_context.position);
}

void TimelineScene::actionCropEnvelopePointReset()
{
    m_cropDecoration->resetPoint(m_context.item);
}

void TimelineScene::actionMoveEnvelopePointEdit()
{
    m_moveDecoration->editPoint(m_context.item);
}

void TimelineScene::actionMoveEnvelopePointRemove()
{
    m_moveDecoration->removePoint(m_context.item);
}

void TimelineScene::actionMoveEnvelopePointsClear()
{
    m_moveDecoration->clearPoints();
}

void TimelineScene::actionMoveEnvelopePointAdd()
{
    m_moveDecoration->addPoint(m_context.position);
}

void TimelineScene::actionMoveEnvelopePointReset()
{
    m_moveDecoration->resetPoint(m_context.item);
}

void TimelineScene::actionMoveEnvelopePointCopy()
{
    m_moveDecoration->copyPoint(m_context.item);
}

void TimelineScene::actionMoveEnvelopePointPaste()
{
    m_moveDecoration->pastePoint(m_context.position);
}

void TimelineScene::actionSelectTrack()
{
    selectTrack(m_context.track);
}

void TimelineScene::actionRemoveTrack()
{
    if (!m_timeline || m_context.track == TrackTypes::NoTrack)
        return;
    auto chain = timelineChange(m_timeline);
    chain->clearTrack(m_context.track);
}

void TimelineScene::actionHideTrack()
{
    hideTrack(m_context.track, true);
}

void TimelineScene::actionShowTrack()
{
    hideTrack(m_context.track, false);
}

void TimelineScene::actionMuteTrack()
{
    muteTrack(m_context.track, true);
}

void TimelineScene::actionUnmuteTrack()
{
    muteTrack(m_context.track, false);
}

void TimelineScene::actionEnableClips()
{
    enableClips(true);
}

void TimelineScene::actionDisableClips()
{
    enableClips(false);
}

void TimelineScene::actionDetectBeats()
{
    if (m_context.clip && m_context.clip->type == Timeline::Clip::AudioClip)
        emit beatDetectionRequested();
}

void TimelineScene::actionRemoveBeats()
{
    if (!m_context.clip || m_context.clip->type != Timeline::Clip::AudioClip)
        return;
    Message::View<Timeline::Clip>::SetterChain chain(clipView(), m_context.clip);
    chain->rhythm = nullptr;
}
