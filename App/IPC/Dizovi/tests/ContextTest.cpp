#include "BusTestUtil.h"

#include <Dizovi/ByteUtils.h>
#include <Dizovi/Commands.h>
#include <Dizovi/Context.h>
#include <Dizovi/Packet.h>
#include <Dizovi/SocketName.h>

#include <ipctest/FakeBusServer.h>
#include <ipctest/LogCapture.h>
#include <testsupport/ScopedEnvironment.h>

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <ostream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vorlix::Dizovi;
using DizoviTest::Recorder;
using DizoviTest::UniqueContext;
using DizoviTest::WaitFor;
using Klipwerk::Test::FakeBusServer;
using Klipwerk::Test::LogCapture;
using Klipwerk::Test::NextPacket;

namespace {

QByteArray Greeting(const QString& context, const QByteArray& name, MessageId id = 0, const QByteArray& to = {})
{
    return CreatePacket(context.toUtf8(), commandMessage, CreateBodyMessage(id, to, name));
}

std::vector<QByteArray> Names(std::initializer_list<const char*> names)
{
    std::vector<QByteArray> list;
    for (const char* name : names)
        list.emplace_back(name);
    return list;
}

// A raw client of a context's server, speaking the wire format directly.
struct RawClient
{
    explicit RawClient(const QString& context)
        : context(context)
    {
        socket.connectToServer(GetSocketName(context));
        connected = socket.waitForConnected(5000);
    }
    void Send(const QByteArray& bytes)
    {
        socket.write(bytes);
        socket.waitForBytesWritten(5000);
    }
    QString context;
    QLocalSocket socket;
    bool connected = false;
};

} // namespace

