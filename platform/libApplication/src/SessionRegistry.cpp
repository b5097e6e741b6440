#include "libApplication/SessionRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <utility>
#include <vector>

namespace Vorlix::App {

namespace {

const char* const kSuffix = ".session";

} // namespace

SessionRegistry::SessionRegistry(QString folder)
    : m_folder(std::move(folder))
{ }

SessionRegistry::~SessionRegistry() = default;

QString SessionRegistry::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/klipwerk/sessions");
}

void SessionRegistry::Begin()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_begun)
        return;
    m_begun = true;
    m_id = QUuid::createUuid().toString(QUuid::WithoutBraces);

    QDir dir(m_folder);
    dir.mkpath(QStringLiteral("."));
    // Oldest first by when each marker was written; the name breaks ties.
    std::vector<std::pair<QDateTime, QString>> leftovers;
    const QFileInfoList entries = dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString id = entry.completeBaseName();
        if (QUuid(id).isNull())
            continue;
        // Read before the lock is taken: taking a stale lock writes the file anew.
        const QDateTime written = entry.lastModified();
        // Taking the lock succeeds only when its holder is gone; a running session keeps its marker.
        QLockFile lock(entry.filePath());
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        lock.unlock();
        leftovers.emplace_back(written, id);
    }
    std::stable_sort(
        leftovers.begin(), leftovers.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    for (auto const& leftover : leftovers)
        m_crashed << leftover.second;

    m_marker = std::make_unique<QLockFile>(dir.filePath(m_id + kSuffix));
    m_marker->setStaleLockTime(0);
    m_marker->tryLock(0);
}

void SessionRegistry::End()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_begun || m_ended)
        return;
    m_ended = true;
    if (m_marker)
        m_marker->unlock();
}

QString SessionRegistry::SessionId()
{
    Begin();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_id;
}

QStringList SessionRegistry::CrashedSessions()
{
    Begin();
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_crashed;
}

} // namespace Vorlix::App
