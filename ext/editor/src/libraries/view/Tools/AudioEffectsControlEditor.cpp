#include "Tools/AudioEffectsControlEditor.h"

#include "Effect/Object.h"

class Ui_AudioEffectsControlPanel
{
};

AudioEffectsControlEditor::AudioEffectsControlEditor(QWidget* parent)
    : PubSub::Agent("AudioEffectsControlEditor")
    , AbstractTimelineAudioTool(parent)
{ }

AudioEffectsControlEditor::~AudioEffectsControlEditor() = default;

void AudioEffectsControlEditor::retranslate() { }
bool AudioEffectsControlEditor::isApplied() const { return false; }
void AudioEffectsControlEditor::load() { }
void AudioEffectsControlEditor::apply() { }
void AudioEffectsControlEditor::reset() { }
void AudioEffectsControlEditor::clear() { }
std::deque<Effect::Object const*> AudioEffectsControlEditor::extractEffects(Timeline::Clip const*) const { return {}; }
void AudioEffectsControlEditor::itemsAdded(std::deque<Effect::Object const*> const&) { }
void AudioEffectsControlEditor::collectionAdded(Container const*) { }
void AudioEffectsControlEditor::collectionRemoved(Container const*) { }
