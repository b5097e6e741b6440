#include "testsupport/PulseDaemon.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <optional>
#include <signal.h>
#include <sys/prctl.h>

namespace Klipwerk::Test {

namespace {

constexpr int kStartWaitMs = 15000;
const char* const kClientVariables[] = {"PULSE_SERVER", "PULSE_CLIENTCONFIG", "PULSE_COOKIE", "PULSE_RUNTIME_PATH"};

// The server dies with the test, even when the test is killed.
class ChildProcess : public QProcess
{
protected:
    void setupChildProcess() override { prctl(PR_SET_PDEATHSIG, SIGTERM); }
};

} // namespace

class PulseDaemon::Impl
{
public:
    Options options;
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<ChildProcess> server;
    QString error;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> savedEnvironment;

    QString path(const QString& name) const { return folder->filePath(name); }
    QString address() const { return QStringLiteral("unix:") + path(QStringLiteral("native")); }

    QProcessEnvironment clientEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PULSE_SERVER"), address());
        environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), path(QStringLiteral("client.conf")));
        environment.insert(QStringLiteral("PULSE_COOKIE"), path(QStringLiteral("cookie")));
        return environment;
    }

    std::optional<QString> run(const QStringList& arguments) const
    {
        if (!folder)
            return std::nullopt;
        QProcess tool;
        tool.setProcessEnvironment(clientEnvironment());
        tool.start(QStringLiteral("pactl"), arguments);
        if (!tool.waitForFinished(10000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            return std::nullopt;
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    void setClientEnvironment()
    {
        const QProcessEnvironment environment = clientEnvironment();
        for (const char* name : kClientVariables) {
            savedEnvironment.emplace_back(name,
                qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
            if (environment.contains(QString::fromLatin1(name)))
                qputenv(name, environment.value(QString::fromLatin1(name)).toUtf8());
            else
                qunsetenv(name);
        }
    }

    void restoreClientEnvironment()
    {
        for (const auto& [name, value] : savedEnvironment) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
        savedEnvironment.clear();
    }
};

PulseDaemon::PulseDaemon()
    : d(std::make_unique<Impl>())
{ }

PulseDaemon::~PulseDaemon()
{
    stop();
}

bool PulseDaemon::isInstalled()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pulseaudio")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty();
}

bool PulseDaemon::start()
{
    return start(Options());
}

bool PulseDaemon::start(const Options& options)
{
    stop();
    d->options = options;
    d->error.clear();
    if (!isInstalled()) {
        d->error = QStringLiteral("pulseaudio or pactl is not installed");
        return false;
    }
    // Socket paths are short: the runtime folder of the run, else the temporary folder.
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !QFileInfo(base).isWritable())
        base = QDir::tempPath();
    d->folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/kwpulse-XXXXXX"));
    if (!d->folder->isValid()) {
        d->error = QStringLiteral("cannot create a folder under ") + base;
        d->folder.reset();
        return false;
    }
    QFile::setPermissions(d->folder->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QDir(d->folder->path()).mkpath(QStringLiteral("state"));
    {
        QFile config(d->path(QStringLiteral("client.conf")));
        if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") < 0) {
            d->error = QStringLiteral("cannot write the client configuration");
            return false;
        }
    }

    QStringList arguments {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
        QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"), QStringLiteral("--high-priority=no"),
        QStringLiteral("--log-target=stderr"), QStringLiteral("--log-level=notice"),
        QStringLiteral("-L"),
        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + d->path(QStringLiteral("native")),
        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + options.sinkName};
    if (options.sineSource) {
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-sine-source rate=44100 source_name=%1 frequency=%2")
                         .arg(options.sineSourceName)
                         .arg(options.frequency);
    }

    // A bare environment: no session bus, no display, nothing of the user's own server.
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH", QStringLiteral("/usr/bin:/bin")));
    environment.insert(QStringLiteral("HOME"), d->folder->path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), d->folder->path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), d->path(QStringLiteral("config")));
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), d->folder->path());
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), d->path(QStringLiteral("state")));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));

    d->server = std::make_unique<ChildProcess>();
    d->server->setProcessEnvironment(environment);
    d->server->setProcessChannelMode(QProcess::MergedChannels);
    d->server->setStandardOutputFile(d->path(QStringLiteral("server.log")));
    d->server->start(QStringLiteral("pulseaudio"), arguments);
    if (!d->server->waitForStarted(kStartWaitMs)) {
        d->error = QStringLiteral("pulseaudio did not start: ") + d->server->errorString();
        stop();
        return false;
    }

    QElapsedTimer waited;
    waited.start();
    while (!d->run({QStringLiteral("info")})) {
        if (d->server->state() == QProcess::NotRunning || waited.elapsed() > kStartWaitMs) {
            QFile log(d->path(QStringLiteral("server.log")));
            log.open(QIODevice::ReadOnly);
            d->error = QStringLiteral("pulseaudio did not answer: ") + QString::fromUtf8(log.readAll());
            stop();
            return false;
        }
        QThread::msleep(20);
    }
    d->setClientEnvironment();
    return true;
}

void PulseDaemon::stop()
{
    d->restoreClientEnvironment();
    if (d->server) {
        if (d->server->state() != QProcess::NotRunning) {
            d->server->terminate();
            if (!d->server->waitForFinished(5000)) {
                d->server->kill();
                d->server->waitForFinished(5000);
            }
        }
        d->server.reset();
    }
    d->folder.reset();
}

bool PulseDaemon::isRunning() const
{
    return d->server && d->server->state() == QProcess::Running;
}

QString PulseDaemon::error() const
{
    return d->error;
}

QString PulseDaemon::serverAddress() const
{
    return d->folder ? d->address() : QString();
}

const PulseDaemon::Options& PulseDaemon::options() const
{
    return d->options;
}

QString PulseDaemon::monitorName() const
{
    return d->options.sinkName + QStringLiteral(".monitor");
}

QString PulseDaemon::control(const QStringList& arguments) const
{
    return d->run(arguments).value_or(QString());
}

int PulseDaemon::loadModule(const QString& name, const QString& arguments) const
{
    QStringList command {QStringLiteral("load-module"), name};
    if (!arguments.isEmpty())
        command << arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool ok = false;
    const int index = d->run(command).value_or(QString()).trimmed().toInt(&ok);
    return ok ? index : -1;
}

bool PulseDaemon::unloadModule(int index) const
{
    return d->run({QStringLiteral("unload-module"), QString::number(index)}).has_value();
}

QStringList PulseDaemon::sourceNames() const
{
    QStringList names;
    const QString listing = control({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() > 1)
            names << fields[1];
    }
    return names;
}

int PulseDaemon::sourceVolumePercent(const QString& source) const
{
    const QString text = control({QStringLiteral("get-source-volume"), source});
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("(\\d+)%")).match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace Klipwerk::Test
