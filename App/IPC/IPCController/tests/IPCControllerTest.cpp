#include <IPCController/IPCController.h>

#include <DefaultProtocol/DefaultProtocol.h>
#include <Dizovi/Context.h>
#include <corebase/AppLocations.h>
#include <ipctest/FakeBusServer.h>
#include <ipctest/FastClock.h>
#include <ipctest/LogCapture.h>
#include <ipctest/PrivateBus.h>
#include <ipctest/SiblingLock.h>
#include <ipctest/TestCustomization.h>
#include <timekit/SteadyClock.h>

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <unistd.h>

using namespace Vorlix::App;
using Klipwerk::Test::FastClock;
using Klipwerk::Test::LogCapture;
using Klipwerk::Test::TestCustomization;

namespace {

const auto* const g_environment
    = ::testing::AddGlobalTestEnvironment(new Klipwerk::Test::PrivateBus(QStringLiteral("/tmp/kwipc-XXXXXX")));

template <class Predicate> bool WaitFor(Predicate predicate, int timeoutMs = 20000)
{
    return QTest::qWaitFor(predicate, timeoutMs);
}

std::shared_ptr<TestCustomization> EditorCustomization()
{
    return std::make_shared<TestCustomization>();
}

QString EditorId()
{
    return AppManager::GetCurrentConnectId(EditorCustomization());
}

struct Counter
{
    int calls = 0;
    IPCController::Callback callback()
    {
        return [this] { ++calls; };
    }
};

class RecordingEvents : public DefaultProtocolEvents
{
public:
    void OnNewApplication(const QString& member) override { joined << member; }
    void OnApplicationQuit(const QString& member) override { quit << member; }
    void OnOpenProject(const QString& path) override { opened << path; }
    QStringList joined, quit, opened;
};

class RecordingListener : public Vorlix::Dizovi::Listener
{
public:
    void OnMessage(QString const& from, QByteArray const& what) override { messages << from + " " + what; }
    void OnResult(Vorlix::Dizovi::MessageId, Vorlix::Dizovi::ErrorCode, QString const&) override { }
    void OnNewMember(QString const&) override { }
    void OnMemberQuit(QString const&) override { }
    QStringList messages;
};

} // namespace

// Tests that need no sibling program.
TEST(IPCControllerTest, WithoutASiblingOnlyTheFailureIsReported)
{
    IPCController editor(EditorCustomization(), nullptr, QString());
    Counter sent, failed;
    editor.SendIPCMessage(
        AppManager::VideoCapture, DefaultProtocol::OpenProject("/p"), sent.callback(), failed.callback());
    EXPECT_EQ(sent.calls, 0);
    EXPECT_EQ(failed.calls, 1);

    Counter ran, notRan;
    editor.Run(AppManager::VideoCapture, {"--source", "Klipwerk"}, ran.callback(), notRan.callback());
    EXPECT_EQ(ran.calls, 0);
    EXPECT_EQ(notRan.calls, 0);
    EXPECT_FALSE(editor.IsAvailable(AppManager::VideoCapture));
    EXPECT_FALSE(editor.IsConnected(AppManager::VideoCapture));
    editor.SendIPCMessage(AppManager::VideoCapture, "x", nullptr, nullptr);
}

TEST(IPCControllerTest, AnswersMembersAndDispatchesTheirCommands)
{
    IPCController editor(EditorCustomization(), nullptr, QString());
    RecordingEvents events;
    editor.GetProtocol()->RegisterEventHandler(&events);
    ASSERT_TRUE(WaitFor([&] { return events.joined.contains(EditorId()); }));
    EXPECT_TRUE(editor.IsAlone());
    {
        auto listener = std::make_shared<RecordingListener>();
        Vorlix::Dizovi::Context peer(IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT, "peer", listener, 0);
        ASSERT_TRUE(WaitFor([&] { return events.joined.contains("peer"); }));
        EXPECT_FALSE(editor.IsAlone());

        peer.Say(EditorId(), DefaultProtocol::RequestAvailability("peer"));
        EXPECT_TRUE(
            WaitFor([&] { return listener->messages.contains(EditorId() + " <AVAILABLE_STATE:" + EditorId() + ">"); }));

        EXPECT_FALSE(editor.IsStartedFrom(AppManager::Editor));
        peer.Say(EditorId(), DefaultProtocol::StartFrom(EditorId()));
        EXPECT_TRUE(WaitFor([&] { return editor.IsStartedFrom(AppManager::Editor); }));
        EXPECT_FALSE(editor.IsStartedFrom(AppManager::ScreenRecorder));

        peer.Say(EditorId(), DefaultProtocol::OpenProject("/projects/a.klwp"));
        EXPECT_TRUE(WaitFor([&] { return events.opened == QStringList({"/projects/a.klwp"}); }));
    }
    EXPECT_TRUE(WaitFor([&] { return events.quit.contains("peer"); }));
    EXPECT_TRUE(editor.IsAlone());
    editor.GetProtocol()->UnregisterEventHandler(&events);
}

