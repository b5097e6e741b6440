#include "handler/AbstractFileOpenHandler.h"

#include "Utility/ScopedFlagInvert.h"

#include <QTimer>

AbstractFileOpenHandler::AbstractFileOpenHandler(QObject* parent)
    : QObject(parent)
{ }

AbstractFileOpenHandler::~AbstractFileOpenHandler() = default;

void AbstractFileOpenHandler::watchFile(Media::File const* file)
{
    fileObserve(file);
}

std::set<Media::File const*> AbstractFileOpenHandler::makeFilesAnalyze() const
{
    std::set<Media::File const*> problems;
    for (auto const& entry : Media::View<Media::File>::knownObjects()) {
        if (resolve(entry.first) != Usable)
            problems.insert(entry.first);
    }
    return problems;
}

int AbstractFileOpenHandler::resolve(Media::File const* file) const
{
    return file && file->isFailed ? OpenFailed : Usable;
}

void AbstractFileOpenHandler::processErrors()
{
    if (m_processing)
        return;
    Vorlix::Util::ScopedFlagInvert const processing(m_processing);
    makeProcessErrors();
}

void AbstractFileOpenHandler::fileChanged(Media::File const*, Media::File const*)
{
    for (auto const& entry : Media::View<Media::File>::knownObjects()) {
        if (entry.first->isOpening)
            return;
    }
    // The handler is the timer's context: a handler destroyed meanwhile is not called.
    QTimer::singleShot(kSettleMs, this, &AbstractFileOpenHandler::processErrors);
}
