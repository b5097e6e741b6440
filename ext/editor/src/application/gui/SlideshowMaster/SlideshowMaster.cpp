#include "gui/SlideshowMaster/SlideshowMaster.h"

SlideshowMaster::SlideshowMaster(QWidget* parent)
    : StandInDialog(parent)
{ }
