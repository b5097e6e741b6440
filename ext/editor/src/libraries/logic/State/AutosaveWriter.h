#pragma once

#include "State/BundleBytes.h"
#include "State/Controller.h"

#include <QByteArray>
#include <QString>

#include <future>

namespace State {

// Writes one autosave at a time on a worker thread: the serialized entries are packed into a
// bundle, written to the autosave path followed by ".tmp", synced and renamed over the autosave
// file. The GUI thread only serializes.
class Controller::AutosaveWriter
{
public:
    struct Job
    {
        Timeline::Object const* timeline = nullptr;
        quint64 generation = 0;
        QString path;
    };

    AutosaveWriter() = default;
    // Waits for a write in flight.
    ~AutosaveWriter();

    void start(Job job, BundleEntries entries);
    bool busy() const { return m_pending.valid(); }
    bool isFinished() const;
    // Waits for the write in flight; its job and whether it succeeded.
    std::pair<Job, bool> take();

private:
    Job m_job;
    std::future<bool> m_pending;
};

} // namespace State
