#include "gui/TransitionSettingsDialog.h"

TransitionSettingsDialog::TransitionSettingsDialog(QWidget* parent)
    : StandInDialog(parent)
{ }

void TransitionSettingsDialog::showTransitionInspector(Timeline::Clip const* clip)
{
    m_inspected = clip;
}
