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
    auto const& known = Media::View<Media::File>::knownObjects();
    auto const from = m_opening ? known.lower_bound(m_opening) : known.begin();
    for (auto at = from; at != known.end(); ++at) {
        if (at->first->isOpening) {
            m_opening = at->first;
            return;
        }
    }
    for (auto at = known.begin(); at != from; ++at) {
        if (at->first->isOpening) {
            m_opening = at->first;
            return;
        }
    }
    m_opening = nullptr;
    // The handler is the timer's context: a handler destroyed meanwhile is not called.
    QTimer::singleShot(kSettleMs, this, &AbstractFileOpenHandler::processErrors);
}