// Tests that start the sibling program. The running check sees every process of the user, so these take a
// machine-wide lock and end their siblings before they let go of it.
class SiblingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lock.held());
        ASSERT_TRUE(m_dir.isValid());
        m_log = m_dir.filePath("sibling.log");
        qputenv("KW_SIBLING_LOG", QFile::encodeName(m_log));
        qputenv("KW_SIBLING_MODE", "normal");
        qunsetenv("KW_SIBLING_JOIN_DELAY_MS");
        ASSERT_TRUE(QFileInfo::exists(QCoreApplication::applicationDirPath() + "/dappleton"));
    }

    void TearDown() override
    {
        m_editor.reset();
        WaitFor([&] { return !AppManager::IsProcessRunning(AppManager::ScreenRecorder); }, 10000);
        for (const QString& line : Lines()) {
            if (!line.startsWith("pid "))
                continue;
            const int pid = line.mid(4).toInt();
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (pid > 0 && QFileInfo(exe).fileName() == "dappleton")
                ::kill(pid, SIGKILL);
        }
        WaitFor([&] { return !AppManager::IsProcessRunning(AppManager::ScreenRecorder); }, 10000);
    }

    QStringList Lines() const
    {
        QFile file(m_log);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    int CountLines(const QString& prefix) const
    {
        int count = 0;
        for (const QString& line : Lines())
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

    void StartSibling(const char* mode)
    {
        qputenv("KW_SIBLING_MODE", mode);
        ASSERT_TRUE(AppManager::RunProcess(AppManager::ScreenRecorder, Vorlix::Core::AppLocations::GetLocations(), {}));
        ASSERT_TRUE(WaitFor([&] { return !m_editor->IsAlone(); }));
        qputenv("KW_SIBLING_MODE", "normal");
    }

    Klipwerk::Test::SiblingLock m_lock;
    std::unique_ptr<IPCController> m_editor {
        std::make_unique<IPCController>(EditorCustomization(), nullptr, QString())};
    QTemporaryDir m_dir;
    QString m_log;
};

TEST_F(SiblingTest, StartsTheSiblingHandshakesAndDeliversCommands)
{
    ASSERT_FALSE(AppManager::IsProcessRunning(AppManager::ScreenRecorder));
    EXPECT_TRUE(m_editor->IsAvailable(AppManager::ScreenRecorder));

    Counter ran, notRan;
    m_editor->Run(AppManager::ScreenRecorder, {"--source", "Klipwerk"}, ran.callback(), notRan.callback());
    ASSERT_TRUE(WaitFor([&] { return ran.calls == 1; }));
    EXPECT_EQ(notRan.calls, 0);
    EXPECT_EQ(CountLines("pid "), 1);
    EXPECT_TRUE(Lines().contains("argv |--source|Klipwerk"));
    EXPECT_TRUE(Lines().contains("cwd " + QCoreApplication::applicationDirPath()));
    EXPECT_TRUE(Lines().contains("request " + EditorId()));

    Counter sent, failed;
    m_editor->SendIPCMessage(AppManager::ScreenRecorder, DefaultProtocol::PrepareToStartCapture(EditorId()),
        sent.callback(), failed.callback());
    ASSERT_TRUE(WaitFor([&] { return sent.calls == 1; }));
    EXPECT_EQ(failed.calls, 0);
    EXPECT_TRUE(WaitFor([&] { return Lines().contains("prepare " + EditorId()); }));

    EXPECT_TRUE(m_editor->IsConnected(AppManager::ScreenRecorder));
    EXPECT_FALSE(m_editor->IsAlone());
    EXPECT_EQ(CountLines("pid "), 1);

    // The sibling leaves with the editor.
    m_editor.reset();
    EXPECT_TRUE(WaitFor([&] { return Lines().contains("bye"); }));
}

TEST_F(SiblingTest, RunningSiblingThatNeverAnswersIsNotStartedAgain)
{
    FastClock clock;
    LogCapture log(google::GLOG_ERROR);
    StartSibling("silent");
    Counter ran, notRan;
    m_editor->Run(AppManager::ScreenRecorder, {}, ran.callback(), notRan.callback());
    // Four requests, each delivered, none answered.
    EXPECT_TRUE(WaitFor([&] { return ran.calls == 4; }));
    EXPECT_EQ(notRan.calls, 0);
    EXPECT_EQ(CountLines("request "), 4);
    EXPECT_EQ(log.Count("Process with name dappleton already run"), 1);
    EXPECT_EQ(CountLines("pid "), 1);
    EXPECT_FALSE(m_editor->IsConnected(AppManager::ScreenRecorder));
}

TEST_F(SiblingTest, RunningSiblingNotOnTheBusYetIsWaitedForAndAsked)
{
    LogCapture log(google::GLOG_ERROR);
    // Running, but a second away from joining: as a program just started, or one whose joining has not
    // reached this side yet.
    qputenv("KW_SIBLING_JOIN_DELAY_MS", "1000");
    ASSERT_TRUE(AppManager::RunProcess(AppManager::ScreenRecorder, Vorlix::Core::AppLocations::GetLocations(), {}));
    qunsetenv("KW_SIBLING_JOIN_DELAY_MS");
    ASSERT_TRUE(WaitFor([&] { return AppManager::IsProcessRunning(AppManager::ScreenRecorder); }));
    ASSERT_TRUE(m_editor->IsAlone());

    Counter ran, notRan;
    m_editor->Run(AppManager::ScreenRecorder, {}, ran.callback(), notRan.callback());
    EXPECT_TRUE(WaitFor([&] { return ran.calls == 1; }));
    EXPECT_EQ(notRan.calls, 0);
    EXPECT_TRUE(m_editor->IsConnected(AppManager::ScreenRecorder));
    EXPECT_FALSE(log.Contains("already run"));
    EXPECT_EQ(CountLines("pid "), 1);
}

TEST_F(SiblingTest, SiblingAnsweringTheThirdRequestIsFound)
{
    FastClock clock;
    LogCapture log(google::GLOG_ERROR);
    StartSibling("answer-on=3");
    Counter ran, notRan;
    m_editor->Run(AppManager::ScreenRecorder, {}, ran.callback(), notRan.callback());
    EXPECT_TRUE(WaitFor([&] { return ran.calls == 3; }));
    EXPECT_EQ(CountLines("request "), 3);
    EXPECT_EQ(notRan.calls, 0);
    EXPECT_FALSE(log.Contains("already run"));
    EXPECT_EQ(CountLines("pid "), 1);
}

TEST_F(SiblingTest, CandidateThatNeverJoinsGivesWayToTheNext)
{
    FastClock clock;
    LogCapture log(google::GLOG_ERROR);
    // An installed product whose program starts and ends without joining the bus.
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    {
        QFile script(installed.filePath("dappleton"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho started > \"$PWD/started\"\n");
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    const QString installedId = "vorlix:klipwerk:5.2.0.8:tarnwell";
    const QString listPath = AppManager::GetProductListPath();
    QDir().mkpath(QFileInfo(listPath).absolutePath());
    {
        QSettings list(listPath, QSettings::IniFormat);
        list.setIniCodec("UTF-16");
        list.setValue("ProductList/" + installedId, installed.path());
    }
    // The sibling beside the editor joins after a while (four seconds on the controller's clock, longer
    // than an answer wait).
    qputenv("KW_SIBLING_JOIN_DELAY_MS", "1000");

    Counter ran, notRan;
    m_editor->Run(AppManager::ScreenRecorder, {}, ran.callback(), notRan.callback());
    EXPECT_TRUE(QFileInfo::exists(installed.filePath("started")));
    EXPECT_EQ(log.Count("Can't run the " + installedId.toStdString()), 1);
    EXPECT_TRUE(WaitFor([&] { return ran.calls == 1; }));
    EXPECT_EQ(CountLines("pid "), 1);
    EXPECT_FALSE(m_editor->IsStartedFrom(AppManager::ScreenRecorder));

    QSettings list(listPath, QSettings::IniFormat);
    list.setIniCodec("UTF-16");
    list.remove("ProductList");
}

namespace {

// How the bus answers a hand-over to the editor.
struct HandOverCase
{
    const char* name;
    // Availability requests that the bus cannot deliver before the editor answers one (4: it answers none).
    int undeliveredRequests;
    // The bus's answer to the payload; null: none, the editor leaves the bus instead.
    const char* payloadResult;
    int succeeded;
    int failed;
};

void PrintTo(const HandOverCase& value, std::ostream* out)
{
    *out << value.name;
}

class HandOverOutcome : public ::testing::TestWithParam<HandOverCase>
{
};

// Written under a name of its own and renamed into place, so no one sees a half-made link.
bool PlaceLink(const QString& target, const QString& link)
{
    const QString temporary = link + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    QFile::remove(temporary);
    return QFile::link(target, temporary)
        && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(link).constData()) == 0;
}

} // namespace

TEST_P(HandOverOutcome, EachHandOverEndsOnceInSuccessOrFailure)
{
    const HandOverCase& param = GetParam();
    FastClock clock;
    auto customization = std::make_shared<TestCustomization>();
    customization->interactionId = "tarnwell";
    const QByteArray ownId = AppManager::GetCurrentConnectId(customization).toUtf8();
    const QByteArray editorId = AppManager::GetCurrentConnectId(customization, AppManager::Editor).toUtf8();
    // This very process plays the editor's process, installed beside it under the editor's name.
    const QString link = QCoreApplication::applicationDirPath() + "/" + AppManager::GetProcessName(AppManager::Editor);
    ASSERT_TRUE(PlaceLink(QCoreApplication::applicationFilePath(), link));
    ASSERT_TRUE(AppManager::IsProcessRunning(AppManager::Editor));

    Klipwerk::Test::FakeBusServer bus(IPCController::CONTEXT_NAME_FOR_ALL_PRODUCT);
    ASSERT_TRUE(bus.listening);
    int requests = 0;
    bus.Serve({ownId, editorId}, [&](QLocalSocket& client, Vorlix::Dizovi::BodyMessage const& message) {
        if (message.payload.startsWith("<" + DefaultProtocol::REQUEST_AVAILABILITY.toUtf8())) {
            if (++requests <= param.undeliveredRequests) {
                bus.SendResult(&client, message.id, "NO RECIPIENT");
                return;
            }
            bus.SendMessage(&client, editorId, DefaultProtocol::AvailableState(editorId));
            bus.SendResult(&client, message.id, "OK");
        } else if (param.payloadResult) {
            bus.SendResult(&client, message.id, param.payloadResult);
        } else {
            bus.SendStatus(&client, {ownId});
        }
    });
    IPCController recorder(customization, nullptr, QString());
    ASSERT_TRUE(WaitFor([&] { return !recorder.IsAlone(); }));

    Counter succeeded, failed;
    recorder.SendIPCMessage(
        AppManager::Editor, DefaultProtocol::AddFiles({"/videos/take.mp4"}), succeeded.callback(), failed.callback());
    EXPECT_TRUE(WaitFor([&] { return succeeded.calls + failed.calls > 0; }));
    EXPECT_EQ(succeeded.calls, param.succeeded);
    EXPECT_EQ(failed.calls, param.failed);
    QFile::remove(link);
}

INSTANTIATE_TEST_SUITE_P(Buses, HandOverOutcome,
    ::testing::Values(HandOverCase {"EditorTakesIt", 0, "OK", 1, 0},
        HandOverCase {"EditorTakesItAfterAnUndeliveredRequest", 1, "OK", 1, 0},
        HandOverCase {"NoRequestReachesTheEditor", 4, "OK", 0, 1},
        HandOverCase {"EditorCannotBeGivenIt", 0, "NO RECIPIENT", 0, 1},
        HandOverCase {"EditorLeavesBeforeTheAnswer", 0, nullptr, 0, 1}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return info.param.name; });