TEST(ContextTest, TwoMembersExchangeMessagesAndResults)
{
    const QString name = UniqueContext("two");
    auto ra = std::make_shared<Recorder>();
    auto rb = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    Context b(name, "B", rb, 0);
    ASSERT_TRUE(b.WaitMember("B", 15000));
    ASSERT_TRUE(a.WaitMember("B", 15000));
    EXPECT_EQ(a.Members(), QStringList({"A", "B"}));
    // The member list is read directly; listeners hear of changes through this thread's events.
    ASSERT_TRUE(WaitFor([&] { return ra->joined.size() == 2 && rb->joined.size() == 2; }));
    EXPECT_TRUE(ra->joined.contains("A") && ra->joined.contains("B"));
    EXPECT_EQ(rb->joined, QStringList({"A", "B"}));

    // The socket is reachable only by its owner.
    struct stat info
    {
    };
    ASSERT_EQ(::lstat(QFile::encodeName(GetSocketName(name)).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const MessageId first = a.Say("B", "hello");
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(WaitFor([&] { return rb->HasMessage("A", "hello") && ra->HasResult(first, NoError); }));

    const MessageId all = a.Say("to all");
    EXPECT_EQ(all, 2);
    ASSERT_TRUE(WaitFor([&] { return ra->ResultCount(all) == 2; }));
    EXPECT_TRUE(ra->HasMessage("A", "to all"));
    EXPECT_TRUE(WaitFor([&] { return rb->HasMessage("A", "to all"); }));

    const MessageId nobody = a.Say("nobody", "lost");
    ASSERT_TRUE(WaitFor([&] { return ra->HasResult(nobody, ErrorNoRecipient); }));
    EXPECT_TRUE(a.WaitForAllMessagesSent(15000));
    EXPECT_EQ(ra->ResultCount(first), 1);
}

TEST(ContextTest, HostLeavesAndTheOtherTakesOverWithIdsContinuing)
{
    const QString name = UniqueContext("failover");
    auto ra = std::make_shared<Recorder>();
    auto rb = std::make_shared<Recorder>();
    auto a = std::make_unique<Context>(name, "A", ra, 0);
    ASSERT_TRUE(a->WaitMember("A", 15000));
    Context b(name, "B", rb, 0);
    ASSERT_TRUE(b.WaitMember("A", 15000) && b.WaitMember("B", 15000));

    const MessageId first = b.Say("A", "before");
    ASSERT_TRUE(WaitFor([&] { return rb->HasResult(first, NoError); }));

    a.reset();
    // Posted once the loss of the server is noticed and before a new one announces itself (1000 ms later): it
    // waits in the queue and keeps its id. A message written just before the loss is noticed is lost with the
    // connection.
    QTest::qWait(200);
    const MessageId queued = b.Say("B", "queued");
    EXPECT_EQ(queued, first + 1);
    ASSERT_TRUE(WaitFor([&] { return rb->quit.contains("A"); }));
    EXPECT_EQ(b.Members(), QStringList({"B"}));
    ASSERT_TRUE(WaitFor([&] { return rb->HasMessage("B", "queued") && rb->HasResult(queued, NoError); }));

    // A newcomer joins the new server.
    auto rc = std::make_shared<Recorder>();
    Context c(name, "C", rc, 0);
    ASSERT_TRUE(b.WaitMember("C", 15000));
    const MessageId next = b.Say("C", "after");
    EXPECT_EQ(next, queued + 1);
    EXPECT_TRUE(WaitFor([&] { return rc->HasMessage("B", "after") && rb->HasResult(next, NoError); }));
}

TEST(ContextTest, DuplicatePairStaysInactiveAndLeavesTheLiveOneAlone)
{
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("dup");
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    {
        Context duplicate(name, "A", std::make_shared<Recorder>(), 0);
        EXPECT_TRUE(
            log.Contains("The context name " + name.toStdString() + " is already in use with the client name A"));
        EXPECT_EQ(duplicate.Say("A", "x"), 0);
        EXPECT_FALSE(duplicate.HasMember("A"));
        EXPECT_TRUE(duplicate.Members().isEmpty());
        EXPECT_FALSE(duplicate.WaitMember("A", 0));
        EXPECT_FALSE(duplicate.WaitForAllMessagesSent(0));
    }
    // The pair is still held by the live context.
    LogCapture again(google::GLOG_ERROR);
    {
        Context another(name, "A", std::make_shared<Recorder>(), 0);
        EXPECT_TRUE(again.Contains("is already in use"));
    }
    const MessageId id = a.Say("A", "still here");
    EXPECT_TRUE(WaitFor([&] { return ra->HasMessage("A", "still here") && ra->HasResult(id, NoError); }));
}

TEST(ContextTest, WaitsAndReleasedListeners)
{
    const QString name = UniqueContext("waits");
    auto kept = std::make_shared<Recorder>();
    auto released = std::make_shared<Recorder>();
    std::weak_ptr<Recorder> releasedWeak = released;
    Context a(name, "A", kept, 0);
    a.Listen(released);
    a.Listen(nullptr);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    EXPECT_TRUE(a.WaitForAllMessagesSent(0));

    released.reset();
    EXPECT_TRUE(releasedWeak.expired());
    const MessageId id = a.Say("A", "x");
    EXPECT_FALSE(a.WaitForAllMessagesSent(0));
    EXPECT_TRUE(a.WaitForAllMessagesSent(15000));
    EXPECT_TRUE(a.WaitForAllMessagesSentIgnoringResults(0));
    EXPECT_TRUE(kept->HasResult(id, NoError));
}

TEST(ContextTest, WaitForRecipientHoldsMessagesForAbsentMembers)
{
    const QString name = UniqueContext("hold");
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, WaitForRecipient);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    const MessageId held = a.Say("B", "held");
    const MessageId all = a.Say("for all");
    ASSERT_TRUE(WaitFor([&] { return ra->HasResult(all, NoError); }));
    EXPECT_EQ(ra->ResultCount(held), 0);
    EXPECT_FALSE(a.WaitForAllMessagesSentIgnoringResults(0));

    auto rb = std::make_shared<Recorder>();
    Context b(name, "B", rb, 0);
    ASSERT_TRUE(WaitFor([&] { return rb->HasMessage("A", "held") && ra->HasResult(held, NoError); }));
}

TEST(ContextTest, NoServerFlagNeverConnects)
{
    LogCapture log(google::GLOG_WARNING);
    const QString name = UniqueContext("noserver");
    auto r = std::make_shared<Recorder>();
    Context c(name, "C", r, NoServer);
    ASSERT_TRUE(
        WaitFor([&] { return log.Contains("Can't connect to a server and the NO SERVER flag is set (C): 0"); }));
    EXPECT_FALSE(c.WaitMember("C", 200));
    EXPECT_FALSE(QFile::exists(GetSocketName(name)));
}

TEST(ContextTest, StaleSocketFileIsReplaced)
{
    const QString name = UniqueContext("stale");
    const QByteArray path = QFile::encodeName(GetSocketName(name));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd); // the file stays behind, nobody listens

    auto r = std::make_shared<Recorder>();
    Context a(name, "A", r, 0);
    EXPECT_TRUE(a.WaitMember("A", 15000));
}

