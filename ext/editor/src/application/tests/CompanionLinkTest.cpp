#include "util/IPC/Controller.h"

#include "Command/Messages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"
#include "Types/String.h"

#include <ipctest/TestCustomization.h>
#include <libApplication/Application.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Bus sockets of this process and of the siblings it starts live in a private folder, so parallel
// test processes never meet; the bus keeps the folder it found first.
class PrivateBus : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + "/config"));
    }

private:
    QTemporaryDir m_dir {QStringLiteral("/tmp/kwlink-XXXXXX")};
};

auto const* const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateBus);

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
    CompanionLink()
    {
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
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.restores() >= restores; }, 30000)) << log.lines.join(", ").toStdString();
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
    EXPECT_EQ(log.lines,
        (QStringList {"add " + first, "tools", "restore", "open " + project, "tools", "restore"}));
}

} // namespace
