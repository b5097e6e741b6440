#include "Player/OverlayPresetEditor.h"

OverlayPresetEditor::OverlayPresetEditor(QWidget* parent)
    : AbstractPlayerPanel(parent)
{ }

OverlayPresetEditor::~OverlayPresetEditor() = default;

bool OverlayPresetEditor::canAccept(Timeline::Clip const*) const
{
    return false;
}

void OverlayPresetEditor::load()
{ }

void OverlayPresetEditor::apply()
{ }

void OverlayPresetEditor::reset()
{ }