TEST(ContextTest, FileOfSomethingElseIsLeftAlone)
{
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("foreign");
    const QString path = GetSocketName(name);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a socket");
    }
    {
        auto r = std::make_shared<Recorder>();
        Context a(name, "A", r, 0);
        EXPECT_FALSE(a.WaitMember("A", 2500));
        // Reported once, not at every retry.
        EXPECT_EQ(log.Count("is not a socket of this user"), 1);
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("not a socket"));
    file.remove();
}

TEST(ContextTest, ServerHandlesOddGreetingsDuplicatesAndBrokenPackets)
{
    LogCapture log(google::GLOG_WARNING);
    const QString name = UniqueContext("raw");
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));

    RawClient first(name);
    ASSERT_TRUE(first.connected);
    first.Send(Greeting(name, "R1", 3, "x"));
    const Packet status = NextPacket(first.socket);
    ASSERT_TRUE(status.IsComplete());
    EXPECT_EQ(status.command, commandStatus);
    EXPECT_EQ(ParseBodyStatus(status.body), Names({"A", "R1"}));
    EXPECT_TRUE(log.Contains(
        "Something strange with the initial message (MESSAGE ID: 3; RECIPIENT NAME: \"x\"; MESSAGE: \"R1\")"));
    ASSERT_TRUE(WaitFor([&] { return ra->joined.contains("R1"); }));

    // Same name again: refused, and the first connection hears nothing of it.
    RawClient second(name);
    ASSERT_TRUE(second.connected);
    second.Send(Greeting(name, "R1"));
    EXPECT_TRUE(second.socket.state() == QLocalSocket::UnconnectedState || second.socket.waitForDisconnected(15000));
    EXPECT_TRUE(log.Contains("The client with the name \"R1\" has alredy connected"));
    // A refused client that keeps coming back is told of once.
    RawClient third(name);
    ASSERT_TRUE(third.connected);
    third.Send(Greeting(name, "R1"));
    EXPECT_TRUE(third.socket.state() == QLocalSocket::UnconnectedState || third.socket.waitForDisconnected(15000));
    EXPECT_EQ(log.Count("has alredy connected"), 1);
    QTest::qWait(300);
    EXPECT_EQ(first.socket.bytesAvailable(), 0);

    // Junk and a packet with a broken body are skipped; the next good one is delivered.
    QByteArray broken = CreatePacket(name.toUtf8(), commandMessage, CreateBodyMessage(4, "A", "broken"));
    broken[broken.size() - 2] = '#';
    const QByteArray good = CreatePacket(name.toUtf8(), commandMessage, CreateBodyMessage(5, "A", "good"));
    first.Send(QByteArray("junk<<") + broken + good);
    ASSERT_TRUE(WaitFor([&] { return ra->HasMessage("R1", "good"); }));
    EXPECT_FALSE(ra->HasMessage("R1", "broken"));
    const Packet result = NextPacket(first.socket);
    ASSERT_TRUE(result.IsComplete());
    EXPECT_EQ(result.command, commandResult);
    const BodyResult decoded = ParseBodyResult(result.body);
    EXPECT_EQ(decoded.id, 5);
    EXPECT_EQ(decoded.code, NoError);

    // A size above the limit closes that connection only.
    first.Send(signature + Vorlix::PackNumber<int>(kMaxHeaderSize + 1) + QByteArray(40, '\0'));
    EXPECT_TRUE(first.socket.state() == QLocalSocket::UnconnectedState || first.socket.waitForDisconnected(15000));
    ASSERT_TRUE(WaitFor([&] { return ra->quit.contains("R1"); }));
    const MessageId id = a.Say("A", "alive");
    EXPECT_TRUE(WaitFor([&] { return ra->HasResult(id, NoError); }));
}

