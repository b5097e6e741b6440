// The hand-over to an editor running in a process of its own: the bus tests' sibling program plays the editor,
// found and started through a link of the editor's name beside this executable, as beside the recorder.
#include "Extension/KWCommunication.h"
#include "Lib/Util/App/tests/EditorPeers.h"
#include "Module/Capturing/IModule.h"
#include "Module/CapturingHandler.h"
#include "Module/IShowActiveWindow.h"

#include "Module/Capturing/tests/HostFakes.h"
#include "ModuleRunner/ModuleRunner.h"

#include <AppManager/AppManager.h>
#include <Capture/IProject.h>
#include <Util/App/IPCController.h>
#include <ipctest/FastClock.h>
#include <ipctest/PrivateBus.h>
#include <ipctest/SiblingLock.h>
#include <ipctest/TestCustomization.h>
#include <libApplication/AlertResponder.h>
#include <testsupport/Wait.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <optional>
#include <ostream>
#include <spawn.h>
#include <sys/wait.h>

using namespace Vorlix;
using namespace Vorlix::TW;
using Vorlix::App::AppManager::AppID;

namespace {

using TW::Test::ExitCodeOf;

const auto* const g_environment
    = ::testing::AddGlobalTestEnvironment(new Klipwerk::Test::PrivateBus(QStringLiteral("/tmp/kwtwoproc-XXXXXX")));

const QString kSibling = QStringLiteral(KW_EDITOR_SIBLING);
const QString kTransferError
    = QStringLiteral("Could not transfer to the editor, your file is unhurt and saved there: \n");

// Another program starting on a loaded machine takes longer than the usual waits allow.
template <class Predicate> bool WaitFor(Predicate predicate, int timeoutMs = 20000)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

QString EditorLink()
{
    return QCoreApplication::applicationDirPath() + "/" + App::AppManager::GetProcessName(AppID::Editor);
}

// How the editor stands when the recorder hands over.
enum class Editor {
    Running, // started under its own file name, takes what it gets
    NotRunning, // installed: the link of its name names it
    Refusing, // running, answers no availability request
    Gone, // the link of its name names a program that is no more
};

class TwoProcessHandOverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(lock.held());
        ASSERT_TRUE(logFolder.isValid());
        ASSERT_TRUE(recordings.isValid());
        ASSERT_TRUE(QFileInfo(kSibling).isExecutable());
        qputenv("KW_SIBLING_LOG", QFile::encodeName(logFolder.filePath("editor.log")));
        qputenv("KW_SIBLING_MODE", "editor-take");
        qunsetenv("KW_SIBLING_PREPARE");
        qunsetenv("KW_SIBLING_JOIN_DELAY_MS");
        // A link left by an interrupted run would make an editor appear installed.
        QFile::remove(EditorLink());
        for (const char* name : {"capture.mp4", "capture-camera.mp4"}) {
            QFile file(recordings.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }

    // Every editor this test started ends before the lock is let go: the running check sees all processes.
    void TearDown() override
    {
        for (const QString& line : Lines()) {
            if (!line.startsWith("pid "))
                continue;
            const int pid = line.mid(4).toInt();
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (pid > 0 && exe == QFileInfo(kSibling).canonicalFilePath())
                ::kill(pid, SIGKILL);
        }
        // Spawned children are collected here; those the recorder started are not this program's children.
        for (const pid_t pid : spawned)
            ::waitpid(pid, nullptr, 0);
        EXPECT_TRUE(WaitFor([] { return !App::AppManager::IsProcessRunning(AppID::Editor); }));
        QFile::remove(EditorLink());
    }

    // Written under a name of its own and renamed into place, so no one sees a half-made link.
    static void PlaceEditorLink(QString const& target)
    {
        const QString temporary = EditorLink() + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
        QFile::remove(temporary);
        ASSERT_TRUE(QFile::link(target, temporary));
        ASSERT_EQ(
            std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(EditorLink()).constData()), 0);
    }

