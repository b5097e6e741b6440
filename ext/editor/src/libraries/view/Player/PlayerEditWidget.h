#pragma once

#include "Player/AbstractPlayerHelper.h"

#include <QWidget>

class SceneHelper;

namespace Playback {
class Object;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The editing panels above the player (overlay and picture-in-picture editing). Not built yet: it
// keeps what it is given and stays hidden.
class PlayerEditWidget : public QWidget, public AbstractPlayerHelper
{
    Q_OBJECT
public:
    explicit PlayerEditWidget(QWidget* parent = nullptr);
    ~PlayerEditWidget() override;

    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    void setPlayback(Playback::Object const* playback) { m_playback = playback; }
    void setSceneHelper(SceneHelper* helper) { m_sceneHelper = helper; }
    void edit(Timeline::Clip const* clip);
    // The clip opened last, if any.
    Timeline::Clip const* currentClip() const { return m_clip; }

    Timeline::Object const* timeline() const { return m_timeline; }
    Playback::Object const* playback() const { return m_playback; }
    SceneHelper* sceneHelper() const { return m_sceneHelper; }

signals:
    void editStarted();
    void editRestarted();
    void editFinished();
    void undoRequested();

private:
    Timeline::Object const* m_timeline = nullptr;
    Playback::Object const* m_playback = nullptr;
    SceneHelper* m_sceneHelper = nullptr;
    Timeline::Clip const* m_clip = nullptr;
};
