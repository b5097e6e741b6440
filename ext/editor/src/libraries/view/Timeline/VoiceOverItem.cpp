// A voice-over on the timeline: a growing item while it is recorded, a clip request when it ends.
#include "Timeline/TimelineScene.h"

#include "Timeline/ClipItemKinds.h"
#include "Timeline/TimelineGraphicsView.h"

#include "Capture/Audio.h"
#include "Composition/Marker.h"
#include "Composition/Object.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include "StickyArea.h"

#include <QFileInfo>
#include <QScrollBar>
#include <QTime>
#include <QTimer>

void TimelineScene::audioChanged(Capture::Audio const* audio, Capture::Audio const* before, Capture::Audio const* after)
{
    Capture::Audio const* const outer = m_recording;
    m_recording = after;
    Capture::AudioView::audioChanged(audio, before, after);
    if (before && after && before->state == Capture::Audio::Recording && after->state == Capture::Audio::Recording)
        recordingProgress(after);
    m_recording = outer;
}

void TimelineScene::captureStarted()
{
    restoreMoveNotifications();
    clearSelection();
    if (m_fakeAudioClip)
        return;
    StickyArea const* main = trackInfo(TrackTypes::MainVideo).tape;
    TrackTypes::TrackType const track
        = main && main->begin() != main->end() ? TrackTypes::LinkedAudio : TrackTypes::Music;
    StickyArea* tape = getTape(track);
    if (!tape)
        return;
    m_fakeAudioClip = std::make_unique<FakeAudioClipItem>();
    FakeAudioClipItem* item = m_fakeAudioClip.get();
    addItem(item);
    Timeline::ClipTiming timing;
    timing.track = track;
    timing.trackLevel = 0;
    timing.timestamp = m_composition && m_composition->marker ? m_composition->marker->position : 0;
    timing.duration = 0;
    timing.sourceDuration = 0;
    timing.sourcePosition = 0;
    timing.transitionHalf = 0;
    item->setTiming(timing);
    StickyArea::StickyPoint point = tape->findStickyPoint(item->scenePos(), item);
    point.level = 0;
    tape->insertItem(point, item, false);
    updateStaticContent();
    scrollToMarker(true);
    if (m_view)
        m_view->verticalScrollBar()->setValue(0);
}

void TimelineScene::recordingProgress(Capture::Audio const* audio)
{
    restoreMoveNotifications();
    FakeAudioClipItem* item = m_fakeAudioClip.get();
    if (!item)
        return;
    item->setSelected(true);
    Timeline::ClipTiming timing = item->timing();
    timing.duration = audio->duration;
    item->setTiming(timing);
    QString const clock = QTime(0, 0).addMSecs(int(audio->duration)).toString(Qt::TextDate);
    QString const file = audio->filePath ? QFileInfo(*audio->filePath).fileName() : QString();
    item->setCaption(QStringLiteral("%1 - %2").arg(clock, file));
    item->update();
    if (StickyArea* tape = trackInfo(timing.track).tape)
        tape->updateLayout(item);
}

void TimelineScene::captureStopped()
{
    restoreMoveNotifications();
    if (FakeAudioClipItem* item = m_fakeAudioClip.get()) {
        Timeline::ClipTiming const timing = item->timing();
        if (StickyArea* tape = trackInfo(timing.track).tape) {
            tape->removeItem(item);
            tape->updateLayout(nullptr);
        }
        removeItem(item);
        updateStaticContent();
        Capture::Audio const* audio = m_recording;
        if (m_timeline && audio && audio->state != Capture::Audio::Failed && audio->filePath) {
            Types::String const path(*audio->filePath);
            Timeline::View::publish(Timeline::ClipAddRequest(
                m_timeline, &path, timing.track, timing.trackLevel, timing.timestamp, 2, true));
        }
        m_fakeAudioClip.reset();
        updateInvitationItem();
    }
    QTimer::singleShot(0, this, [this] { emit focusRequested(); });
}
