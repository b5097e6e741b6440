#include "Tools/StabilizeControlEditor.h"

#include "SceneTools/NativeAudioFiltrator.h"

class Ui_StabilizeControlPanel
{
};

StabilizeControlEditor::StabilizeControlEditor(QWidget* parent)
    : PubSub::Agent("StabilizeControlEditor")
    , AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
{ }

StabilizeControlEditor::~StabilizeControlEditor() = default;

void StabilizeControlEditor::apply()
{ }
bool StabilizeControlEditor::isApplied() const
{
    return false;
}
bool StabilizeControlEditor::canAccept(ClipSet const&) const
{
    return false;
}
void StabilizeControlEditor::retranslate()
{ }
Timeline::Clip const* StabilizeControlEditor::currentClip() const
{
    return nullptr;
}
void StabilizeControlEditor::clear()
{ }
