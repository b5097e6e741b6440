#include "ChainedEditor.h"

ChainedEditor::ChainedEditor(AbstractEditor& parent, Editor::Object const* object)
    : m_parent(&parent)
    , m_object(object)
{
    // Connected now, so these run before anything connected to the parent later.
    connect(m_parent, &AbstractEditor::load, this, &ChainedEditor::onLoad);
    connect(m_parent, &AbstractEditor::apply, this, &ChainedEditor::onApply);
    connect(m_parent, &AbstractEditor::reset, this, &ChainedEditor::onReset);
}

ChainedEditor::~ChainedEditor() = default;

void ChainedEditor::onLoad()
{
    emit load();
}

void ChainedEditor::onApply()
{
    emit apply();
}

void ChainedEditor::onReset()
{
    emit reset();
}
