#pragma once

#include "Tools/ToolPanel.h"

#include <functional>
#include <memory>
#include <set>

class ModelEditor;

namespace Editor {
class Object;
}
namespace Timeline {
class Clip;
class Object;
class View;
} // namespace Timeline

// A tool panel that edits the clips selected on the timeline. Its editor record follows the selection
// through the editor engine, which calls load(), apply() and reset(). Subclasses write into the clips
// only with setter chains on the engine's agent (clipAgent()): one change request per clip change.
class AbstractTimelineTool : public ToolPanel
{
    Q_OBJECT
public:
    using ClipSet = std::set<Timeline::Clip const*>;
    // Removes from the set the clips the tool never edits; may be empty.
    using ClipFilter = std::function<void(ClipSet&, Timeline::Object const*)>;

    enum ActivityPolicy {
        // The record is enabled exactly while the activity action is checked.
        OnActivity = 0,
        // The record is enabled from construction on.
        AlwaysActive = 1,
    };
    Q_ENUM(ActivityPolicy)

    AbstractTimelineTool(QWidget* parent, ClipFilter filter, ActivityPolicy policy);
    ~AbstractTimelineTool() override;

    // Makes the record refer to this timeline (null allowed), in one change of the record.
    void setTimeline(Timeline::Object const* timeline);
    // The record the panel observes.
    Editor::Object const* editor() const;
    ActivityPolicy activityPolicy() const { return m_policy; }
    ModelEditor& modelEditor() const { return *m_editor; }

    // The engine's timeline agent, whose clip view opens clip setter chains; null while no engine has
    // adopted the record.
    Timeline::View* agent() const;

public slots:
    // Fill the controls from the record's clips, write the controls into them, bring the controls back
    // to their defaults without touching a clip. Called through the engine.
    virtual void load() = 0;
    virtual void apply() = 0;
    virtual void reset() = 0;

signals:
    // After every change of the record: the current record, then a copy of the previous one (valid only
    // during the emission).
    void editorChanged(Editor::Object const* to, Editor::Object const* from);

protected slots:
    // Asks the engine to run apply() soon (once per burst of requests).
    void scheduleApply();
    // The same, then completed().
    void doneApply();

protected:
    // One change of the record's `enabled`.
    void setEditorEnabled(bool enabled);

private:
    ActivityPolicy const m_policy;
    std::unique_ptr<ModelEditor> m_editor;
};
