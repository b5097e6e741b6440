#include <appactions/SingleInstance.h>

#include <testsupport/TempDir.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using Vorlix::App::OtherInstancesHandler;
using Vorlix::App::SingleInstance;

// Every case has its own lock id, so parallel runs never meet.
QString freshId()
{
    return QStringLiteral("kw-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, TheSecondGuardSeesTheFirstAndGetsTheLockWhenItEnds)
{
    const QString id = freshId();
    auto first = std::make_unique<SingleInstance>(id);
    EXPECT_FALSE(first->isOtherInstanceRunning());
    EXPECT_TRUE(first->isLocked());
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::socketPath(id)));

    SingleInstance second(id);
    EXPECT_TRUE(second.isOtherInstanceRunning());
    EXPECT_FALSE(second.waitForOtherInstance(50));

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::lockPath(id)));
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::socketPath(id)));
    EXPECT_TRUE(second.waitForOtherInstance(1000));
    EXPECT_TRUE(second.isLocked());
}

TEST(SingleInstance, LockAndSocketLiveInAFolderOnlyTheUserEnters)
{
    const QString folder = SingleInstance::runtimeFolder();
    ASSERT_FALSE(folder.isEmpty());
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(QFileInfo(SingleInstance::socketPath(QStringLiteral("x"))).absolutePath(), folder);
}

struct HandOverCase
{
    const char* name;
    bool hasHandler;
    bool handlerAnswer;
    bool expectStop;
};

class SingleInstanceHandOver : public ::testing::TestWithParam<HandOverCase>
{ };

TEST_P(SingleInstanceHandOver, TheHolderAnswersALaterLaunch)
{
    const QString id = freshId();
    SingleInstance holder(id);
    QString seenFolder;
    QStringList seenArguments;
    if (GetParam().hasHandler) {
        holder.setHandOverHandler([&](const QString& folder, const QStringList& arguments) {
            seenFolder = folder;
            seenArguments = arguments;
            return GetParam().handlerAnswer;
        });
    }
    OtherInstancesHandler launch(id);
    launch.processInstances(QStringLiteral("/work/here"), {QStringLiteral("app"), QStringLiteral("p.klwp")});
    EXPECT_EQ(launch.isStopped(), GetParam().expectStop);
    if (GetParam().hasHandler) {
        EXPECT_EQ(seenFolder, QStringLiteral("/work/here"));
        EXPECT_EQ(seenArguments, (QStringList {QStringLiteral("app"), QStringLiteral("p.klwp")}));
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, SingleInstanceHandOver,
    ::testing::Values(HandOverCase {"Handled", true, true, true}, HandOverCase {"Refused", true, false, false},
        HandOverCase {"NoHandler", false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SingleInstance, NoHolderMeansNoStop)
{
    OtherInstancesHandler launch(freshId());
    launch.processInstances(QStringLiteral("/"), {QStringLiteral("app")});
    EXPECT_FALSE(launch.isStopped());
}

TEST(SingleInstance, AnOversizedMessageIsDroppedUnanswered)
{
    const QString id = freshId();
    SingleInstance holder(id);
    bool called = false;
    holder.setHandOverHandler([&](const QString&, const QStringList&) { return called = true; });
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::socketPath(id));
    ASSERT_TRUE(socket.waitForConnected(1000));
    QByteArray header(4, '\0');
    header[1] = 0x10; // 1 MiB announced
    socket.write(header + QByteArray(1024, 'x'));
    socket.flush();
    for (int i = 0; i < 50 && socket.state() == QLocalSocket::ConnectedState; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        socket.waitForDisconnected(20);
    }
    EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState);
    EXPECT_FALSE(called);
}

} // namespace
