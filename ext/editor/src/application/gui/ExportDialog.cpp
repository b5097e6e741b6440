#include "gui/ExportDialog.h"

ExportDialog::ExportDialog(QWidget* parent)
    : StandInDialog(parent)
{ }

void ExportDialog::openTab(Export::ExportTab tab)
{
    if (tab != Export::CurrentTab)
        m_tab = tab;
}
