#pragma once

#include <QString>
#include <QStringList>

#include <QLockFile>

#include <memory>
#include <mutex>

namespace Vorlix::App {

// Sessions of the program told apart by a fresh id each, with a marker file per running session in a
// folder: a lock file that names the process holding it. A marker left behind by a process that is gone
// means that session never ended cleanly: it is reported as crashed once, by the next session that
// begins, and then deleted. Markers of sessions still running are left alone.
class SessionRegistry
{
public:
    explicit SessionRegistry(QString folder);
    ~SessionRegistry();
    SessionRegistry(SessionRegistry const&) = delete;
    SessionRegistry& operator=(SessionRegistry const&) = delete;

    // The default folder: "sessions" below the user's data folder ($XDG_DATA_HOME/klipwerk).
    static QString DefaultFolder();

    // Takes the leftovers and writes this session's marker; later calls do nothing.
    void Begin();
    // Removes this session's marker.
    void End();

    // This session's id (braces-free lower-case UUID text); begins the session.
    QString SessionId();
    // The ids of earlier sessions that ended in a crash, oldest first; begins the session.
    QStringList CrashedSessions();

private:
    std::mutex m_mutex;
    QString m_folder;
    QString m_id;
    QStringList m_crashed;
    std::unique_ptr<QLockFile> m_marker;
    bool m_begun = false;
    bool m_ended = false;
};

} // namespace Vorlix::App
