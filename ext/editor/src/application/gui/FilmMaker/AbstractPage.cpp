#include "gui/FilmMaker/AbstractPage.h"

namespace FilmMaker {

AbstractPage::AbstractPage(QWidget* parent)
    : QWidget(parent)
{ }

AbstractPage::~AbstractPage() = default;

void AbstractPage::setTimeline(Timeline::Object const*) { }

} // namespace FilmMaker
