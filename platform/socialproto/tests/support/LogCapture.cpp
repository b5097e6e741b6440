#include "LogCapture.h"

#include <QMutex>
#include <QMutexLocker>
#include <QUrl>
#include <QtGlobal>

#include <glog/logging.h>
#include <gtest/gtest.h>

namespace Klipwerk::Test {

namespace {

struct State
{
    QMutex mutex;
    QString text;
    int mark = 0;
    QList<QByteArray> secrets;
    QtMessageHandler previous = nullptr;
};

State& state()
{
    static State s;
    return s;
}

void append(QString const& line)
{
    QMutexLocker lock(&state().mutex);
    state().text += line;
    state().text += QLatin1Char('\n');
}

class Sink : public google::LogSink
{
public:
    void send(google::LogSeverity, char const*, char const*, int, google::LogMessageTime const&, char const* message,
        size_t length) override
    {
        append(QString::fromUtf8(message, int(length)));
    }
};

void qtMessage(QtMsgType type, QMessageLogContext const& context, QString const& message)
{
    append(message);
    if (state().previous)
        state().previous(type, context, message);
}

class Sweep : public ::testing::Environment
{
public:
    void TearDown() override
    {
        for (QByteArray const& leak : LogCapture::leaks())
            ADD_FAILURE() << "a secret was logged: " << leak.left(4).toStdString() << "...";
    }
};

} // namespace

void LogCapture::install()
{
    static bool const installed = [] {
        // Every level, so that an informational line that leaks is caught too.
        FLAGS_minloglevel = 0;
        FLAGS_v = 3;
        static Sink sink;
        google::AddLogSink(&sink);
        state().previous = qInstallMessageHandler(qtMessage);
        ::testing::AddGlobalTestEnvironment(new Sweep);
        return true;
    }();
    (void)installed;
}

QString LogCapture::text()
{
    QMutexLocker lock(&state().mutex);
    return state().text;
}

void LogCapture::mark()
{
    QMutexLocker lock(&state().mutex);
    state().mark = state().text.size();
}

bool LogCapture::loggedSinceMark(QString const& part)
{
    QMutexLocker lock(&state().mutex);
    return state().text.mid(state().mark).contains(part);
}

void LogCapture::addSecret(QByteArray const& secret)
{
    if (secret.isEmpty())
        return;
    QMutexLocker lock(&state().mutex);
    if (!state().secrets.contains(secret))
        state().secrets.append(secret);
}

QList<QByteArray> LogCapture::leaks()
{
    return leaksIn(text().toUtf8());
}

QList<QByteArray> LogCapture::leaksIn(QByteArray const& bytes)
{
    QList<QByteArray> secrets;
    {
        QMutexLocker lock(&state().mutex);
        secrets = state().secrets;
    }
    QList<QByteArray> found;
    for (QByteArray const& secret : secrets)
        if (bytes.contains(secret) || bytes.contains(QUrl::toPercentEncoding(QString::fromUtf8(secret))))
            found.append(secret);
    return found;
}

// Installed before main runs, so that nothing logged by any test escapes it.
namespace {
int const installedAtStart = (LogCapture::install(), 0);
}

} // namespace Klipwerk::Test
