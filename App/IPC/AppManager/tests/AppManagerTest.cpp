#include <AppManager/AppManager.h>

#include <corebase/AppLocations.h>
#include <corebase/ProcessQuery.h>
#include <ipctest/LogCapture.h>
#include <ipctest/SiblingLock.h>
#include <ipctest/TestCustomization.h>
#include <testsupport/ScopedEnvironment.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <ostream>
#include <stdexcept>

using namespace Vorlix::App;
using namespace Vorlix::App::AppManager;
using Klipwerk::Test::TestCustomization;

namespace {

// The product list lives under the configuration folder: give the whole executable a private one before any
// test reads it.
class PrivateConfig : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    }

private:
    QTemporaryDir m_dir;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateConfig);

std::shared_ptr<ICustomizationManager> Customization()
{
    return std::make_shared<TestCustomization>();
}

void WriteProductList(const std::vector<std::pair<QString, QString>>& entries)
{
    QDir().mkpath(QFileInfo(GetProductListPath()).absolutePath());
    QSettings settings(GetProductListPath(), QSettings::IniFormat);
    settings.setIniCodec("UTF-16");
    settings.remove(QStringLiteral("ProductList"));
    if (!entries.empty()) {
        settings.beginGroup(QStringLiteral("ProductList"));
        for (const auto& entry : entries)
            settings.setValue(entry.first, entry.second);
        settings.endGroup();
    }
    settings.sync();
}

class ByLocation : public CompareFunction
{
public:
    bool operator()(const AppInfo& first, const AppInfo& second) const override { return first.second < second.second; }
};

QString Text(const ProductAppID& identity)
{
    return QString::fromStdString(identity.ToString());
}

} // namespace

