#include "libApplication/SessionRegistry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUuid>

#include <algorithm>
#include <limits>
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
    // Oldest first by the start time each marker holds; markers that cannot be read sort by name last.
    std::vector<std::pair<qint64, QString>> leftovers;
    const QStringList names = dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        const QString id = name.left(name.size() - int(qstrlen(kSuffix)));
        if (QUuid(id).isNull())
            continue;
        QFile file(dir.filePath(name));
        qint64 started = std::numeric_limits<qint64>::max();
        if (file.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const qint64 value = QString::fromUtf8(file.readAll()).trimmed().toLongLong(&ok);
            if (ok)
                started = value;
            file.close();
        }
        leftovers.emplace_back(started, id);
        file.remove();
    }
    std::stable_sort(
        leftovers.begin(), leftovers.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
    for (auto const& leftover : leftovers)
        m_crashed << leftover.second;

    QFile marker(dir.filePath(m_id + kSuffix));
    if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marker.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
}

void SessionRegistry::End()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_begun || m_ended)
        return;
    m_ended = true;
    QFile::remove(QDir(m_folder).filePath(m_id + kSuffix));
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
