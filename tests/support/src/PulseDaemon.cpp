#include "testsupport/PulseDaemon.h"
#include "testsupport/ProgramSession.h"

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
    std::unique_ptr<ChildProcess> toneMaker;
    std::unique_ptr<ChildProcess> tonePlayer;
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
            savedEnvironment.emplace_back(
                name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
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
    for (const char* tool : {"pulseaudio", "pactl", "pacat", "parec", "ffmpeg"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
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
        d->error = QStringLiteral("pulseaudio, its tools or ffmpeg are not installed");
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

    QStringList arguments {QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
        QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
        QStringLiteral("--log-level=notice"), QStringLiteral("-L"),
        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + d->path(QStringLiteral("native")),
        QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=") + options.sinkName};
    if (options.toneInput) {
        arguments << QStringLiteral("-L")
                  << QStringLiteral("module-remap-source master=%1.monitor source_name=%2 "
                                    "source_properties=\"device.description='%3'\"")
                         .arg(options.sinkName, options.toneInputName, toneDescription());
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
    if (options.toneInput && !startTone()) {
        stop();
        return false;
    }
    d->setClientEnvironment();
    return true;
}

// An endless tone from ffmpeg, played with a short latency: the null sink then renders in small
// steps, so that its monitor, and the tone input over it, deliver in real time.
bool PulseDaemon::startTone()
{
    d->toneMaker = std::make_unique<ChildProcess>();
    d->tonePlayer = std::make_unique<ChildProcess>();
    d->toneMaker->setStandardOutputProcess(d->tonePlayer.get());
    d->toneMaker->setStandardErrorFile(QProcess::nullDevice());
    d->tonePlayer->setProcessEnvironment(d->clientEnvironment());
    d->tonePlayer->setProcessChannelMode(QProcess::MergedChannels);
    d->tonePlayer->setStandardOutputFile(d->path(QStringLiteral("tone.log")));
    d->toneMaker->start(QStringLiteral("ffmpeg"),
        {QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
            QStringLiteral("lavfi"), QStringLiteral("-i"),
            QStringLiteral("sine=frequency=%1:sample_rate=44100").arg(d->options.frequency), QStringLiteral("-f"),
            QStringLiteral("s16le"), QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-")});
    d->tonePlayer->start(QStringLiteral("pacat"),
        {QStringLiteral("--playback"), QStringLiteral("--latency-msec=20"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"), QStringLiteral("--channels=1"),
            QStringLiteral("--client-name=kw-tone"), QStringLiteral("-d"), d->options.sinkName});
    if (!d->toneMaker->waitForStarted(kStartWaitMs) || !d->tonePlayer->waitForStarted(kStartWaitMs)) {
        d->error = QStringLiteral("the tone did not start");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    while (!d->run({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                .value_or(QString())
                .contains(QLatin1Char('\t'))) {
        if (d->tonePlayer->state() == QProcess::NotRunning || waited.elapsed() > kStartWaitMs) {
            QFile log(d->path(QStringLiteral("tone.log")));
            log.open(QIODevice::ReadOnly);
            d->error = QStringLiteral("the tone does not play: ") + QString::fromUtf8(log.readAll());
            return false;
        }
        QThread::msleep(20);
    }
    // The sink rendered ahead while it had nothing to play; until that time is past no sound comes.
    QProcess probe;
    probe.setProcessEnvironment(d->clientEnvironment());
    probe.start(QStringLiteral("parec"),
        {QStringLiteral("--latency-msec=20"), QStringLiteral("--raw"), QStringLiteral("-d"), d->options.toneInputName});
    qint64 received = 0;
    while (received < 4096 && probe.state() != QProcess::NotRunning && waited.elapsed() < kStartWaitMs) {
        if (probe.waitForReadyRead(100))
            received += probe.readAllStandardOutput().size();
    }
    probe.kill();
    probe.waitForFinished(5000);
    if (received < 4096) {
        d->error = QStringLiteral("the tone input stays silent");
        return false;
    }
    return true;
}

void PulseDaemon::stop()
{
    d->restoreClientEnvironment();
    for (auto* process : {&d->tonePlayer, &d->toneMaker}) {
        if (*process) {
            (*process)->kill();
            (*process)->waitForFinished(5000);
            process->reset();
        }
    }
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

QString PulseDaemon::toneDescription() const
{
    return QStringLiteral("Tone at %1 Hz").arg(d->options.frequency);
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

QStringList PulseDaemon::listShort(const QString& what) const
{
    return control({QStringLiteral("list"), QStringLiteral("short"), what})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PulseDaemon::sourceNames() const
{
    QStringList names;
    for (const QString& line : listShort(QStringLiteral("sources"))) {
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

void PulseDaemon::shareWith(ProgramSession& session) const
{
    for (const char* name : kClientVariables)
        session.setEnvironment(QString::fromLatin1(name), qEnvironmentVariable(name));
}

} // namespace Klipwerk::Test