TEST(AppManagerTest, TablesAndIdentities)
{
    EXPECT_EQ(GetProcessName(ScreenRecorder), QStringLiteral("dappleton"));
    EXPECT_EQ(GetProcessName(VideoCapture), QStringLiteral("brightloom"));
    EXPECT_EQ(GetProcessName(AudioCapture), QStringLiteral("hushwell"));
    EXPECT_EQ(GetProcessName(CaptureStudio), QStringLiteral("tarnwellatelier"));
    EXPECT_EQ(GetProcessName(Editor), QStringLiteral("Vorlix Klipwerk 5 Quarto"));
    EXPECT_TRUE(GetProcessName(static_cast<AppID>(9)).isEmpty());

    const auto customization = Customization();
    // A third version number of -1 becomes 0.
    EXPECT_EQ(GetCurrentConnectId(customization), QStringLiteral("vorlix:klipwerk:5.2.0.7:klipwerk"));
    EXPECT_EQ(GetCurrentConnectId(customization, ScreenRecorder), QStringLiteral("vorlix:klipwerk:5.2.0.7:tarnwell"));
    EXPECT_EQ(GetCurrentConnectId(customization, AudioCapture), QStringLiteral("vorlix:klipwerk:5.2.0.7:"));

    struct Case
    {
        AppID id;
        const char* identity;
        bool valid;
    } const cases[] = {
        {Editor, "vorlix:klipwerk:5.2.0.7:klipwerk", true},
        {Editor, "vorlix:klipwerk:5.2.0.7:tarnwell", false},
        {ScreenRecorder, "o:p:1.0.0.0:tarnwell", true},
        {AudioCapture, "o:p:1.0.0.0:", false},
        {CaptureStudio, "o:p:1.0.0.0:tarnwellatelier", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsVaildAppId(c.id, c.identity), c.valid) << c.identity;

    EXPECT_EQ(GetAppIdFromConnectID("o:p:1.0.0.0:brightloom"), VideoCapture);
    EXPECT_EQ(GetAppIdFromConnectID("o:p:1.0.0.0:klipwerk"), Editor);
    Klipwerk::Test::LogCapture log(google::GLOG_ERROR);
    try {
        GetAppIdFromConnectID("o:p:1.0.0.0:hushwell");
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Unknown AppID. Check global AppID-list.\n", 0), 0u);
    }
    EXPECT_THROW(
        GetAppIdFromProductAppID(ProductAppID("o", "p", Vorlix::Core::Version(1, 0, 0, 0), "")), std::logic_error);
    EXPECT_TRUE(log.Contains("Unknown AppID. Check global AppID-list."));
    EXPECT_TRUE(log.Contains("Empty AppID in ProductAppID."));
}

TEST(AppManagerTest, CandidatesWithoutInstalledProducts)
{
    WriteProductList({});
    const auto customization = Customization();
    const ListAppInfo recorder = GetOrderedListAppInfo(ScreenRecorder, customization, nullptr);
    ASSERT_EQ(recorder.size(), 1u);
    EXPECT_EQ(Text(recorder[0].first), QStringLiteral("vorlix:klipwerk:5.2.0.7:tarnwell"));
    EXPECT_EQ(recorder[0].second, Vorlix::Core::AppLocations::GetLocations());
    EXPECT_EQ(QString::fromStdString(recorder[0].second.string()), QCoreApplication::applicationDirPath());

    const ListAppInfo audio = GetOrderedListAppInfo(AudioCapture, customization, nullptr);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_TRUE(audio[0].first.GetAppID().empty());
    EXPECT_TRUE(audio[0].first.IsValid());
    EXPECT_TRUE(GetListAppInfo(AudioCapture, customization).empty());
}

TEST(AppManagerTest, InstalledProductsComeFirstInTheGivenOrder)
{
    const auto customization = Customization();
    WriteProductList({
        {"vorlix:klipwerk:5.2.0.7:klipwerk", "/opt/self"}, // the running program itself
        {"vorlix:klipwerk:6.0.0.0:tarnwell", "/opt/a"},
        {"vorlix:klipwerk:7.0.0.0:tarnwell", "/opt/b"},
        {"vorlix:klipwerk:7.0.0.0:brightloom", "/opt/c"},
        {"vorlix:klipwerk:8.0.0.0:klipwerk", "/opt/other-editor"},
    });
    const ListAppInfo recorder = GetOrderedListAppInfo(ScreenRecorder, customization, std::make_shared<ByLocation>());
    ASSERT_EQ(recorder.size(), 3u);
    EXPECT_EQ(recorder[0].second.string(), "/opt/b");
    EXPECT_EQ(recorder[1].second.string(), "/opt/a");
    EXPECT_EQ(Text(recorder[2].first), QStringLiteral("vorlix:klipwerk:5.2.0.7:tarnwell"));

    const ListAppInfo editors = GetListAppInfo(Editor, customization);
    ASSERT_EQ(editors.size(), 1u);
    EXPECT_EQ(editors[0].second.string(), "/opt/other-editor");

    EXPECT_TRUE(IsConnectionAllowed("x:klipwerk:1.0.0.0:tarnwell", ""));
    EXPECT_TRUE(IsConnectionAllowed("x:other:1.0.0.0:none", "y:other:2.0.0.0:z"));
    EXPECT_FALSE(IsConnectionAllowed("x:other:1.0.0.0:none", "y:klipwerk:2.0.0.0:z"));
    EXPECT_FALSE(IsConnectionAllowed("not an identity", "y:klipwerk:2.0.0.0:z"));
    WriteProductList({});
    EXPECT_TRUE(GetListAppInfo(ScreenRecorder, customization).empty());
}

namespace {

// Ends the programs started from a folder when the test leaves, however it leaves.
struct KillStartedFrom
{
    QString folder;
    ~KillStartedFrom()
    {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            if (QFileInfo(QStringLiteral("/proc/%1/cwd").arg(entry)).symLinkTarget() == folder)
                ::kill(entry.toInt(), SIGKILL);
        }
    }
};

} // namespace

