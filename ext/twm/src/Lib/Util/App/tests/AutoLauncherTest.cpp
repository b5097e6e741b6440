#include "Util/App/AppMutexLocker.h"
#include "Util/App/AutoLauncherApp.h"
#include "Util/App/PriorityAutoLauncherLogicAppStore.h"

#include <appactions/AutoLauncherLogic.h>
#include <ipctest/TestCustomization.h>
#include <libApplication/Application.h>
#include <libVQtUtil/AutoLauncher.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <stdexcept>

using namespace Vorlix;

namespace {

// Reads an entry's Exec value back the way a desktop reads it: string escapes, then Exec quoting.
QStringList ReadExecArguments(const QString& entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString value;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            value = line.mid(5);
    }
    QString unescaped;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            unescaped += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n') : next;
        } else {
            unescaped += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    bool started = false;
    for (int i = 0; i < unescaped.size(); ++i) {
        const QChar c = unescaped[i];
        const bool doubledPercent = c == QLatin1Char('%') && i + 1 < unescaped.size() && unescaped[i + 1] == QLatin1Char('%');
        if (doubledPercent) {
            current += unescaped[++i];
            started = true;
        } else if (inQuotes) {
            if (c == QLatin1Char('\\') && i + 1 < unescaped.size())
                current += unescaped[++i];
            else if (c == QLatin1Char('"'))
                inQuotes = false;
            else
                current += c;
        } else if (c == QLatin1Char(' ')) {
            if (started)
                arguments << current;
            current.clear();
            started = false;
        } else if (c == QLatin1Char('"')) {
            inQuotes = started = true;
        } else {
            current += c;
            started = true;
        }
    }
    if (started)
        arguments << current;
    return arguments;
}

class ConfigHome : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        setenv("XDG_CONFIG_HOME", m_home.path().toUtf8().constData(), 1);
    }
    QString EntryPath(const QString& id) const { return m_home.path() + "/autostart/" + id + ".desktop"; }

    QTemporaryDir m_home;
};

App::AutoLauncherContext Context(const std::string& product, const std::string& appId, const QString& program)
{
    App::AutoLauncherContext context;
    context.product = App::ProductAppID("vorlix", product, Core::Version(1, 2, 0, 0), appId);
    context.executable = ioPath(program.toStdString());
    context.arguments = QStringList {"--hideAppToTrayOnStart=true"};
    return context;
}

class CountingCustomization : public Klipwerk::Test::TestCustomization
{
public:
    std::string GetProductId() const override
    {
        ++productIdCalls;
        return TestCustomization::GetProductId();
    }
    mutable std::atomic<int> productIdCalls {0};
};

} // namespace

TEST_F(ConfigHome, AutostartEntryKeepsAnAwkwardProgramPathAsOneArgument)
{
    const QStringList programs = {
        "/opt/plain/capture",
        "/opt/my app/it's \"quoted\"/capture",
        "/opt/$HOME/100% `x`/back\\slash/capture",
    };
    for (const QString& program : programs) {
        App::PriorityAutoLauncherLogic logic(Util::GetDefaultImplAutoLauncher(), Context("tarnwell", "capture", program),
            Util::g_productNamePriority);
        EXPECT_FALSE(logic.IsInStartup());
        ASSERT_TRUE(logic.AddToStartup()) << program.toStdString();
        EXPECT_TRUE(logic.IsInStartup());
        EXPECT_EQ(ReadExecArguments(EntryPath("capture")), (QStringList {program, "--hideAppToTrayOnStart=true"}))
            << program.toStdString();
        EXPECT_TRUE(logic.RemoveFromStartup());
        EXPECT_FALSE(logic.IsInStartup());
        EXPECT_FALSE(QFile::exists(EntryPath("capture")));
    }
}

TEST_F(ConfigHome, HigherRankedFamilyProductTakesTheLoginPlace)
{
    const auto launcher = Util::GetDefaultImplAutoLauncher();
    ASSERT_TRUE(launcher->AddToStartup("tarnwell", "/opt/t/tarnwell", {}));

    // A lower rank stays out while a higher one is registered.
    App::PriorityAutoLauncherLogic lower(launcher, Context("dappleton", "dappleton", "/opt/d"), Util::g_productNamePriority);
    EXPECT_FALSE(lower.AddToStartup());
    EXPECT_FALSE(lower.IsInStartup());

    // A higher rank replaces the lower one.
    App::PriorityAutoLauncherLogic higher(
        launcher, Context("tarnwellatelier", "tarnwellatelier", "/opt/a"), Util::g_productNamePriority);
    EXPECT_TRUE(higher.AddToStartup());
    EXPECT_TRUE(higher.IsInStartup());
    EXPECT_FALSE(launcher->IsInStartup("tarnwell"));

    // A product without a rank is added beside the others.
    App::PriorityAutoLauncherLogic unranked(launcher, Context("klipwerk", "klipwerk", "/opt/k"), Util::g_productNamePriority);
    EXPECT_TRUE(unranked.AddToStartup());
    EXPECT_TRUE(higher.IsInStartup());
}

