#include <Util/App/IPCController.h>
#include "EditorPeers.h"

#include <Capture/IProject.h>
#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>
#include <IPCController/IPCController.h>
#include <ipctest/PrivateBus.h>
#include <ipctest/TestCustomization.h>
#include <testsupport/Wait.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vorlix;
using Vorlix::App::AppManager::AppID;

namespace {

const auto* const g_environment
    = ::testing::AddGlobalTestEnvironment(new Klipwerk::Test::PrivateBus(QStringLiteral("/tmp/kwtwipc-XXXXXX")));

std::shared_ptr<Klipwerk::Test::TestCustomization> RecorderCustomization()
{
    auto customization = std::make_shared<Klipwerk::Test::TestCustomization>();
    customization->interactionId = "tarnwell";
    return customization;
}

struct Outcome
{
    int succeeded = 0;
    int failed = 0;
    std::function<void()> success()
    {
        return [this] { ++succeeded; };
    }
    std::function<void()> failure()
    {
        return [this] { ++failed; };
    }
};

} // namespace

TEST(RecorderBusController, ThePrepareRequestBecomesASignal)
{
    const auto customization = RecorderCustomization();
    Tarnwell::IPCController recorder(customization);
    QSignalSpy prepared(&recorder, &Tarnwell::IPCController::PrepareToCapture);
    auto listener = std::make_shared<Tarnwell::Test::EditorPeer>();
    Dizovi::Context peer(App::IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, "peer", listener, Dizovi::WaitForRecipient);
    peer.Say(App::AppManager::GetCurrentConnectId(customization), App::DefaultProtocol::PrepareToStartCapture("peer"));
    KW_TRY_COMPARE(prepared.count(), 1);
}

// The editor runs under its own file name, installed beside the recorder as a link of the editor's name: it is
// found, and a project reaches it as its recordings, links left out.
TEST(RecorderBusController, AProjectReachesTheRunningEditorAsItsRecordings)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char* name : {"b.mp4", "a.mp4"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(folder.filePath("a.mp4"), folder.filePath("c.mp4")));

    // A link left by an earlier run would make this very program the editor to start.
    const QString link = QCoreApplication::applicationDirPath() + "/" + App::AppManager::GetProcessName(AppID::Editor);
    QFile::remove(link);
    const auto customization = RecorderCustomization();
    Tarnwell::IPCController recorder(customization);
    Outcome nobody;
    recorder.AddProjectInKW(std::make_shared<Tarnwell::Test::FakeProject>(folder.path()), nobody.success(), nobody.failure());
    EXPECT_EQ(nobody.failed, 1);
    EXPECT_EQ(nobody.succeeded, 0);

    // This very process plays the editor's process.
    ASSERT_TRUE(QFile::link(QCoreApplication::applicationFilePath(), link));
    // Were it not found, the recorder would start the link, this test program, as the editor.
    ASSERT_TRUE(App::AppManager::IsProcessRunning(AppID::Editor));
    auto editor = std::make_shared<Tarnwell::Test::EditorPeer>();
    editor->identity = App::AppManager::GetCurrentConnectId(customization, AppID::Editor);
    Dizovi::Context peer(App::IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, editor->identity, editor, 0);
    editor->context = &peer;
    KW_TRY_VERIFY(recorder.IsConnectedToKW());

    Outcome handOver;
    recorder.AddProjectInKW(std::make_shared<Tarnwell::Test::FakeProject>(folder.path()), handOver.success(), handOver.failure());
    KW_TRY_COMPARE(handOver.succeeded, 1);
    EXPECT_EQ(handOver.failed, 0);
    EXPECT_EQ(editor->messages,
        QList<QByteArray> {App::DefaultProtocol::AddFiles({folder.filePath("a.mp4"), folder.filePath("b.mp4")})});

    Outcome open;
    recorder.OpenKWProject(ioPath("/videos/p.kwp"), open.success(), open.failure());
    KW_TRY_COMPARE(open.succeeded, 1);
    EXPECT_EQ(editor->messages.back(), App::DefaultProtocol::OpenProject("/videos/p.kwp"));
    editor->context = nullptr;
    QFile::remove(link);
}
