#include "Tools/EqualizerControlEditor.h"

#include "Statistics/BroadcastingHelper.h"

class Ui_EqualizerControlPanel
{
};

struct EqualizerControlEditor::Band
{
};

EqualizerControlEditor::EqualizerControlEditor(QWidget* parent)
    : AbstractTimelineAudioTool(parent)
{ }

EqualizerControlEditor::~EqualizerControlEditor() = default;

void EqualizerControlEditor::retranslate() { }
bool EqualizerControlEditor::isApplied() const { return false; }
void EqualizerControlEditor::load() { }
void EqualizerControlEditor::apply() { }
void EqualizerControlEditor::reset() { }
void EqualizerControlEditor::clear() { }
bool EqualizerControlEditor::validateCache(Effect::AudioEqualizer const*) const { return false; }
double EqualizerControlEditor::gainOf(int sliderValue) { return (sliderValue * 20) / 2000.0; }
int EqualizerControlEditor::sliderValueOf(double gain) { return static_cast<int>(gain * 2000 / 20); }