TEST(AppManagerTest, RunProcessStartsDetachedWithTheModuleSwitchFirst)
{
    Klipwerk::Test::SiblingLock lock;
    ASSERT_TRUE(lock.held());
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const KillStartedFrom cleanup {folder.path()};
    // Keeps its own name as argv[0] while it runs, so the running check can see it.
    const QByteArray script = "#!/bin/bash\n"
                              "printf '%s\\n' \"$PWD\" \"$@\" > \"$PWD/arguments.txt\"\n"
                              "exec -a \"$0\" /bin/bash -c 'sleep 20; :' \"$@\"\n";
    for (const char* name : {"brightloom", "dappleton"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    const Vorlix::ioPath location(QFile::encodeName(folder.path()).toStdString());

    EXPECT_FALSE(IsProcessRunning(VideoCapture));
    ASSERT_TRUE(RunProcess(VideoCapture, location, {"x y"}));
    const QString arguments = folder.filePath("arguments.txt");
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(arguments).size() > 0; }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsProcessRunning(VideoCapture); }, 10000));
    QFile file(arguments);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).split('\n'), QStringList({folder.path(), "-T=Brightloom", "x y", ""}));
    file.close();
    file.remove();

    ASSERT_TRUE(RunProcess(ScreenRecorder, location, {"--source", "Klipwerk"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(arguments).size() > 0; }, 10000));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(
        QString::fromUtf8(file.readAll()).split('\n'), QStringList({folder.path(), "", "--source", "Klipwerk", ""}));

    EXPECT_FALSE(RunProcess(static_cast<AppID>(9), location, {}));
    EXPECT_FALSE(IsProcessRunning(static_cast<AppID>(9)));
}

namespace {

// The session a sibling runs in, against this test's own (a runtime folder and a temporary folder of its own).
struct SessionCase
{
    const char* name;
    bool otherRuntimeFolder;
    bool noRuntimeFolder;
    bool otherTemporaryFolder;
    bool running;
};

void PrintTo(const SessionCase& value, std::ostream* out)
{
    *out << value.name;
}

class SiblingSessions : public ::testing::TestWithParam<SessionCase>
{
};

} // namespace

TEST_P(SiblingSessions, ASiblingRunsForThisSessionOnlyWhenItIsOnItsBus)
{
    const SessionCase& param = GetParam();
    QTemporaryDir folder;
    QTemporaryDir ownRuntime;
    QTemporaryDir otherRuntime;
    QTemporaryDir otherTemporary;
    ASSERT_TRUE(folder.isValid() && ownRuntime.isValid() && otherRuntime.isValid() && otherTemporary.isValid());
    Klipwerk::Test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", ownRuntime.path());
    const KillStartedFrom cleanup {folder.path()};
    {
        QFile file(folder.filePath("brightloom"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/bash\nexec -a \"$0\" /bin/bash -c 'sleep 20; :' \"$@\"\n");
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (param.otherRuntimeFolder)
        environment.insert("XDG_RUNTIME_DIR", otherRuntime.path());
    if (param.noRuntimeFolder)
        environment.remove("XDG_RUNTIME_DIR");
    if (param.otherTemporaryFolder)
        environment.insert("TMPDIR", otherTemporary.path());
    // Told apart from the siblings of other tests by an argument of its own.
    const QString marker = QStringLiteral("session-test-%1").arg(QCoreApplication::applicationPid());
    QProcess sibling;
    sibling.setProcessEnvironment(environment);
    sibling.setWorkingDirectory(folder.path());
    sibling.start(folder.filePath("brightloom"), {"-T=Brightloom", marker});
    ASSERT_TRUE(sibling.waitForStarted());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Vorlix::Core::IsProcessRunning("brightloom", marker.toStdString()); }, 10000));

    EXPECT_EQ(IsProcessRunning(VideoCapture), param.running);
    sibling.kill();
    sibling.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Sessions, SiblingSessions,
    ::testing::Values(SessionCase {"ThisSession", false, false, false, true},
        SessionCase {"ThisRuntimeFolderAnotherTemporaryFolder", false, false, true, true},
        SessionCase {"AnotherRuntimeFolder", true, false, false, false},
        SessionCase {"NoRuntimeFolder", false, true, false, false}),
    [](const ::testing::TestParamInfo<SessionCase>& info) { return info.param.name; });
