#include "gui/StartDialog/StartDialog.h"

StartDialog::StartDialog(QWidget* parent)
    : StandInDialog(parent)
{ }
