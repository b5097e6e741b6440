// The capturing handler, the editor link and the recorder's bus controller together, with the editor played
// in process on a private bus.
#include "Extension/KWCommunication.h"
#include "Lib/Util/App/tests/EditorPeers.h"
#include "Module/Capturing/IModule.h"
#include "Module/CapturingHandler.h"
#include "Module/IShowActiveWindow.h"

#include "Module/Capturing/tests/HostFakes.h"
#include "ModuleRunner/ModuleRunner.h"

#include <Capture/IProject.h>
#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>
#include <IPCController/IPCController.h>
#include <ipctest/PrivateBus.h>
#include <ipctest/TestCustomization.h>
#include <libApplication/AlertResponder.h>
#include <Util/App/IPCController.h>
#include <testsupport/Wait.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::TW;
using Vorlix::App::AppManager::AppID;

namespace {

using TW::Test::ExitCodeOf;

const auto* const g_environment
    = ::testing::AddGlobalTestEnvironment(new Klipwerk::Test::PrivateBus(QStringLiteral("/tmp/kwhandover-XXXXXX")));

class HandOverTest : public ::testing::Test
{
protected:
    HandOverTest()
    {
        // A link left by an earlier run would make this very program the editor to start.
        QFile::remove(editorLink());
        runner.AttachModule(capturing);
        runner.AttachHandler(handler);
        runner.AttachExtension(std::make_shared<Extension::KWCommunication>(controller));
        runner.InitializeModulesAndHandlers();
        capturing->activated = true;
        capturing->calls.clear();
        QFile file(folder.filePath("capture.mp4"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ~HandOverTest() override { QFile::remove(editorLink()); }

    static QString editorLink()
    {
        return QCoreApplication::applicationDirPath() + "/" + App::AppManager::GetProcessName(AppID::Editor);
    }

    std::shared_ptr<Klipwerk::Test::TestCustomization> customization = [] {
        auto made = std::make_shared<Klipwerk::Test::TestCustomization>();
        made->interactionId = "tarnwell";
        return made;
    }();
    App::AlertResponder alerts;
    QTemporaryDir folder;
    TW::ModuleRunner runner;
    std::shared_ptr<TW::Test::FakeCapturingModule> capturing = std::make_shared<TW::Test::FakeCapturingModule>();
    std::shared_ptr<CapturingHandler> handler = std::make_shared<CapturingHandler>();
    std::shared_ptr<Tarnwell::IPCController> controller = std::make_shared<Tarnwell::IPCController>(customization);
};

} // namespace

TEST_F(HandOverTest, WithoutAnEditorTheUserIsToldWhereTheRecordingIs)
{
    const auto project = std::make_shared<Tarnwell::Test::FakeProject>(folder.path());
    EXPECT_EQ(ExitCodeOf([&] { handler->OnCaptureingStopped(project, {}, {}); }, 5000), 0);
    ASSERT_EQ(alerts.Records().size(), 1u);
    EXPECT_EQ(alerts.Records().front().text,
        "Could not transfer to the editor, your file is unhurt and saved there: \n" + folder.path());
}

// The editor runs under its own file name, reached through the link of its name beside the recorder.
TEST_F(HandOverTest, TheRunningEditorGetsTheRecordingAndTheRecorderQuits)
{
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), editorLink()));
    // Were it not found, the recorder would start the link, this test program, as the editor.
    ASSERT_TRUE(App::AppManager::IsProcessRunning(AppID::Editor));
    auto editor = std::make_shared<Tarnwell::Test::EditorPeer>();
    editor->identity = App::AppManager::GetCurrentConnectId(customization, AppID::Editor);
    Dizovi::Context peer(App::IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, editor->identity, editor, 0);
    editor->context = &peer;
    KW_TRY_VERIFY(controller->IsConnectedToKW());

    const auto project = std::make_shared<Tarnwell::Test::FakeProject>(folder.path());
    EXPECT_EQ(ExitCodeOf([&] { handler->OnCaptureingStopped(project, {}, {}); }, 5000), 0);
    // The bus confirms the delivery to the recorder before the editor's side of this process reads it.
    KW_TRY_COMPARE(editor->messages, QList<QByteArray> {App::DefaultProtocol::AddFiles({folder.filePath("capture.mp4")})});
    EXPECT_TRUE(alerts.Records().empty());

    // The editor's request to get ready raises the recorder's window.
    peer.Say(
        App::AppManager::GetCurrentConnectId(customization), App::DefaultProtocol::PrepareToStartCapture("editor"));
    KW_TRY_COMPARE(capturing->calls, std::vector<std::string> {"ShowActiveWindow"});
    editor->context = nullptr;
}
