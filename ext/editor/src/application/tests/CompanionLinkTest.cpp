#include "util/IPC/Controller.h"

#include "Command/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <AppManager/AppManager.h>
#include <ipctest/FastClock.h>
#include <ipctest/LogCapture.h>
#include <ipctest/PrivateBus.h>
#include <ipctest/SiblingLock.h>
#include <ipctest/TestCustomization.h>
#include <libApplication/Application.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/stat.h>

namespace {

auto const* const g_environment
    = ::testing::AddGlobalTestEnvironment(new Klipwerk::Test::PrivateBus(QStringLiteral("/tmp/kwlink-XXXXXX")));

// The commands the main window's receiver would carry out, as one text each.
class CommandLog : public PubSub::Subscriber<Command::AddFile, Command::ShowToolsPage, Command::Minimize,
                       Command::RestoreGeometry, Command::OpenProject>,
                   public PubSub::Publisher<Command::ReadyNotification>
{
public:
    CommandLog()
        : PubSub::Agent("CompanionLinkTest::CommandLog")
    {
        subscribe(Command::globalCommandObject());
    }
    ~CommandLog() override { unsubscribe(Command::globalCommandObject()); }

    void notify(Command::AddFile const& message) override { lines << "add " + *message.path; }
    void notify(Command::ShowToolsPage const&) override { lines << "tools"; }
    void notify(Command::Minimize const&) override { lines << "minimize"; }
    void notify(Command::RestoreGeometry const&) override { lines << "restore"; }
    void notify(Command::OpenProject const& message) override { lines << "open " + *message.path; }
    void ready() { publish(Command::ReadyNotification()); }
    int restores() const { return lines.count("restore"); }

    QStringList lines;
};

class CompanionLink : public Klipwerk::Test::TempDir
{
protected:
    // The running check of the tools sees every process of the user: no other test may run a
    // program under a tool's name meanwhile.
    Klipwerk::Test::SiblingLock lock;
    QByteArray m_runtime;

    CompanionLink()
    {
        // A session of its own: the running check and the sockets count only the processes of one runtime
        // folder, so a sibling another test left behind (or is still ending on a loaded machine) is not seen.
        QString const runtime = filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Klipwerk::Test::TestCustomization>());
        IPC::Controller::instance();
    }
    ~CompanionLink() override
    {
        if (sibling.state() != QProcess::NotRunning) {
            sibling.kill();
            sibling.waitForFinished();
        }
        IPC::Controller::destroy();
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        qputenv("XDG_RUNTIME_DIR", m_runtime);
    }

    QString file(QString const& name)
    {
        QString const path = filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write("x");
        return path;
    }

    // Starts the sibling, which says the lines to this editor, and waits for that many restores.
    void say(QStringList const& lines, int restores)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("KW_SIBLING_MODE", "send");
        environment.insert("KW_SIBLING_SEND", lines.join('\n'));
        environment.insert("KW_SIBLING_LOG", filePath("sibling.log"));
        sibling.setProcessEnvironment(environment);
        sibling.start(QStringLiteral(KW_SIBLING), QStringList());
        ASSERT_TRUE(sibling.waitForStarted());
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.restores() >= restores; }, 30000))
            << log.lines.join(", ").toStdString();
        // Whatever else was said arrived before the last restore.
        QTest::qWait(0);
    }

    CommandLog log;
    QProcess sibling;
};