TEST(ContextTest, ClientFollowsTheServersStatusAndStopsOnAWrongAnswer)
{
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("fake");
    FakeBusServer fake(name);
    ASSERT_TRUE(fake.listening);
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);

    Packet greeting;
    QLocalSocket* link = fake.AcceptGreeting(&greeting);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(greeting.contextName, name.toUtf8());
    const BodyMessage hello = ParseBodyMessage(greeting.body);
    EXPECT_EQ(hello.id, 0);
    EXPECT_TRUE(hello.name.isEmpty());
    EXPECT_EQ(hello.payload, QByteArray("A"));

    fake.SendStatus(link, Names({"B", "C"}));
    ASSERT_TRUE(WaitFor([&] { return ra->joined == QStringList({"B", "C"}); }));
    fake.SendStatus(link, Names({"A", "B"}));
    ASSERT_TRUE(WaitFor([&] { return ra->quit == QStringList({"C"}); }));
    EXPECT_EQ(ra->joined, QStringList({"B", "C", "A"}));

    EXPECT_EQ(a.Say("B", "one"), 1);
    const Packet one = NextPacket(*link);
    ASSERT_TRUE(one.IsComplete());
    EXPECT_EQ(ParseBodyMessage(one.body).id, 1);

    // After the server drops it, the client comes back (the name is still held) and numbering goes on.
    link->abort();
    QLocalSocket* again = fake.AcceptGreeting(&greeting);
    ASSERT_NE(again, nullptr);
    fake.SendStatus(again, Names({"A", "B"}));
    EXPECT_EQ(a.Say("B", "two"), 2);
    const Packet two = NextPacket(*again);
    ASSERT_TRUE(two.IsComplete());
    EXPECT_EQ(ParseBodyMessage(two.body).id, 2);
    EXPECT_EQ(ParseBodyMessage(two.body).payload, QByteArray("two"));

    // A server answering a greeting with anything but STATUS gets nothing more.
    again->abort();
    QLocalSocket* third = fake.AcceptGreeting(&greeting);
    ASSERT_NE(third, nullptr);
    third->write(CreatePacket(name.toUtf8(), commandResult, CreateBodyResult(1, "OK", "")));
    ASSERT_TRUE(WaitFor([&] { return log.Contains("[A] Expected STATUS got RESULT"); }));
    a.Say("B", "never");
    QTest::qWait(300);
    EXPECT_EQ(third->bytesAvailable(), 0);
}

namespace {

// Where a session's bus lies, given the folders it has.
enum class Place {
    RuntimeFolder, // the runtime folder itself
    TemporaryFolder, // a folder of its own in the temporary folder
    Tmp, // a folder of its own in /tmp
};

struct FoldersCase
{
    const char* name;
    int runtimeLength; // characters of the runtime folder's path; 0: no runtime folder
    mode_t runtimeMode;
    int temporaryLength;
    Place place;
};

void PrintTo(const FoldersCase& value, std::ostream* out)
{
    *out << value.name;
}

// A folder in `base` whose path has about `length` characters.
QString FolderOfLength(const QTemporaryDir& base, const QString& tag, int length, mode_t mode)
{
    QString path = base.path() + "/" + tag;
    path += QString(std::max(0, length - path.size()), QLatin1Char('x'));
    if (!QDir().mkpath(path) || ::chmod(QFile::encodeName(path).constData(), mode) != 0)
        return QString();
    return path;
}

bool IsFolderOfTheUserAlone(const QString& folder)
{
    struct stat info
    {
    };
    return ::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode)
        && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

class SessionFolders : public ::testing::TestWithParam<FoldersCase>
{
};

} // namespace

TEST_P(SessionFolders, TheBusWorksFromAFolderOnlyTheUserEnters)
{
    const FoldersCase& param = GetParam();
    QTemporaryDir base;
    ASSERT_TRUE(base.isValid());
    const QString runtime
        = param.runtimeLength > 0 ? FolderOfLength(base, "runtime", param.runtimeLength, param.runtimeMode) : QString();
    const QString temporary = FolderOfLength(base, "tmp", param.temporaryLength, 0755);
    ASSERT_FALSE(temporary.isEmpty());
    ASSERT_EQ(runtime.isEmpty(), param.runtimeLength == 0);
    Klipwerk::Test::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime);
    Klipwerk::Test::ScopedEnvironment temporaryVariable("TMPDIR", temporary);

    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("folders");
    const QFileInfo socket(GetSocketName(name));
    {
        auto r = std::make_shared<Recorder>();
        Context a(name, "A", r, 0);
        EXPECT_TRUE(a.WaitMember("A", 15000)) << log.Joined();
        EXPECT_TRUE(socket.exists());
        EXPECT_LT(QFile::encodeName(socket.filePath()).size(), static_cast<int>(sizeof(sockaddr_un::sun_path)));
        EXPECT_TRUE(IsFolderOfTheUserAlone(socket.absolutePath()));
        switch (param.place) {
        case Place::RuntimeFolder:
            EXPECT_EQ(socket.absolutePath().toStdString(), runtime.toStdString());
            break;
        case Place::TemporaryFolder:
            EXPECT_EQ(QFileInfo(socket.absolutePath()).absolutePath().toStdString(), temporary.toStdString());
            break;
        case Place::Tmp:
            EXPECT_EQ(QFileInfo(socket.absolutePath()).absolutePath().toStdString(), "/tmp");
            break;
        }
    }
    EXPECT_TRUE(log.Messages().empty()) << log.Joined();
    if (param.place == Place::Tmp)
        QDir().rmdir(socket.absolutePath());
}

