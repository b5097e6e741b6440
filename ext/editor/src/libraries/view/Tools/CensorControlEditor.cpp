#include "Tools/CensorControlEditor.h"

#include "SceneTools/ConcealEditor.h"
#include "SceneTools/HighlightEditor.h"
#include "SceneTools/NativeAudioFiltrator.h"

class Ui_CensorControlPanel
{
};

CensorControlEditor::CensorControlEditor(QWidget* parent)
    : AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
{ }

CensorControlEditor::~CensorControlEditor() = default;

bool CensorControlEditor::isApplied() const
{
    return false;
}
bool CensorControlEditor::canAccept(ClipSet const&) const
{
    return false;
}
void CensorControlEditor::retranslate()
{ }
QList<AbstractSceneTool*> CensorControlEditor::sceneTools() const
{
    return {};
}
ConcealEditor* CensorControlEditor::concealEditor() const
{
    return nullptr;
}
HighlightEditor* CensorControlEditor::highlightEditor() const
{
    return nullptr;
}
int CensorControlEditor::mode() const
{
    return 0;
}
void CensorControlEditor::clear()
{ }
void CensorControlEditor::setPlayerHelper(AbstractPlayerHelper*)
{ }
void CensorControlEditor::onModeChanged(int)
{ }
void CensorControlEditor::chooseMode()
{ }
void CensorControlEditor::onActivityToggled(bool)
{ }
void CensorControlEditor::onMaskEditorChanged(Editor::Object const*, Editor::Object const*)
{ }
