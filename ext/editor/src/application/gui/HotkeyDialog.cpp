#include "gui/HotkeyDialog.h"

HotkeyDialog::HotkeyDialog(QWidget* parent)
    : StandInDialog(parent)
{ }
