#include "Workspace/NavigationButton.h"

NavigationButton::NavigationButton(QWidget* parent)
    : QToolButton(parent)
{ }
