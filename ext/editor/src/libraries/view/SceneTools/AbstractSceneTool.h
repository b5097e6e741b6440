#pragma once

#include "Composition/SnapshotConsumer.h"
#include "Message/View.h"
#include "Tools/ToolPanel.h"

#include <QSet>

#include <functional>
#include <memory>
#include <set>

class EditPlaybackTracker;
class ExclusiveClient;
class ModelEditor;
class SceneEditor;
class SceneHelper;

namespace Editor {
class Object;
}
namespace Effect {
class Object;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// Base of the tool panels that edit the selected clip directly on the player's editing scene. The
// tool's editor record tells it which clip to edit and when to load, apply and reset (through the
// editor stack: the model editor, then the scene editor); the tool writes its result into the clip
// with a clip setter chain on clipAgent().
//
// The bus agent is a virtual base: a concrete tool names it in its own constructor
// (`PubSub::Agent("CropControlEditor")`).
class AbstractSceneTool : public ToolPanel, public Composition::SnapshotConsumer
{
    Q_OBJECT
public:
    using ClipSet = std::set<Timeline::Clip const*>;

    // Holds the tool's apply lock while it lives; locks nest. While the lock is held, scheduleApply()
    // and doneApply() ask the engine for no apply (the request is dropped, not queued). Tools take it
    // while they set their controls from the clip, so that the controls' change signals write nothing.
    class ApplyLock
    {
    public:
        explicit ApplyLock(AbstractSceneTool& tool);
        ApplyLock(ApplyLock&& other) noexcept;
        ApplyLock(ApplyLock const&) = delete;
        ApplyLock& operator=(ApplyLock const&) = delete;
        ApplyLock& operator=(ApplyLock&&) = delete;
        ~ApplyLock();

    private:
        AbstractSceneTool* m_tool;
    };

    explicit AbstractSceneTool(QWidget* parent = nullptr);
    ~AbstractSceneTool() override;

    // The tool's operations, as the editor stack calls them: read the current clip into the scene and
    // the controls, write the result into the clip, drop the scene's items.
    virtual void load() = 0;
    virtual void apply() = 0;
    virtual void reset() = 0;

    // The first of the edited clips if the timeline still holds it; null otherwise.
    Timeline::Clip const* currentClip() const;
    // Edits this one clip instead (a change request of the editor record).
    void editClip(Timeline::Clip const* clip);

    // On (the default): the tool takes the editing scene at every load and switches itself off when it
    // loses the scene. Off: the tool takes the scene only for short actions of its own.
    void enablePersistentScene(bool enable);
    bool persistentSceneEnabled() const { return m_persistentScene; }

    [[nodiscard]] ApplyLock lockApply() { return ApplyLock(*this); }
    bool isApplyLocked() const { return m_applyLocked; }

    // The tool's editor record (owned by the model editor's worker view).
    Editor::Object const* editorObject() const;
    ModelEditor& modelEditor() const { return *m_editor; }
    SceneEditor& sceneEditor() const { return *m_sceneEditor; }
    EditPlaybackTracker& playbackTracker() const { return *m_playbackTracker; }
    // The scene editor's client of the editing scene, and the scene's helper (null until the host sets it
    // on the scene editor).
    ExclusiveClient* sceneClient() const;
    SceneHelper* sceneHelper() const;
    // The engine's timeline agent as the clip view for clip setter chains:
    // `auto chain = tool.clipAgent()->change(clip);`. Null while no engine has adopted the record.
    Message::View<Timeline::Clip>* clipAgent() const;

    // What a host does when the project's timeline changes: the record follows that timeline, and the
    // scene editor its video settings. Null leaves the record without a timeline.
    void setTimeline(Timeline::Object const* timeline);

signals:
    // Any change of the editor record: the current record, then a copy of the previous one (valid only
    // during the emission).
    void editorChanged(Editor::Object const* current, Editor::Object const* previous);
    // The editing scene was taken by someone else or became unavailable.
    void sceneReleased();

public slots:
    // Switches the tool off.
    void done();
    // Schedules a last apply, then switches the tool off.
    void doneApply();
    // Asks the engine for an apply, unless the apply lock is held.
    void scheduleApply();

protected:
    // A change request of the record's `enabled`.
    void setEditorEnabled(bool enabled);
    // The one clip of `clips` when the record's timeline holds it, null otherwise; with `enabledOnly` also
    // null for a clip switched off, itself or by its track.
    Timeline::Clip const* soleTimelineClip(ClipSet const& clips, bool enabledOnly = false) const;
    // A video clip whose file has a composition with a picture.
    static bool showsPicture(Timeline::Clip const& clip);
    // The current clip's picture at its edit time with, of its effects, only those of the kept type ids;
    // null while the tool does not hold the scene, without a current clip, or when no picture came.
    std::unique_ptr<Types::Image> currentClipPicture(std::set<uint32_t> const& keptEffectIds);
    // For a tool whose own item carries the clip's picture: each background update runs `updatePicture`
    // and, when it put the picture on the item, leaves the scene a clear background of the video's size
    // (without a video, of `sceneSize()`); when it did not, no background.
    void setPictureItemBackground(std::function<bool()> updatePicture, std::function<QSizeF()> sceneSize);

private:
    void onEditorChanged(Editor::Object const* current, Editor::Object const* previous);
    void onSceneLost();

    bool m_applyLocked = false;
    int m_applyDepth = 0;
    std::unique_ptr<ModelEditor> m_editor;
    std::unique_ptr<SceneEditor> m_sceneEditor;
    std::unique_ptr<EditPlaybackTracker> m_playbackTracker;
    bool m_persistentScene = true;
};

// A scene tool whose result is one video effect of a known kind on a single video clip.
class AbstractSceneEffectTool : public AbstractSceneTool
{
    Q_OBJECT
public:
    // `effectIds`: the Effect::Object ids (not unique ids) the tool manages.
    explicit AbstractSceneEffectTool(QSet<int> effectIds, QWidget* parent = nullptr);
    ~AbstractSceneEffectTool() override;

    // The first effect of the current clip, in the clip's order, whose id is managed; null without one.
    Effect::Object const* getCurrentEffect() const;
    QSet<int> const& managedEffectIds() const { return m_effectIds; }

    bool isApplied() const override;
    // One clip of the record's timeline: a video clip whose file has a composition with a picture.
    bool canAccept(ClipSet const& clips) const override;
    // Removes every managed effect from the current clip.
    void clear() override;

private:
    QSet<int> const m_effectIds;
};
