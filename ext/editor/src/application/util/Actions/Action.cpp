#include "util/Actions/Action.h"

#include "Application.h"

#include <appactions/ActionParser.h>

namespace Action {

namespace {
Vorlix::App::ActionParser* parser()
{
    auto* application = qobject_cast<Application*>(QCoreApplication::instance());
    return application ? application->actionParser() : nullptr;
}
} // namespace

void parse(QMenuBar* menuBar)
{
    if (auto* p = parser())
        p->parseMenuBar(menuBar);
}

void parse(QMenu* menu)
{
    if (auto* p = parser())
        p->parseMenu(menu);
}

void parse(QAction* action)
{
    if (auto* p = parser())
        p->parseAction(action);
}

void parse(QList<QAction*> const& actions)
{
    if (auto* p = parser())
        p->parseActions(actions);
}

void parse(QAbstractButton* button)
{
    if (auto* p = parser())
        p->parseButton(button);
}

void parse(QList<QAbstractButton*> const& buttons)
{
    if (auto* p = parser()) {
        for (QAbstractButton* button : buttons)
            p->parseButton(button);
    }
}

void update()
{
    if (auto* p = parser())
        p->update();
}

} // namespace Action
