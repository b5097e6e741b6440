#include "util/Tutorials/TutorialHandler.h"

#include <QWidget>

TutorialHandler::TutorialHandler(QWidget* parent)
    : QObject(parent)
{ }

TutorialHandler::~TutorialHandler() = default;
