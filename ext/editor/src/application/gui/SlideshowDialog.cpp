#include "gui/SlideshowDialog.h"

SlideshowDialog::SlideshowDialog(QWidget* parent)
    : StandInDialog(parent)
{ }
