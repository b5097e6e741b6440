#include "Tools/NoiseRemovalControlEditor.h"

class Ui_NoiseRemovalControlPanel
{
};

class NoiseRemovalControlEditor::EffectImpl
{
};

NoiseRemovalControlEditor::NoiseRemovalControlEditor(QWidget* parent)
    : AbstractTimelineAudioTool(parent)
{ }

NoiseRemovalControlEditor::~NoiseRemovalControlEditor() = default;

void NoiseRemovalControlEditor::retranslate() { }
bool NoiseRemovalControlEditor::isApplied() const { return false; }
void NoiseRemovalControlEditor::load() { }
void NoiseRemovalControlEditor::apply() { }
void NoiseRemovalControlEditor::reset() { }
void NoiseRemovalControlEditor::clear() { }
