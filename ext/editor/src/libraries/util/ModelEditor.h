#pragma once

#include "AbstractEditor.h"
#include "Editor/WorkerView.h"

#include <functional>
#include <set>

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The bottom of a panel's editor stack: the editor engine's worker for one panel. It keeps the
// panel's editor record in the model and turns the engine's calls into load(), apply() and reset().
class ModelEditor : public AbstractEditor, public Editor::WorkerView
{
    Q_OBJECT
public:
    using ClipSet = std::set<Timeline::Clip const*>;
    // Whether the panel can edit exactly these clips of the timeline; required.
    using AcceptFunction = std::function<bool(ClipSet const&, Timeline::Object const*)>;
    // Removes the clips the panel never edits; may be empty.
    using FilterFunction = std::function<void(ClipSet&, Timeline::Object const*)>;

    explicit ModelEditor(AcceptFunction accept, FilterFunction filter = {});
    ~ModelEditor() override;

    void filterClips(ClipSet& clips) const override;
    bool canAccept(ClipSet const& clips) const override;
    void onLoad() override;
    void onApply() override;
    void onReset() override;

signals:
    // Also the view's report of a changed editor record (current record, copy of the previous one).
    void editorChanged(Editor::Object const* to, Editor::Object const* from) override;

private:
    AcceptFunction m_accept;
    FilterFunction m_filter;
};
