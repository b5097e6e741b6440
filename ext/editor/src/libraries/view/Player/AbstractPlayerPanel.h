#pragma once

#include "Message/View.h"

#include <QWidget>

#include <memory>

class EditPlaybackTracker;
class ModelEditor;
class PlayerEditor;
class SceneEditor;

namespace Editor {
class Object;
}
namespace Timeline {
class Clip;
class View;
} // namespace Timeline

// Base of the panels that edit one clip over the player, shown by the player's edit frame. While a
// panel edits, its player client holds the player and its scene client the editing scene; the edit
// runs from editStarted() to editFinished(), which the main window makes one undo step.
//
// The editor stack: the model editor keeps the panel's editor record, the scene editor sizes the
// editing scene and paints its background, the player editor holds the claim on the player; the
// panel hears load, apply and reset from the top of the stack.
class AbstractPlayerPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AbstractPlayerPanel(QWidget* parent = nullptr);
    ~AbstractPlayerPanel() override;

    // Opens the clip in this panel and switches the panel's editor on.
    void edit(Timeline::Clip const* clip);

    Editor::Object const* editor() const;
    // The engine's agent for the panel's record; null while no engine has adopted the record.
    Timeline::View* agent() const;
    // The engine's agent as the clip view of clip setter chains; null as agent() is.
    Message::View<Timeline::Clip>* clipAgent() const;
    // The first edited clip; null when the panel edits none.
    Timeline::Clip const* currentClip() const;

    ModelEditor& modelEditor() const { return *m_editor; }
    SceneEditor& sceneEditor() const { return *m_sceneEditor; }
    PlayerEditor& playerEditor() const { return *m_playerEditor; }
    EditPlaybackTracker& playbackTracker() const { return *m_playbackTracker; }

public slots:
    virtual bool canAccept(Timeline::Clip const* clip) const = 0;
    virtual void load() = 0;
    virtual void apply() = 0;
    virtual void reset() = 0;

signals:
    // Only subclasses ask for an undo.
    void undoRequested();
    void editStarted();
    void editRestarted();
    void editFinished();

protected slots:
    void scheduleApply();
    // Gives the player back, which ends the edit.
    void done();

private:
    void setEditorEnabled(bool enabled);
    void onEditorChanged(Editor::Object const* current, Editor::Object const* previous);

    std::unique_ptr<ModelEditor> m_editor;
    std::unique_ptr<SceneEditor> m_sceneEditor;
    std::unique_ptr<PlayerEditor> m_playerEditor;
    std::unique_ptr<EditPlaybackTracker> m_playbackTracker;
    // Set while the subclass is gone: the record's last changes must not reach its operations.
    bool m_closing = false;
};
