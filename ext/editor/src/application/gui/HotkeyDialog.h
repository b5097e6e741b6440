#pragma once

#include "gui/StandInDialog.h"

// The overview of the keyboard shortcuts. Not built yet.
class HotkeyDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit HotkeyDialog(QWidget* parent);
};