INSTANTIATE_TEST_SUITE_P(Folders, SessionFolders,
    ::testing::Values(FoldersCase {"PrivateRuntimeFolder", 40, 0700, 30, Place::RuntimeFolder},
        FoldersCase {"LongRuntimeFolder", 100, 0700, 30, Place::TemporaryFolder},
        FoldersCase {"RuntimeFolderOthersMayEnter", 40, 0755, 30, Place::TemporaryFolder},
        FoldersCase {"NoRuntimeFolder", 0, 0, 30, Place::TemporaryFolder},
        FoldersCase {"NoRuntimeFolderAndALongTemporaryFolder", 0, 0, 100, Place::Tmp},
        FoldersCase {"LongRuntimeAndTemporaryFolders", 100, 0700, 100, Place::Tmp}),
    [](const ::testing::TestParamInfo<FoldersCase>& info) { return info.param.name; });

namespace {

struct PlantedCase
{
    const char* name;
    // Puts something at the path that is not the user's own folder; false when it cannot here.
    std::function<bool(const QString& path, const QString& elsewhere)> plant;
};

void PrintTo(const PlantedCase& value, std::ostream* out)
{
    *out << value.name;
}

class PlantedFolder : public ::testing::TestWithParam<PlantedCase>
{
};

} // namespace

TEST_P(PlantedFolder, IsNeitherFollowedNorUsedAndSaidOnce)
{
    QTemporaryDir temporary;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(temporary.isValid() && elsewhere.isValid());
    Klipwerk::Test::ScopedEnvironment runtime("XDG_RUNTIME_DIR", QString());
    Klipwerk::Test::ScopedEnvironment tmp("TMPDIR", temporary.path());
    // Where this session's sockets would go.
    const QString folder = SocketFolderFor(QString(), temporary.path());
    ASSERT_TRUE(folder.startsWith(temporary.path() + "/"));
    if (!GetParam().plant(folder, elsewhere.path()))
        GTEST_SKIP() << "cannot plant it here";

    LogCapture log(google::GLOG_ERROR);
    auto r = std::make_shared<Recorder>();
    Context a(UniqueContext("planted"), "A", r, 0);
    EXPECT_EQ(log.Count("Can't have a private folder for the local sockets at " + folder.toStdString()), 1);
    // Without a folder the context never gets a connection to try again with.
    EXPECT_TRUE(a.Members().isEmpty());
    EXPECT_EQ(log.Messages().size(), 1u) << log.Joined();
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Folders, PlantedFolder,
    ::testing::Values(PlantedCase {"LinkToAFolder",
                          [](const QString& path, const QString& elsewhere) { return QFile::link(elsewhere, path); }},
        PlantedCase {"FolderOfAnotherUser",
            [](const QString& path, const QString&) {
                return ::getuid() == 0 && QDir().mkdir(path)
                    && ::chown(QFile::encodeName(path).constData(), 65534, 65534) == 0;
            }},
        PlantedCase {"File",
            [](const QString& path, const QString&) {
                QFile file(path);
                return file.open(QIODevice::WriteOnly);
            }}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return info.param.name; });

namespace {

struct RefusalCase
{
    const char* name;
    // Answers the greeting with something else than the member list before it closes the connection.
    bool answersWrongly;
};

void PrintTo(const RefusalCase& value, std::ostream* out)
{
    *out << value.name;
}

class RefusedClient : public ::testing::TestWithParam<RefusalCase>
{
};

} // namespace

