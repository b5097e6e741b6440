#include "gui/FilmMaker/FilmMaker.h"

FilmMaker::FilmMaker(QWidget* parent)
    : StandInDialog(parent, 0)
{ }