    void Assemble(std::vector<std::shared_ptr<Module::IHandler>> const& handlers)
    {
        runner.AttachModule(capturing);
        for (auto const& each : handlers)
            runner.AttachHandler(each);
        runner.AttachExtension(extension);
        runner.InitializeModulesAndHandlers();
        capturing->activated = true;
        capturing->calls.clear();
    }

    // Started under its own file name, as the editor's program is. Spawned rather than forked: a forked child
    // of this many-threaded program allocates before it runs the sibling and can hang on a lock another
    // thread held at the fork (seen under AddressSanitizer).
    void StartEditor(const char* mode)
    {
        qputenv("KW_SIBLING_MODE", mode);
        const QByteArray program = QFile::encodeName(kSibling);
        char* const arguments[] = {const_cast<char*>(program.constData()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(::posix_spawn(&pid, program.constData(), nullptr, nullptr, arguments, environ), 0);
        spawned.push_back(pid);
        ASSERT_TRUE(WaitFor([&] { return Lines().contains("joined"); }));
    }

    QStringList Lines() const
    {
        QFile file(logFolder.filePath("editor.log"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    int CountLines(QString const& prefix) const
    {
        int count = 0;
        for (const QString& line : Lines())
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

    Klipwerk::Test::SiblingLock lock;
    std::vector<pid_t> spawned;
    QTemporaryDir logFolder;
    QTemporaryDir recordings;
    std::shared_ptr<Klipwerk::Test::TestCustomization> customization = [] {
        auto made = std::make_shared<Klipwerk::Test::TestCustomization>();
        made->interactionId = "tarnwell";
        return made;
    }();
    App::AlertResponder alerts;
    TW::ModuleRunner runner;
    std::shared_ptr<TW::Test::FakeCapturingModule> capturing = std::make_shared<TW::Test::FakeCapturingModule>();
    std::shared_ptr<CapturingHandler> handler = std::make_shared<CapturingHandler>();
    std::shared_ptr<Tarnwell::IPCController> controller = std::make_shared<Tarnwell::IPCController>(customization);
    std::shared_ptr<Extension::KWCommunication> extension = std::make_shared<Extension::KWCommunication>(controller);
};

struct HandOverCase
{
    const char* name;
    Editor editor;
    // A finished recording, or a project file the user asked to open.
    bool openRequest;
    bool taken;
};

void PrintTo(HandOverCase const& value, std::ostream* out)
{
    *out << value.name;
}

class TwoProcessHandOverCases : public TwoProcessHandOverTest, public ::testing::WithParamInterface<HandOverCase>
{
};

} // namespace

TEST_P(TwoProcessHandOverCases, RecordingReachesTheEditorOrStaysWithTheUser)
{
    const HandOverCase& param = GetParam();
    // Four unanswered availability requests take twelve seconds on the wall clock.
    std::optional<Klipwerk::Test::FastClock> clock;
    if (!param.taken)
        clock.emplace();
    Assemble({handler});
    switch (param.editor) {
    case Editor::Running:
    case Editor::Refusing:
        PlaceEditorLink(kSibling);
        StartEditor(param.editor == Editor::Running ? "editor-take" : "editor-refuse");
        // The editor's process has the sibling's file name; only the link tells it is the editor.
        ASSERT_TRUE(App::AppManager::IsProcessRunning(AppID::Editor));
        break;
    case Editor::NotRunning:
        PlaceEditorLink(kSibling);
        ASSERT_FALSE(App::AppManager::IsProcessRunning(AppID::Editor));
        break;
    case Editor::Gone:
        PlaceEditorLink(logFolder.filePath("uninstalled"));
        break;
    }

    const QString projectFile = logFolder.filePath("take.klwp");
    {
        QFile file(projectFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString expectedPath = param.openRequest ? projectFile : recordings.path();
    const QStringList expectedFiles = param.openRequest
        ? QStringList {projectFile}
        : QStringList {recordings.filePath("capture-camera.mp4"), recordings.filePath("capture.mp4")};
    const auto project = std::make_shared<Tarnwell::Test::FakeProject>(recordings.path());
    EXPECT_EQ(ExitCodeOf(
                  [&] {
                      if (param.openRequest)
                          handler->OpenProjectRequest(projectFile.toStdString());
                      else
                          handler->OnCaptureingStopped(project, {}, {});
                  },
                  60000),
        0);

    if (param.taken) {
        EXPECT_TRUE(WaitFor([&] { return Lines().contains("files " + expectedFiles.join('|')); }));
        EXPECT_EQ(CountLines("files "), 1);
        EXPECT_TRUE(alerts.Records().empty());
    } else {
        ASSERT_EQ(alerts.Records().size(), 1u);
        EXPECT_EQ(alerts.Records().front().text, kTransferError + expectedPath);
        EXPECT_EQ(CountLines("files "), 0);
    }
    // A refusing editor was asked, not started again.
    if (param.editor == Editor::Refusing) {
        EXPECT_EQ(CountLines("request "), 4);
    }
    EXPECT_EQ(CountLines("pid "), param.editor == Editor::Gone ? 0 : 1);
    const bool deactivated = std::count(capturing->calls.begin(), capturing->calls.end(), "Deactivate") == 1;
    EXPECT_EQ(deactivated, param.openRequest);
}

INSTANTIATE_TEST_SUITE_P(Editors, TwoProcessHandOverCases,
    ::testing::Values(HandOverCase {"RunningEditorTakesTheRecordings", Editor::Running, false, true},
        HandOverCase {"RunningEditorTakesTheProjectToOpen", Editor::Running, true, true},
        HandOverCase {"InstalledEditorIsStartedAndTakesTheRecordings", Editor::NotRunning, false, true},
        HandOverCase {"RefusingEditorLeavesTheRecordingsWithTheUser", Editor::Refusing, false, false},
        HandOverCase {"RefusingEditorLeavesTheProjectWithTheUser", Editor::Refusing, true, false},
        HandOverCase {"UninstalledEditorLeavesTheRecordingsWithTheUser", Editor::Gone, false, false}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });

TEST_F(TwoProcessHandOverTest, RunStartsTheEditorOfTheLinkOfItsName)
{
    PlaceEditorLink(kSibling);
    Assemble({handler});
    EXPECT_TRUE(extension->IsAvailableKW());
    EXPECT_FALSE(extension->IsConnectedToKW());

    int ran = 0;
    int failed = 0;
    extension->RunKW([&] { ++ran; }, [&] { ++failed; });
    EXPECT_TRUE(WaitFor([&] { return ran >= 1; }));
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(CountLines("pid "), 1);
    EXPECT_TRUE(Lines().contains("joined"));
    EXPECT_TRUE(extension->IsConnectedToKW());

    // Opening a project is its own command, not a file to add.
    const QString projectFile = logFolder.filePath("take.klwp");
    int opened = 0;
    extension->OpenKWProject(
        projectFile.toStdString(), [&] { ++opened; }, [&] { ++failed; });
    EXPECT_TRUE(WaitFor([&] { return Lines().contains("open " + projectFile); }));
    KW_TRY_COMPARE(opened, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(CountLines("files "), 0);
    EXPECT_EQ(CountLines("pid "), 1);
}

TEST_F(TwoProcessHandOverTest, EditorsRequestToGetReadyReachesEachHandlerThatTookTheLink)
{
    auto second = std::make_shared<CapturingHandler>();
    auto other = std::make_shared<TW::Test::FakeCapturingHandler>();
    Assemble({handler, second, other});
    EXPECT_EQ(std::count(other->calls.begin(), other->calls.end(), "AttachExtension"), 0);

    PlaceEditorLink(kSibling);
    qputenv("KW_SIBLING_PREPARE", "1");
    StartEditor("editor-take");
    const std::vector<std::string> raised {"ShowActiveWindow", "ShowActiveWindow"};
    KW_TRY_COMPARE(capturing->calls, raised);
    // One request, one raise per handler: nothing more comes.
    QTest::qWait(500);
    EXPECT_EQ(capturing->calls, raised);
}
