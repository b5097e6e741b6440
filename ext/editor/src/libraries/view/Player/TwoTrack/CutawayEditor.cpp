#include "Player/TwoTrack/CutawayEditor.h"

#include "Effect/Cutaway.h"

CutawayEditor::CutawayEditor(QObject* parent)
    : AbstractEffectEditor(nullptr, parent)
{ }

CutawayEditor::~CutawayEditor() = default;

void CutawayEditor::retranslate()
{ }

void CutawayEditor::load(Timeline::Clip const*, Effect::Object const*)
{ }

Effect::Object* CutawayEditor::store()
{
    return new Effect::Cutaway;
}

void CutawayEditor::reset()
{ }
