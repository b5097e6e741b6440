#include "Tools/AbstractTimelineTool.h"

#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "ModelEditor.h"
#include "Timeline/View.h"

#include <QAction>

AbstractTimelineTool::AbstractTimelineTool(QWidget* parent, ClipFilter filter, ActivityPolicy policy)
    : ToolPanel(parent)
    , m_policy(policy)
    , m_editor(std::make_unique<ModelEditor>(
          [this](ClipSet const& clips, Timeline::Object const*) { return canAccept(clips); }, std::move(filter)))
{
    setEditorEnabled(policy == AlwaysActive);

    connect(m_editor.get(), &AbstractEditor::load, this, &AbstractTimelineTool::load);
    connect(m_editor.get(), &AbstractEditor::apply, this, &AbstractTimelineTool::apply);
    connect(m_editor.get(), &AbstractEditor::reset, this, &AbstractTimelineTool::reset);
    // The previous record is a copy that lives only while the signal is emitted: direct connections.
    connect(m_editor.get(), &ModelEditor::editorChanged, this, &ToolPanel::stateChanged, Qt::DirectConnection);
    connect(
        m_editor.get(), &ModelEditor::editorChanged, this, &AbstractTimelineTool::editorChanged, Qt::DirectConnection);
    connect(
        m_editor.get(), &ModelEditor::editorChanged, this,
        [this](Editor::Object const*, Editor::Object const*) { setEnabled(!editor()->clips.empty()); },
        Qt::DirectConnection);
    if (policy == OnActivity)
        connect(activityAction(), &QAction::toggled, this, &AbstractTimelineTool::setEditorEnabled);
}

AbstractTimelineTool::~AbstractTimelineTool()
{
    // The subclass's operations are gone by now; removing the record must not reach them.
    disconnect(m_editor.get(), nullptr, this, nullptr);
    m_editor.reset();
}

void AbstractTimelineTool::setTimeline(Timeline::Object const* timeline)
{
    if (editor()->timeline == timeline)
        return;
    auto chain = m_editor->change(editor());
    chain->timeline = timeline;
}

Editor::Object const* AbstractTimelineTool::editor() const
{
    return m_editor->editorObject();
}

Timeline::View* AbstractTimelineTool::agent() const
{
    Editor::Object const* object = editor();
    return object->engine ? object->engine->agent(object) : nullptr;
}

void AbstractTimelineTool::scheduleApply()
{
    Editor::Object const* object = editor();
    if (object->engine)
        object->engine->scheduleApply(object);
}

void AbstractTimelineTool::doneApply()
{
    scheduleApply();
    emit completed();
}

void AbstractTimelineTool::setEditorEnabled(bool enabled)
{
    if (editor()->enabled == enabled)
        return;
    auto chain = m_editor->change(editor());
    chain->enabled = enabled;
}
