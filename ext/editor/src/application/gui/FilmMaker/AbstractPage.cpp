#include "gui/FilmMaker/AbstractPage.h"

namespace FilmMaker {

AbstractPage::AbstractPage(QWidget* parent)
    : QWidget(parent)
{ }

AbstractPage::~AbstractPage() = default;

void AbstractPage::setTimeline(Timeline::Object const*) { }

} // namespace FilmMaker

// Compiled here, not with the folder's other meta-object code, where the stand-in dialog class of the same name
// as this namespace sits.

// Compiled here, not with the rest of the meta-object code, where the shell's stand-in FilmMaker class
// clashes with the namespace.

// Compiled here, not with the other metaobjects, where the stand-in class FilmMaker clashes with the namespace.
#include "moc_AbstractPage.cpp"