TEST_F(CompanionLink, RequestsBeforeTheWindowIsReadyWaitForItAndKeepOnlyWhatCounts)
{
    QString const first = file("first.mp4");
    QString const second = file("second.mp4");
    QString const third = file("third.mp4");
    QString const project = file("project.klwp");
    QString const pipe = filePath("pipe.mp4");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Row
    {
        char const* name;
        QStringList said;
        int restores;
        QStringList early;
        QStringList afterReady;
    };
    Row const rows[] = {
        {"files wait and come in order", {"files:" + second + "|" + first}, 1, {"restore"},
            {"add " + second, "add " + first, "tools"}},
        {"of two early lists only the second", {"files:" + first, "files:" + third + "|" + second}, 2,
            {"restore", "restore"}, {"add " + third, "add " + second, "tools"}},
        {"a project beats files", {"open:" + project, "files:" + first}, 1, {"restore"},
            {"open " + project, "tools", "restore"}},
        {"an empty list only restores", {"files:"}, 1, {"restore"}, {}},
        {"no pipe, missing file or relative name is taken",
            {"files:" + pipe + "|" + filePath("missing.mp4") + "|relative.mp4|" + first}, 1, {"restore"},
            {"add " + first, "tools"}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        log.lines.clear();
        say(row.said, row.restores);
        EXPECT_EQ(log.lines, row.early);
        log.lines.clear();
        log.ready();
        EXPECT_EQ(log.lines, row.afterReady);
        sibling.kill();
        sibling.waitForFinished();
        IPC::Controller::destroy();
        IPC::Controller::instance();
    }
}

TEST_F(CompanionLink, OnceReadyRequestsAreCarriedOutAtOnce)
{
    QString const first = file("first.mp4");
    QString const project = file("project.klwp");
    log.ready();
    say({"files:" + first, "open:" + project}, 2);
    EXPECT_EQ(log.lines, (QStringList {"add " + first, "tools", "restore", "open " + project, "tools", "restore"}));
}

// The editor starting the screen-recording program, which is installed where the sibling program
// of the bus lies, and what it hears of it.
class ToolLaunch : public CompanionLink
{
protected:
    ToolLaunch()
    {
        qputenv("KW_SIBLING_LOG", QFile::encodeName(filePath("launched.log")));
        qputenv("KW_SIBLING_MODE", "normal");
        // Read when told, and on the next turn of the loop as the control availability does.
        QObject::connect(IPC::Controller::instance(), &IPC::Controller::startStateChanged, &context, [this] {
            states << IPC::Controller::instance()->canStartTW();
            QTimer::singleShot(0, &context, [this] { settled << IPC::Controller::instance()->canStartTW(); });
        });
        QObject::connect(
            IPC::Controller::instance(), &IPC::Controller::childProcessTerminated, &context, [this] { ++ended; });
        // The editor's own joining is told too.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !settled.isEmpty(); }, 20000));
        states.clear();
        settled.clear();
    }
    ~ToolLaunch() override
    {
        for (QString const& line : lines()) {
            int const pid = line.startsWith("pid ") ? line.mid(4).toInt() : 0;
            if (pid > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith("/dappleton"))
                ::kill(pid, SIGKILL);
        }
        noRecorderRuns();
        QSettings list(Vorlix::App::AppManager::GetProductListPath(), QSettings::IniFormat);
        list.setIniCodec("UTF-16");
        list.remove("ProductList");
        qunsetenv("KW_SIBLING_MODE");
    }

    // Programs under the recorder's name that other tests ended may take a moment to go.
    static bool noRecorderRuns()
    {
        return QTest::qWaitFor(
            [] { return !Vorlix::App::AppManager::IsProcessRunning(Vorlix::App::AppManager::ScreenRecorder); }, 30000);
    }

    static QString editorId()
    {
        return Vorlix::App::AppManager::GetCurrentConnectId(std::make_shared<Klipwerk::Test::TestCustomization>());
    }

    // Lists the folder as where the screen-recording program is installed.
    static void install(QString const& folder)
    {
        auto const customization = std::make_shared<Klipwerk::Test::TestCustomization>();
        QString const id
            = Vorlix::App::AppManager::GetCurrentConnectId(customization, Vorlix::App::AppManager::ScreenRecorder);
        QString const path = Vorlix::App::AppManager::GetProductListPath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSettings list(path, QSettings::IniFormat);
        list.setIniCodec("UTF-16");
        list.setValue("ProductList/" + id, folder);
    }

    QStringList lines() const
    {
        QFile in(filePath("launched.log"));
        if (!in.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    int count(QString const& prefix) const
    {
        int found = 0;
        for (QString const& line : lines())
            found += line.startsWith(prefix) ? 1 : 0;
        return found;
    }

    QList<bool> states;
    QList<bool> settled;
    int ended = 0;
    // Ends the readings with the case.
    QObject context;
};

TEST_F(ToolLaunch, ARunningConnectedRecorderIsAskedToPrepareAndNotStartedAgain)
{
    ASSERT_TRUE(noRecorderRuns());
    sibling.start(QStringLiteral(KW_SIBLING), QStringList());
    ASSERT_TRUE(sibling.waitForStarted());
    // Joined, and the join told.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !IPC::Controller::instance()->isAlone() && !states.isEmpty(); }, 30000));
    states.clear();

    IPC::Controller::instance()->runTW();
    ASSERT_TRUE(QTest::qWaitFor([&] { return count("prepare ") > 0; }, 30000));
    QTest::qWait(0);
    EXPECT_EQ(lines().filter("prepare ").value(0), "prepare " + editorId());
    EXPECT_TRUE(states.isEmpty());
    EXPECT_TRUE(IPC::Controller::instance()->canStartTW());
    // A program the editor did not start leaves without the window being called back.
    sibling.kill();
    sibling.waitForFinished();
    ASSERT_TRUE(QTest::qWaitFor([] { return IPC::Controller::instance()->isAlone(); }, 30000));
    EXPECT_EQ(count("prepare "), 1);
    EXPECT_EQ(count("pid "), 1);
    EXPECT_FALSE(log.lines.contains("minimize"));
    EXPECT_EQ(ended, 0);
}

TEST_F(ToolLaunch, ALaunchDisablesTheButtonUntilTheToolJoinsAndItsLeavingCallsTheWindowBack)
{
    ASSERT_TRUE(noRecorderRuns());
    install(QFileInfo(QStringLiteral(KW_SIBLING)).absolutePath());
    Klipwerk::Test::LogCapture errors(google::GLOG_ERROR);

    IPC::Controller::instance()->runTW();
    EXPECT_TRUE(QTest::qWaitFor([&] { return lines().contains("startfrom " + editorId()); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return states.size() >= 2 && log.lines.contains("minimize"); }, 30000));
    // Disabled when the launch began, usable again once the tool joined.
    EXPECT_EQ(states, (QList<bool> {false, true}));
    EXPECT_EQ(count("pid "), 1);
    EXPECT_TRUE(lines().contains("argv |--source|Klipwerk"));
    EXPECT_EQ(log.lines.count("minimize"), 1);
    EXPECT_FALSE(errors.Contains("Can't run"));

    log.lines.clear();
    settled.clear();
    int const pid = lines().filter("pid ").value(0).mid(4).toInt();
    ASSERT_GT(pid, 0);
    ::kill(pid, SIGKILL);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended > 0 && !settled.isEmpty(); }, 30000));
    QTest::qWait(0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(settled, QList<bool> {true});
    EXPECT_EQ(log.lines, QStringList {"restore"});
}

TEST_F(ToolLaunch, AFailedLaunchIsLoggedAndGivesTheButtonBack)
{
    ASSERT_TRUE(noRecorderRuns());
    // An installed copy that starts and ends without joining the bus.
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    {
        QFile script(installed.filePath("dappleton"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexit 0\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    struct Row
    {
        char const* name;
        QString folder;
    };
    Row const rows[] = {{"nothing installed", QString()}, {"the started copy never joins", installed.path()}};
    Klipwerk::Test::FastClock clock;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.folder.isEmpty())
            install(row.folder);
        Klipwerk::Test::LogCapture errors(google::GLOG_ERROR);
        states.clear();
        IPC::Controller::instance()->runTW();
        EXPECT_EQ(errors.Count("Can't run 0"), 1);
        // Told when the launch began and again when it failed, so the button comes back.
        EXPECT_EQ(states, (QList<bool> {false, true}));
        EXPECT_TRUE(IPC::Controller::instance()->canStartTW());
        EXPECT_FALSE(log.lines.contains("minimize"));
        EXPECT_EQ(ended, 0);
    }
}

} // namespace
