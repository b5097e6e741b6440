#include "State/AutosaveWriter.h"

#include "State/AtomicFile.h"

#include <glog/logging.h>

#include <chrono>

namespace State {

Controller::AutosaveWriter::~AutosaveWriter()
{
    if (m_pending.valid())
        m_pending.wait();
}

void Controller::AutosaveWriter::start(Job job, BundleEntries entries)
{
    if (m_pending.valid())
        m_pending.wait();
    m_job = job;
    QString const path = job.path;
    m_pending = std::async(std::launch::async, [path, entries = std::move(entries)]() {
        QByteArray const bytes = ZipEntries(entries);
        return AtomicFile::write(path + QStringLiteral(".tmp"), path, bytes);
    });
}

bool Controller::AutosaveWriter::isFinished() const
{
    return m_pending.valid() && m_pending.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::pair<Controller::AutosaveWriter::Job, bool> Controller::AutosaveWriter::take()
{
    if (!m_pending.valid())
        return {Job {}, false};
    bool ok = false;
    try {
        ok = m_pending.get();
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while writing the autosave " << m_job.path.toStdString() << ": " << error.what();
        ok = false;
    } catch (...) {
        ok = false;
    }
    return {m_job, ok};
}

} // namespace State
