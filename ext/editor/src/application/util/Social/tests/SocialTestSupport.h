#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace Klipwerk::Test {

// Cases that run only inside a second process started by another case: the variable names the role.
inline QString const kChildRole = QStringLiteral("KW_SOCIAL_CHILD");

inline QString childRole()
{
    return qEnvironmentVariable("KW_SOCIAL_CHILD");
}

struct ChildRun
{
    int exitCode = -1;
    QByteArray output;
    bool passed() const
    {
        return exitCode == 0 && output.contains("[  PASSED  ] 1 test") && !output.contains("[  SKIPPED ]");
    }
};

// Runs this test binary again with one case, in role, with extra environment; program and arguments in front
// of it wrap it (e.g. a session bus).
inline ChildRun runChild(QString const& testName, QString const& role, QProcessEnvironment environment,
    QStringList wrapper = {}, int timeoutMs = 60000)
{
    environment.insert(kChildRole, role);
    QStringList command = wrapper;
    command << QCoreApplication::applicationFilePath() << QStringLiteral("--gtest_filter=%1").arg(testName);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(command.takeFirst(), command);
    ChildRun run;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
    }
    run.output = process.readAll();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return run;
}

} // namespace Klipwerk::Test
