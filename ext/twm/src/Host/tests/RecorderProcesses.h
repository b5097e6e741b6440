#pragma once

// The recorder's processes as the tests see them: the editor starts it detached, so a session does not own it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <signal.h>

namespace RecorderTest {

// Running copies of the program at `program` whose XDG_RUNTIME_DIR is `runtime` (one session's), or of any
// program named like it when `runtime` is empty.
inline QList<int> RecorderProcesses(QString const& program, QString const& runtime)
{
    QString const target = QFileInfo(program).canonicalFilePath();
    QByteArray const marker = "XDG_RUNTIME_DIR=" + QFile::encodeName(runtime);
    QList<int> pids;
    for (QString const& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        int const pid = entry.toInt();
        if (pid <= 0)
            continue;
        QFile command(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // A zombie has no command line and runs nothing.
        if (!command.open(QIODevice::ReadOnly) || command.readAll().isEmpty())
            continue;
        QString const exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
        if (runtime.isEmpty()) {
            if (QFileInfo(exe).fileName() == QFileInfo(target).fileName())
                pids << pid;
            continue;
        }
        if (exe != target)
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(marker))
            pids << pid;
    }
    return pids;
}

inline void KillRecorders(QString const& program, QString const& runtime)
{
    for (int pid : RecorderProcesses(program, runtime))
        ::kill(pid, SIGKILL);
}

} // namespace RecorderTest
