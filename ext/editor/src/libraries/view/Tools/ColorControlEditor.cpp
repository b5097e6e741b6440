#include "Tools/ColorControlEditor.h"

#include "Effect/AutoEnhance.h"
#include "Effect/ManualEnhance.h"
#include "SceneTools/NativeAudioFiltrator.h"

class Ui_ColorControlPanel
{
};

ColorControlEditor::ColorControlEditor(QWidget* parent)
    : AbstractTimelineTool(parent, NativeAudioFiltrator(), OnActivity)
{ }

ColorControlEditor::~ColorControlEditor() = default;

void ColorControlEditor::load()
{ }
void ColorControlEditor::apply()
{ }
void ColorControlEditor::reset()
{ }
bool ColorControlEditor::isApplied() const
{
    return false;
}
bool ColorControlEditor::canAccept(ClipSet const&) const
{
    return false;
}
void ColorControlEditor::retranslate()
{ }
Timeline::Clip const* ColorControlEditor::currentClip() const
{
    return nullptr;
}
bool ColorControlEditor::isAdvanced() const
{
    return false;
}
void ColorControlEditor::clear()
{ }
void ColorControlEditor::gotoAdvanced()
{ }
void ColorControlEditor::gotoBasic()
{ }
void ColorControlEditor::resolveGamma(double)
{ }
void ColorControlEditor::resolveSaturation(double)
{ }
void ColorControlEditor::resetAuto()
{ }
void ColorControlEditor::resetManual()
{ }
void ColorControlEditor::updateStateAuto(Timeline::Clip const*)
{ }
void ColorControlEditor::updateStateManual(Timeline::Clip const*)
{ }
bool ColorControlEditor::hasSignificantChanges(Timeline::Clip const*) const
{
    return false;
}
void ColorControlEditor::fillAutoEffect(Effect::AutoEnhance*) const
{ }
void ColorControlEditor::fillManualEffect(Effect::ManualEnhance*) const
{ }
double ColorControlEditor::valueToGamma(int) const
{
    return 1.0;
}
int ColorControlEditor::gammaToValue(double) const
{
    return 0;
}
void ColorControlEditor::showMode(bool)
{ }
