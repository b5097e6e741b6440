#include "EditPlaybackTracker.h"

#include "AbstractEditor.h"
#include "Composition/Marker.h"
#include "Composition/Range.h"
#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "Playback/Object.h"
#include "Timeline/Clip.h"

#include <libVQtUtil/ExclusiveService.h>

EditPlaybackTracker::EditPlaybackTracker(
    ExclusiveClient* client, AbstractEditor* editor, Editor::Object const* object, QObject* parent)
    : PubSub::Agent("EditPlaybackTracker")
    , QObject(parent)
    , m_object(object)
    , m_client(client)
{
    if (editor) {
        connect(editor, &AbstractEditor::load, this, [this] {
            if (m_checkPending)
                checkPosition();
            m_checkPending = false;
        });
    }
}

EditPlaybackTracker::~EditPlaybackTracker() = default;

Playback::Object const* EditPlaybackTracker::observed() const
{
    auto const& known = Playback::Details::ObjectViewBase::knownObjects();
    return known.empty() ? nullptr : known.begin()->first;
}

void EditPlaybackTracker::setPlayback(Playback::Object const* playback)
{
    Playback::Object const* current = observed();
    if (current == playback)
        return;
    if (current)
        Playback::Details::ObjectViewBase::forget(current);
    if (playback)
        Playback::Details::ObjectViewBase::observe(playback);
}

bool EditPlaybackTracker::playing() const
{
    Playback::Object const* playback = observed();
    return playback && playback->state == Playback::Object::Playing;
}

long long EditPlaybackTracker::currentPosition() const
{
    Playback::Object const* playback = observed();
    return playback && playback->position ? playback->position->position : 0;
}

void EditPlaybackTracker::seekTo(long long position)
{
    Playback::Object const* playback = observed();
    if (!playback || !playback->position)
        return;
    auto chain = Composition::MarkerView::change(playback->position);
    chain->position = position;
    chain->user = true;
}

void EditPlaybackTracker::playbackChanged(
    Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after)
{
    if (before->isWaiting && !after->isWaiting)
        emit playbackAvailable();
    Playback::View::playbackChanged(playback, before, after);
}

void EditPlaybackTracker::playbackStarted(Playback::Object const*)
{
    emit playbackStateChanged();
    if (m_client && m_client->isInUse())
        m_client->breakAll();
}

void EditPlaybackTracker::playbackStopped(Playback::Object const*)
{
    emit playbackStateChanged();
}

void EditPlaybackTracker::positionChanged(Playback::Object const* playback)
{
    Composition::Marker const* marker = playback ? playback->position : nullptr;
    if (!marker)
        return;
    if (m_object && m_object->enabled && !m_object->clips.empty() && marker->user)
        emit playbackPositionChanged();
    if (!m_client || !m_client->isInUse() || !marker->user)
        return;
    if (m_object && m_object->engine) {
        // The position is checked against the clips of the next load.
        m_checkPending = m_object->engine->isLoadScheduled(m_object);
        if (m_checkPending)
            return;
    } else {
        m_checkPending = false;
    }
    checkPosition();
}

void EditPlaybackTracker::checkPosition()
{
    Playback::Object const* playback = observed();
    if (!playback || !playback->position || !m_client || !m_client->isInUse())
        return;
    long long const position = playback->position->position;
    if (m_object && !m_object->clips.empty()) {
        Composition::Range const* range = (*m_object->clips.begin())->range;
        if (range && (position < range->from || position > range->to)) {
            m_client->breakAll();
            return;
        }
    }
    emit editPositionChanged();
}
