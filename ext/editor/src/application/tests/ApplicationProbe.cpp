// Runs one scenario on the editor's real application object and prints what happened, one
// "key=value" line each: klipwerk-app-probe <scenario>. A process of its own per scenario, since a
// process has one application object and a quit cannot be undone.
#include "Application.h"
#include "ApplicationCommandProvider.h"

#include "Command/Messages.h"
#include "Package/DeployRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Report/Messages.h"
#include "Report/Reporter.h"
#include "Types/String.h"

#include <appactions/SingleInstance.h>
#include <updatecheck/UpdateManager.h>

#include <QCloseEvent>
#include <QFileOpenEvent>
#include <QTimer>
#include <QWidget>

#include <glog/logging.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

class Busy : public QObject
{
    Q_OBJECT
signals:
    void isBusy();
    void isIdle();
};

class Refusing : public QWidget
{
protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};

class Log : public PubSub::Subscriber<Command::OpenProject, Package::DeployRequest>,
            public PubSub::Publisher<Command::ReadyNotification>
{
public:
    Log()
        : PubSub::Agent("Probe::Log")
    {
        subscribe(Command::globalCommandObject());
        subscribeAll(typeid(Package::Object).name());
    }
    ~Log() override
    {
        unsubscribe(Command::globalCommandObject());
        unsubscribeAll(typeid(Package::Object).name());
    }
    void notify(Command::OpenProject const& message) override { lines << "open " + *message.path; }
    void notify(Package::DeployRequest const& message) override
    {
        for (auto const& file : message.files)
            lines << "deploy " + file;
    }
    QStringList lines;
};

// Lets exceptions out of its event handler, as a handler meeting a damaged model would.
class Throwing : public QObject
{
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User)
            throw std::out_of_range("map::at");
        if (event->type() == QEvent::User + 1)
            throw 42;
        return QObject::event(event);
    }
};

// The alerts published for the user, as the main window shows them.
class Alerts : public PubSub::Subscriber<Report::Error>
{
public:
    Alerts()
        : PubSub::Agent("Probe::Alerts")
    {
        subscribe(Report::Reporter::globalReport());
    }
    ~Alerts() override { unsubscribe(Report::Reporter::globalReport()); }
    void notify(Report::Error const& message) override
    {
        lines << (message.title ? QString(*message.title) : QString()) + "|"
                + (message.text ? QString(*message.text) : QString());
    }
    QStringList lines;
};

// Counts the error lines of the log that tell of an escaped exception.
class EscapeLines : public google::LogSink
{
public:
    void send(google::LogSeverity severity, char const*, char const*, int, google::LogMessageTime const&,
        char const* message, size_t length) override
    {
        if (severity == google::GLOG_ERROR && std::string(message, length).find("escaped") != std::string::npos)
            ++count;
    }
    int count = 0;
};

void print(char const* key, QString const& value)
{
    std::printf("%s=%s\n", key, value.toLocal8Bit().constData());
    std::fflush(stdout);
}

int busyQuit(Application& app)
{
    Busy busy;
    QObject::connect(&busy, SIGNAL(isBusy()), &app, SLOT(senderIsBusy()));
    QObject::connect(&busy, SIGNAL(isIdle()), &app, SLOT(senderIsIdle()));
    emit busy.isBusy();
    QStringList order;
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!app.IsQuitting())
            return;
        // Some turns after the quit began, the controller finishes its work.
        if (++ticks == 20) {
            order << "idle";
            emit busy.isIdle();
        }
    });
    poll.start(0);
    QTimer::singleShot(0, &app, [&] {
        order << "quit";
        app.TryToQuit();
    });
    int const result = app.exec();
    order << "returned";
    print("order", order.join(','));
    print("result", QString::number(result));
    return 0;
}