TEST_P(RefusedClient, TriesAgainAfterGrowingPausesAndSaysSoOnce)
{
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("refused");
    FakeBusServer fake(name);
    ASSERT_TRUE(fake.listening);
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);

    constexpr int kAttempts = 6;
    QElapsedTimer sinceFirst;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Packet greeting;
        QLocalSocket* link = fake.AcceptGreeting(&greeting);
        ASSERT_NE(link, nullptr) << "attempt " << attempt;
        if (attempt == 0)
            sinceFirst.start();
        if (GetParam().answersWrongly)
            fake.SendResult(link, 1, "OK");
        link->abort();
        link->deleteLater();
    }
    // A client that tried again at once would have been back within milliseconds.
    EXPECT_GE(sinceFirst.elapsed(), 2000);
    EXPECT_EQ(log.Count("[A] "), 1) << log.Joined();
    EXPECT_TRUE(ra->joined.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedClient,
    ::testing::Values(RefusalCase {"ServerClosesAtTheGreeting", false}, RefusalCase {"ServerAnswersWrongly", true}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

namespace {

constexpr uid_t kNobody = 65534;

// Bus folders of this test alone, which it opens on purpose to another user: only the checks of the socket and
// of its peer are left to keep that user out.
struct OpenableSocketFolder
{
    bool Open(const QString& context, mode_t mode)
    {
        path = QFile::encodeName(GetSocketName(context));
        const QString folder = QFileInfo(QFile::decodeName(path)).absolutePath();
        return ::chmod(QFile::encodeName(temporary.path()).constData(), 0711) == 0
            && ::chmod(QFile::encodeName(folder).constData(), mode) == 0;
    }
    QTemporaryDir temporary;
    Klipwerk::Test::ScopedEnvironment runtime {"XDG_RUNTIME_DIR", QString()};
    Klipwerk::Test::ScopedEnvironment tmp {"TMPDIR", temporary.path()};
    QByteArray path;
};

// Runs `child` in a forked process as another user; returns its pid.
template <class Child> pid_t ForkAsNobody(Child child)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(3);
        ::_exit(child());
    }
    return pid;
}

} // namespace

TEST(ContextTest, ConnectionOfAnotherUserIsClosed)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("intruder");
    OpenableSocketFolder folder;
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    // Open the door on purpose: only the peer check is left to keep the intruder out.
    ASSERT_TRUE(folder.Open(name, 0711));
    const QByteArray& path = folder.path;
    ASSERT_EQ(::chmod(path.constData(), 0777), 0);

    const QByteArray greeting = Greeting(name, "intruder");
    const pid_t pid = ForkAsNobody([&]() -> int {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
            return 4;
        (void)::write(fd, greeting.constData(), static_cast<std::size_t>(greeting.size()));
        char byte = 0;
        return ::read(fd, &byte, 1) <= 0 ? 0 : 5; // closed without a word
    });
    ASSERT_GT(pid, 0);
    int status = 0;
    ASSERT_TRUE(WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(log.Contains("Closed a connection of another user (uid 65534)"));
    EXPECT_EQ(a.Members(), QStringList({"A"}));
}

TEST(ContextTest, ServerOfAnotherUserIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    LogCapture log(google::GLOG_ERROR);
    const QString name = UniqueContext("squatter");
    OpenableSocketFolder folder;
    ASSERT_TRUE(folder.Open(name, 0777));
    const QByteArray& path = folder.path;
    const QByteArray status = CreatePacket(name.toUtf8(), commandStatus, CreateBodyStatus(Names({"A"})));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t pid = ForkAsNobody([&]() -> int {
        ::signal(SIGPIPE, SIG_IGN);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 5) != 0)
            return 4;
        ::chmod(path.constData(), 0777);
        (void)::write(ready[1], "r", 1);
        for (;;) {
            const int client = ::accept(fd, nullptr, nullptr);
            if (client >= 0)
                (void)::write(client, status.constData(), static_cast<std::size_t>(status.size()));
        }
    });
    ASSERT_GT(pid, 0);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The file now looks like ours; the server behind it still runs as another user.
    ASSERT_EQ(::chown(path.constData(), 0, 0), 0);
    {
        auto ra = std::make_shared<Recorder>();
        Context a(name, "A", ra, 0);
        EXPECT_TRUE(WaitFor([&] { return log.Contains("it runs as another user (uid 65534)"); }));
        EXPECT_FALSE(a.WaitMember("A", 2500));
        EXPECT_TRUE(ra->joined.isEmpty());
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ::unlink(path.constData());
}
