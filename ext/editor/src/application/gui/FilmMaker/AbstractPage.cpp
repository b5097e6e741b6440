#include "gui/FilmMaker/AbstractPage.h"

namespace FilmMaker {

AbstractPage::AbstractPage(QWidget* parent)
    : QWidget(parent)
{ }

AbstractPage::~AbstractPage() = default;

void AbstractPage::setTimeline(Timeline::Object const*) { }

} // namespace FilmMaker

// Compiled here, not with the other metaobjects, where the stand-in class FilmMaker clashes with the namespace.
#include "moc_AbstractPage.cpp"
