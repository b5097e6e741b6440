#include "handler/BeatDetectionHandler.h"

#include <QWidget>

BeatDetectionHandler::BeatDetectionHandler(QWidget* parent)
    : QObject(parent)
{ }

BeatDetectionHandler::~BeatDetectionHandler() = default;
