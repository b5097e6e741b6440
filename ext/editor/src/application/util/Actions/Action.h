#pragma once

#include <QList>

class QAbstractButton;
class QAction;
class QMenu;
class QMenuBar;

// Feeds controls to the application's action parser, whose handlers act on their tags. Nothing
// happens while no editor application object runs.
namespace Action {

void parse(QMenuBar* menuBar);
void parse(QMenu* menu);
void parse(QAction* action);
void parse(QList<QAction*> const& actions);
void parse(QAbstractButton* button);
void parse(QList<QAbstractButton*> const& buttons);
// Lets every handler refresh what it shows (the recent-projects menus).
void update();

} // namespace Action
