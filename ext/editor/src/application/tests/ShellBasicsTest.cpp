#include "ShellTestSupport.h"

#include "ApplicationCommandProvider.h"
#include "KWLinkResolver.h"
#include "MainGuard.h"
#include "handler/RecentProjectsActionHandler.h"
#include "util/Actions/Gateway.h"
#include "util/Hotkeys/KlipwerkHotkeys.h"
#include "util/Project/RecentProjects.h"

#include "Command/Messages.h"
#include "Filesystem.h"
#include "Package/DeployRequest.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <libApplication/URLKeys.h>
#include <mediahub/CoreManager.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QMenu>
#include <QTimer>

#include <glog/logging.h>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ShellTest;

namespace {

TEST(KWLinkResolver, TagsBecomeKeyNames)
{
    struct Row
    {
        const char* tag;
        const char* key;
    };
    Row const rows[] = {{"HELP_URL", "HELP_URL_menu"}, {"FORUM_URL_SRC_socialtab", "FORUM_URL_socialtab"},
        {"A_SRC_", "A_"}, {"A_SRC_b_SRC_c", "A_menu"}, {"", "_menu"}};
    for (Row const& row : rows)
        EXPECT_EQ(KWLinkResolver::keyName(row.tag), QString::fromLatin1(row.key)) << row.tag;
}

TEST(KWLinkResolver, EveryMenuLinkNamesAKnownKeyWithAnAddress)
{
    KWLinkResolver resolver(nullptr);
    for (const char* tag : {"HELP_URL", "FAQ_URL", "HOMEPAGE_URL", "GET_MORE_SOFTWARE_URL", "VKONTAKTE_URL",
             "ODNOKLASSNIKI_URL", "FACEBOOK_URL", "INSTAGRAM_URL", "YOU_TUBE_URL"}) {
        std::string const key = KWLinkResolver::keyName(tag).toStdString();
        bool known = false;
        for (auto const& entry : Vorlix::g_UrlKeysMap)
            known = known || entry.second == key;
        EXPECT_TRUE(known) << key;
        EXPECT_FALSE(resolver.resolve(tag).isEmpty()) << key;
    }
    EXPECT_EQ(Vorlix::g_UrlKeysMap.at(Vorlix::HELP_URL_menu), "HELP_URL_menu");
    EXPECT_EQ(int(Vorlix::YOU_TUBE_URL_menu), 63);
}

TEST(KlipwerkHotkeys, EditorTableHasItsNineSequencesAndNoStandardTag)
{
    Vorlix::App::HotkeyTable const own = KlipwerkHotkeys::klipwerkHotkeys();
    Vorlix::App::HotkeyTable const standard = Vorlix::App::HotkeyHandler<QAction>::standardTable();
    EXPECT_EQ(own.size(), 9);
    EXPECT_EQ(own.value("openProject"), QList<QKeySequence> {QKeySequence("Ctrl+F")});
    EXPECT_EQ(own.value("fullscreen"), QList<QKeySequence> {QKeySequence("Ctrl+Shift+F")});
    EXPECT_EQ(own.value("addKeyFrame"), QList<QKeySequence> {QKeySequence("Ctrl+T")});
    for (auto it = own.begin(); it != own.end(); ++it)
        EXPECT_FALSE(standard.contains(it.key())) << it.key().toStdString();
}

// Counts the commands the provider sends, in order.
class CommandLog : public PubSub::Subscriber<Command::OpenProject, Command::StartSlideshow, Package::DeployRequest>,
                   public PubSub::Publisher<Command::ReadyNotification>
{
public:
    CommandLog()
        : PubSub::Agent("CommandLog")
    {
        subscribe(Command::globalCommandObject());
        subscribeAll(typeid(Package::Object).name());
    }
    ~CommandLog() override
    {
        unsubscribe(Command::globalCommandObject());
        unsubscribeAll(typeid(Package::Object).name());
    }
    void notify(Command::OpenProject const& message) override { log << QStringLiteral("open ") + *message.path; }
    void notify(Command::StartSlideshow const&) override { log << QStringLiteral("slideshow"); }
    void notify(Package::DeployRequest const& message) override
    {
        QStringList files;
        for (auto const& file : message.files)
            files << file;
        log << QStringLiteral("deploy ") + files.join(',');
    }
    void ready() { publish(Command::ReadyNotification()); }
    QStringList log;
};

class CommandLine : public Fixture
{ };

TEST_F(CommandLine, ReadyNotificationPublishesWhatTheCommandLineAsks)
{
    QString const here = QDir::currentPath();
    struct Row
    {
        QStringList arguments;
        QStringList expected;
    };
    Row const rows[] = {
        {{"app", "/p/a.klwp", "/p/b.klwp"}, {"open /p/a.klwp"}},
        {{"app", "--mode", "slideshow", "/p/a.klwp"}, {"open /p/a.klwp", "slideshow"}},
        {{"app", "-m", "normal", "/p/a.klwp"}, {"open /p/a.klwp"}},
        {{"app", "--mode", "Slideshow"}, {}},
        {{"app", "-m", "slideshow"}, {"slideshow"}},
        {{"app", "notes.txt", "--unknown"}, {}},
        {{"app", "--input-project", "/p/c.klwp"}, {"open /p/c.klwp"}},
        {{"app", "rel/d.klwp"}, {"open " + QDir::cleanPath(here + "/rel/d.klwp")}},
        {{"app", "-h", "/p/../q/e.klwp"}, {"open /q/e.klwp"}},
        // Packages come in one request, in order, after the project.
        {{"app", "/p/one.vpack", "/p/a.klwp", "rel/two.vpack", "three.vpack.txt"},
            {"open /p/a.klwp", "deploy /p/one.vpack," + QDir::cleanPath(here + "/rel/two.vpack")}},
        {{"app", "-m", "slideshow", "/p/one.vpack"}, {"deploy /p/one.vpack", "slideshow"}},
    };
    for (Row const& row : rows) {
        CommandLog log;
        Application::CommandProvider provider(row.arguments);
        log.ready();
        EXPECT_EQ(log.log, row.expected) << row.arguments.join(' ').toStdString();
    }
}

TEST_F(CommandLine, FileOpenRequestsWaitForTheWindowThenGoAtOnce)
{
    CommandLog log;
    Application::CommandProvider provider(QStringList {"app"});
    provider.setPendingProject("/p/early.klwp");
    provider.setPendingPackages({Types::String("/p/one.vpack")});
    EXPECT_TRUE(log.log.isEmpty());
    log.ready();
    EXPECT_EQ(log.log, (QStringList {"open /p/early.klwp", "deploy /p/one.vpack"}));
    // Late ones are not kept back: the window is there.
    provider.setPendingProject("/p/late.klwp");
    EXPECT_EQ(log.log.last(), "open /p/late.klwp");
    EXPECT_TRUE(provider.pendingProject().isEmpty());

    CommandLog second;
    Application::CommandProvider overridden(QStringList {"app", "/p/line.klwp", "/p/line.vpack"});
    overridden.setPendingProject("/p/event.klwp");
    overridden.setPendingPackages({Types::String("/p/event.vpack")});
    second.ready();
    EXPECT_EQ(second.log, (QStringList {"open /p/line.klwp", "deploy /p/event.vpack,/p/line.vpack"}))
        << "the command line wins over a file-open event for the project, and adds its packages to the event's";
}

TEST(Gateway, RunsAtOnceUnlessLockedOrAFlaggedModalWindowIsActive)
{
    Action::Gateway gateway;
    QStringList ran;
    auto action = [&](const char* id) {
        return Vorlix::ExternalStimulus::Action(id, [&ran, id] { ran << QString::fromLatin1(id); });
    };

    gateway.ProposeAction(action("free"));
    EXPECT_EQ(ran, QStringList {"free"});

    gateway.lock();
    gateway.ProposeAction(action("locked"));
    gateway.CancelActions("unknown");
    EXPECT_EQ(ran.size(), 1);
    gateway.unlock();
    EXPECT_EQ(ran.last(), "locked");

    QDialog plain;
    QDialog flagged;
    flagged.setProperty("blockSpontaneousActivityFlag", true);
    QTimer::singleShot(0, &plain, [&] {
        gateway.ProposeAction(action("plain"));
        plain.reject();
    });
    plain.exec();
    EXPECT_EQ(ran.last(), "plain");

    QTimer::singleShot(0, &flagged, [&] {
        gateway.ProposeAction(action("flagged"));
        gateway.ProposeAction(action("cancelled"));
        gateway.CancelActions("cancelled");
        EXPECT_NE(ran.last(), "flagged");
        flagged.reject();
    });
    flagged.exec();
    EXPECT_NE(ran.last(), "flagged") << "not before the window's hide has been seen";
    ASSERT_TRUE(spinUntil([&] { return ran.last() == "flagged"; }));
    EXPECT_FALSE(ran.contains("cancelled"));
}

TEST(Gateway, AWatcherOfAGoneGatewayProposesNothing)
{
    QDialog flagged;
    flagged.setProperty("blockSpontaneousActivityFlag", true);
    bool ran = false;
    auto gateway = std::make_unique<Action::Gateway>();
    QTimer::singleShot(0, &flagged, [&] {
        gateway->ProposeAction(Vorlix::ExternalStimulus::Action("a", [&] { ran = true; }));
        gateway.reset();
        flagged.reject();
    });
    flagged.exec();
    settle();
    EXPECT_FALSE(ran);
}

TEST(GatewayEmpty, DropsEveryAction)
{
    Action::GatewayEmpty gateway;
    bool ran = false;
    gateway.ProposeAction(Vorlix::ExternalStimulus::Action("a", [&] { ran = true; }));
    gateway.unlock();
    EXPECT_FALSE(ran);
    EXPECT_FALSE(gateway.hasQueuedActions());
}

class RecentProjects : public Fixture
{ };

TEST_F(RecentProjects, TheListKeepsFiveMostRecentOnceEach)
{
    QStringList files;
    for (int i = 0; i < 6; ++i)
        files << touch(QStringLiteral("p%1.klwp").arg(i));
    for (QString const& file : files)
        Project::addToRecent(file);
    QStringList expected;
    for (int i = 5; i >= 1; --i)
        expected << files[i];
    EXPECT_EQ(Filesystem::recentProjects(), expected);

    Project::addToRecent(files[3]);
    EXPECT_EQ(Filesystem::recentProjects().front(), files[3]);
    EXPECT_EQ(Filesystem::recentProjects().size(), 5);
    // Another spelling of the same path is the same entry.
    Project::addToRecent(path() + QStringLiteral("/./p4.klwp "));
    EXPECT_EQ(Filesystem::recentProjects().front(), files[4]);
    EXPECT_EQ(Filesystem::recentProjects().count(files[4]), 1);

    QString const upper = touch("P4.klwp");
    Project::addToRecent(upper);
    EXPECT_TRUE(Filesystem::recentProjects().contains(files[4]));
    EXPECT_TRUE(Filesystem::recentProjects().contains(upper));
}

TEST_F(RecentProjects, MenusShowTheListAndAPickOpensIt)
{
    QString const a = touch("a.klwp");
    QString const b = touch("b.klwp");
    Project::addToRecent(a);
    Project::addToRecent(b);
    CommandLog log;
    RecentProjectsActionHandler handler;
    auto first = std::make_unique<QMenu>();
    QMenu second;
    handler.handleMenu(first.get());
    handler.handleMenu(&second);
    ASSERT_EQ(first->actions().size(), 2);
    EXPECT_EQ(first->actions().at(0)->text(), b);
    EXPECT_EQ(second.actions(), first->actions());

    QAction* kept = handler.recentActions().at(1);
    Project::addToRecent(a);
    EXPECT_EQ(second.actions().at(0)->text(), b) << "menus change only at the next update";
    first.reset();
    handler.update();
    EXPECT_EQ(second.actions().at(0)->text(), a);
    EXPECT_EQ(second.actions().at(0), kept) << "an entry that stays keeps its action";

    second.actions().at(1)->trigger();
    EXPECT_EQ(log.log, QStringList {"open " + b});
}

TEST(CoreManager, StartsBeforeTheCallReturns)
{
    bool ready = false;
    auto& core = Vorlix::Core::CoreManager::Instance();
    core.Initialize([&] { ready = true; }, Vorlix::Core::PluginManager());
    EXPECT_TRUE(ready);
    EXPECT_TRUE(core.IsInitialized());
    core.WaitUntilInitialized();
}

// Keeps what glog writes.
class LogCapture : public google::LogSink
{
public:
    LogCapture() { google::AddLogSink(this); }
    ~LogCapture() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity severity, const char*, const char* base, int, const google::LogMessageTime&,
        const char* message, size_t length) override
    {
        if (severity == google::GLOG_ERROR)
            lines.push_back(std::string(base) + "|" + std::string(message, length));
    }
    std::vector<std::string> lines;
};

TEST(MainGuard, LogsTheExceptionOnceAndThrowsItOn)
{
    {
        LogCapture capture;
        EXPECT_THROW(MainGuard::run([]() -> int { throw std::runtime_error("broken core"); }), std::runtime_error);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0].rfind("main|std::exception has been caught in main(). Exception details: ", 0), 0u)
            << capture.lines[0];
        EXPECT_NE(capture.lines[0].find("broken core"), std::string::npos);
    }
    {
        LogCapture capture;
        EXPECT_THROW(MainGuard::run([]() -> int { throw 42; }), int);
        ASSERT_EQ(capture.lines.size(), 1u);
        EXPECT_EQ(capture.lines[0].rfind("main|Unknown exception has been caught in main(). Exception details: ", 0), 0u)
            << capture.lines[0];
    }
    EXPECT_EQ(MainGuard::run([] { return 7; }), 7);
}

} // namespace
