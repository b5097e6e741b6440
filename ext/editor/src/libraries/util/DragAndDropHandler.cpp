#include "DragAndDropHandler.h"

DragAndDropHandler::DragAndDropHandler(QObject* parent)
    : QObject(parent)
{ }

DragAndDropHandler::~DragAndDropHandler() = default;

void DragAndDropHandler::registerSource(QObject*, QFlags<DragAndDropHandler::Type> const&)
{ }

void DragAndDropHandler::installEventFilterTo(QObject* object)
{
    if (object)
        object->installEventFilter(this);
}

void DragAndDropHandler::handleEvent(QObject*, QEvent*)
{ }

void DragAndDropHandler::setTimeline(Timeline::Object const* timeline)
{
    m_timeline = timeline;
}

void DragAndDropHandler::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool DragAndDropHandler::eventFilter(QObject* watched, QEvent* event)
{
    handleEvent(watched, event);
    return QObject::eventFilter(watched, event);
}
