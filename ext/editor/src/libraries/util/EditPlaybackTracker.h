#pragma once

#include "Playback/View.h"

#include <QObject>

class AbstractEditor;
class ExclusiveClient;

namespace Editor {
class Object;
}

// Follows the playback while a panel edits a clip: it reports playback and position changes, and
// breaks the panel's claim when playback starts or when a user seek leaves the edited clip.
class EditPlaybackTracker : public QObject, public Playback::View
{
    Q_OBJECT
public:
    EditPlaybackTracker(
        ExclusiveClient* client, AbstractEditor* editor, Editor::Object const* object, QObject* parent = nullptr);
    ~EditPlaybackTracker() override;

    // Observes this playback only (null: none).
    void setPlayback(Playback::Object const* playback);
    ExclusiveClient* client() const { return m_client; }
    bool playing() const;
    // ms; 0 without a playback or a position marker.
    long long currentPosition() const;
    // A user move of the position marker; nothing without a playback or a marker.
    void seekTo(long long position);

signals:
    void playbackAvailable();
    void playbackPositionChanged();
    void playbackStateChanged();
    void editPositionChanged();

protected:
    using Playback::View::playbackChanged;
    void playbackChanged(
        Playback::Object const* playback, Playback::Object const* before, Playback::Object const* after) override;
    using Playback::View::playbackStarted;
    void playbackStarted(Playback::Object const* playback) override;
    using Playback::View::playbackStopped;
    void playbackStopped(Playback::Object const* playback) override;
    using Playback::View::positionChanged;
    void positionChanged(Playback::Object const* playback) override;

private:
    Playback::Object const* observed() const;
    void checkPosition();

    Editor::Object const* m_object;
    ExclusiveClient* m_client;
    bool m_checkPending = false;
};