int restart(Application& app, bool refuse)
{
    std::unique_ptr<QWidget> window(refuse ? new Refusing : new QWidget);
    window->show();
    app.TryToRestart(Vorlix::Enums::Silent, QString());
    print("restart", app.isRestartRequested() ? "1" : "0");
    print("quitting", app.IsQuitting() ? "1" : "0");
    // A restart under way would relaunch this probe when the application object goes.
    std::_Exit(0);
}

int fileOpen(Application& app)
{
    Log log;
    QFileOpenEvent project(QStringLiteral("/p/a.klwp"));
    QFileOpenEvent package(QStringLiteral("/p/b.vpack"));
    QFileOpenEvent other(QStringLiteral("/p/c.txt"));
    QCoreApplication::sendEvent(&app, &project);
    QCoreApplication::sendEvent(&app, &package);
    QCoreApplication::sendEvent(&app, &other);
    print("before", log.lines.join(','));
    log.publish(Command::ReadyNotification());
    print("ready", log.lines.join(','));
    QFileOpenEvent late(QStringLiteral("/p/late.klwp"));
    QCoreApplication::sendEvent(&app, &late);
    print("late", log.lines.join(','));
    return 0;
}

int escapedException(Application& app)
{
    Throwing target;
    target.setObjectName(QStringLiteral("thrower"));
    Alerts alerts;
    EscapeLines lines;
    google::AddLogSink(&lines);
    QCoreApplication::postEvent(&target, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&target, new QEvent(QEvent::Type(QEvent::User + 1)));
    QTimer::singleShot(0, &app, [] { throw std::runtime_error("in a timer"); });
    // Some turns later, when everything posted has been handled.
    int ticks = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (++ticks == 20)
            app.quit();
    });
    poll.start(0);
    int const result = app.exec();
    google::RemoveLogSink(&lines);
    print("result", QString::number(result));
    print("logged", QString::number(lines.count));
    print("alerts", QString::number(alerts.lines.size()));
    print("alert", alerts.lines.value(0));
    return 0;
}

int holder(Application& app)
{
    QString const id = QStringLiteral("klipwerk-probe-holder");
    Vorlix::App::SingleInstance guard(id);
    guard.setHandOverHandler([&app](QString const& folder, QStringList const& arguments) {
        return app.handOver(folder, arguments);
    });
    Log log;
    log.publish(Command::ReadyNotification());
    Vorlix::App::OtherInstancesHandler running(id);
    running.processInstances(QStringLiteral("/w"),
        {QStringLiteral("app"), QStringLiteral("d.vpack"), QStringLiteral("/p/e.klwp"), QStringLiteral("/p/f.vpack")});
    print("running", running.isStopped() ? "handled" : "not handled");
    // What the launch handed over goes from the event loop.
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    print("handed", log.lines.join(','));
    app.TryToQuit();
    Vorlix::App::OtherInstancesHandler quitting(id);
    quitting.processInstances(QStringLiteral("/"), {QStringLiteral("app")});
    print("quitting", quitting.isStopped() ? "handled" : "not handled");
    return 0;
}

int version(Application&)
{
    print("text", Vorlix::App::UpdateManager::NoUpdateText().replace('\n', ' '));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    if (argc < 2) {
        std::fprintf(stderr,
            "usage: klipwerk-app-probe "
            "busy-quit|refusing-restart|accepted-restart|file-open|holder|version|escaped-exception\n");
        return 2;
    }
    char const* scenario = argv[1];
    int count = 1;
    Application app(count, argv);
    if (std::strcmp(scenario, "busy-quit") == 0)
        return busyQuit(app);
    if (std::strcmp(scenario, "refusing-restart") == 0)
        return restart(app, true);
    if (std::strcmp(scenario, "accepted-restart") == 0)
        return restart(app, false);
    if (std::strcmp(scenario, "file-open") == 0)
        return fileOpen(app);
    if (std::strcmp(scenario, "holder") == 0)
        return holder(app);
    if (std::strcmp(scenario, "version") == 0)
        return version(app);
    if (std::strcmp(scenario, "escaped-exception") == 0)
        return escapedException(app);
    return 2;
}

#include "ApplicationProbe.moc"
