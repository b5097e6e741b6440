#include "BusTestUtil.h"

#include <Dizovi/ByteUtils.h>
#include <Dizovi/Commands.h>
#include <Dizovi/Context.h>
#include <Dizovi/Packet.h>
#include <Dizovi/SocketName.h>

#include <ipctest/LogCapture.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Vorlix::Dizovi;
using DizoviTest::Recorder;
using DizoviTest::UniqueContext;
using DizoviTest::WaitFor;
using Klipwerk::Test::LogCapture;

namespace {

QByteArray Greeting(const QString& context, const QByteArray& name, MessageId id = 0, const QByteArray& to = {})
{
    return CreatePacket(context.toUtf8(), commandMessage, CreateBodyMessage(id, to, name));
}

// Reads the next complete packet from a raw socket, waiting for it.
Packet NextPacket(QLocalSocket& socket, int timeoutMs = 15000)
{
    if (socket.bytesAvailable() < kMinPacketBytes)
        WaitFor([&] { return socket.bytesAvailable() >= kMinPacketBytes; }, timeoutMs);
    if (socket.bytesAvailable() < kMinPacketBytes)
        return Packet();
    return ReadPacket(&socket);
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

// A server of the test's own making on a context's socket name.
struct FakeServer
{
    explicit FakeServer(const QString& context)
        : context(context)
    {
        QLocalServer::removeServer(GetSocketName(context));
        listening = server.listen(GetSocketName(context));
    }
    // The next connection that greets; probes of the name (connect, then close) are passed over.
    QLocalSocket* AcceptGreeting(Packet* greeting)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            if (!server.hasPendingConnections() && !WaitFor([&] { return server.hasPendingConnections(); }))
                return nullptr;
            QLocalSocket* socket = server.nextPendingConnection();
            WaitFor([&] {
                return socket->bytesAvailable() >= kMinPacketBytes || socket->state() != QLocalSocket::ConnectedState;
            });
            if (socket->bytesAvailable() >= kMinPacketBytes) {
                *greeting = ReadPacket(socket);
                if (greeting->IsComplete())
                    return socket;
            }
        }
        return nullptr;
    }
    void SendStatus(QLocalSocket* socket, const BodyStatus& names)
    {
        socket->write(CreatePacket(context.toUtf8(), commandStatus, CreateBodyStatus(names)));
        socket->waitForBytesWritten(5000);
    }
    QString context;
    QLocalServer server;
    bool listening = false;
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
    FakeServer fake(name);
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

constexpr uid_t kNobody = 65534;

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
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));
    const QByteArray path = QFile::encodeName(GetSocketName(name));
    // Open the door on purpose: only the peer check is left to keep the intruder out.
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
    const QByteArray path = QFile::encodeName(GetSocketName(name));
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