TEST_F(ConfigHome, AppStoreLogicRegistersTheRunningProgramUnderItsId)
{
    App::PriorityAutoLauncherLogicAppStore logic(Util::GetDefaultImplAutoLauncher(), "store-id");
    EXPECT_TRUE(logic.AddToStartup());
    EXPECT_TRUE(logic.IsInStartup());
    EXPECT_EQ(ReadExecArguments(EntryPath("store-id")), QStringList {QCoreApplication::applicationFilePath()});
    EXPECT_TRUE(logic.RemoveFromStartup());
    EXPECT_FALSE(logic.IsInStartup());
}

TEST_F(ConfigHome, IdsThatLeaveTheAutostartFolderAreRefused)
{
    const auto launcher = Util::GetDefaultImplAutoLauncher();
    for (const QString id : {"", "..", "../escape", "a/b"}) {
        EXPECT_FALSE(launcher->AddToStartup(id, "/bin/true", {})) << id.toStdString();
        EXPECT_FALSE(launcher->IsInStartup(id));
    }
    EXPECT_FALSE(QFile::exists(m_home.path() + "/escape.desktop"));
}

TEST(AutoLauncherLogic, NullLauncherThrows)
{
    for (const auto& make : std::vector<std::function<void()>> {
             [] { App::PriorityAutoLauncherLogicAppStore(nullptr, "id"); },
             [] { App::PriorityAutoLauncherLogic(nullptr, {}, {}); },
             [] { Util::AutoLauncherApp(nullptr); },
         }) {
        try {
            make();
            ADD_FAILURE() << "no exception";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
        }
    }
}

TEST_F(ConfigHome, InstanceIsBuiltOnceFromTheCustomizationWithAHiddenStart)
{
    const auto customization = std::make_shared<CountingCustomization>();
    customization->version = Core::Version(5, 2, -1, 7);
    App::Application::SetCustomizationManager(customization);

    Util::AutoLauncherApp& first = Util::AutoLauncherApp::Instance();
    EXPECT_EQ(&Util::AutoLauncherApp::Instance(), &first);
    EXPECT_EQ(customization->productIdCalls.load(), 1);

    const App::AutoLauncherContext context = Util::AutoLauncherApp::MakeContext(*customization);
    EXPECT_EQ(context.product.GetVersion(), Core::Version(5, 2, 0, 7));
    EXPECT_EQ(context.product.GetAppID(), "autolaunch");
    EXPECT_EQ(context.arguments, QStringList {"--hideAppToTrayOnStart=true"});

    ASSERT_TRUE(first.AddToStartup());
    EXPECT_TRUE(first.IsInStartup());
    EXPECT_EQ(ReadExecArguments(EntryPath("autolaunch")),
        (QStringList {QCoreApplication::applicationFilePath(), "--hideAppToTrayOnStart=true"}));
    EXPECT_TRUE(first.RemoveFromStartup());
    EXPECT_FALSE(first.IsInStartup());
    App::Application::SetCustomizationManager(nullptr);
}

TEST(AppMutexLocker, KeepsOneEntryPerNameAndEmptiesThemOnUnlock)
{
    Util::AppMutexLocker locker({"a", "b", "a"});
    EXPECT_EQ(locker.GetLockState(), (std::map<std::string, bool> {{"a", false}, {"b", false}}));
    EXPECT_TRUE(locker.TryLockAppMutex());
    EXPECT_EQ(locker.GetLockState(), (std::map<std::string, bool> {{"a", true}, {"b", true}}));
    locker.Unlock("missing");
    locker.Unlock("a");
    EXPECT_EQ(locker.GetLockState(), (std::map<std::string, bool> {{"a", false}, {"b", true}}));
    EXPECT_TRUE(locker.TryLockAppMutex());
    locker.UnlockAppMutex();
    EXPECT_EQ(locker.GetLockState(), (std::map<std::string, bool> {{"a", false}, {"b", false}}));
}
