#include "ModelEditor.h"

#include "Editor/Object.h"

ModelEditor::ModelEditor(AcceptFunction accept, FilterFunction filter)
    : PubSub::Agent("ModelEditor")
    , m_accept(std::move(accept))
    , m_filter(std::move(filter))
{ }

ModelEditor::~ModelEditor() = default;

void ModelEditor::filterClips(ClipSet& clips) const
{
    if (m_filter)
        m_filter(clips, editorObject()->timeline);
}

bool ModelEditor::canAccept(ClipSet const& clips) const
{
    return m_accept(clips, editorObject()->timeline);
}

void ModelEditor::onLoad()
{
    emit load();
}

void ModelEditor::onApply()
{
    emit apply();
}

void ModelEditor::onReset()
{
    emit reset();
}
