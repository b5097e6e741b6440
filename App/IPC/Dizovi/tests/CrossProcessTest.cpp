#include "BusTestUtil.h"

#include <Dizovi/Context.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Vorlix::Dizovi;
using DizoviTest::Recorder;
using DizoviTest::UniqueContext;
using DizoviTest::WaitFor;

namespace {

// A bus member in another process (the dizovi_peer helper).
class Peer
{
public:
    // `environment`: the session the peer runs in; empty for this process's.
    Peer(const QString& context, const QString& name, const QProcessEnvironment& environment = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!environment.isEmpty())
            m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(DIZOVI_PEER), {context, name});
        m_started = m_process.waitForStarted(10000);
    }
    ~Peer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool started() const { return m_started; }

    bool WaitLine(const QString& line, int timeoutMs = 15000)
    {
        return WaitFor(
            [&] {
                while (m_process.canReadLine())
                    m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
                return m_lines.contains(line);
            },
            timeoutMs);
    }

    void Send(const QByteArray& command)
    {
        m_process.write(command + "\n");
        m_process.waitForBytesWritten(5000);
    }

    bool Quit()
    {
        Send("quit");
        return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit;
    }

    void Crash()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }

private:
    QProcess m_process;
    QStringList m_lines;
    bool m_started = false;
};

} // namespace

TEST(CrossProcessTest, FirstProcessHostsAndBothExchangeMessages)
{
    const QString name = UniqueContext("xproc");
    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("A", 15000));

    Peer b(name, "B");
    ASSERT_TRUE(b.started());
    ASSERT_TRUE(a.WaitMember("B", 15000));
    EXPECT_TRUE(b.WaitLine("joined A"));
    EXPECT_TRUE(b.WaitLine("joined B"));
    EXPECT_TRUE(WaitFor([&] { return ra->joined.contains("B"); }));

    const MessageId id = a.Say("B", "ping");
    EXPECT_TRUE(b.WaitLine("message A ping"));
    EXPECT_TRUE(WaitFor([&] { return ra->HasResult(id, NoError); }));

    b.Send("say A pong");
    EXPECT_TRUE(b.WaitLine("posted 1"));
    EXPECT_TRUE(WaitFor([&] { return ra->HasMessage("B", "pong"); }));
    EXPECT_TRUE(b.WaitLine("result 1 0"));

    const MessageId all = a.Say("everyone");
    EXPECT_TRUE(b.WaitLine("message A everyone"));
    EXPECT_TRUE(WaitFor([&] { return ra->ResultCount(all) == 2; }));

    EXPECT_TRUE(b.Quit());
    EXPECT_TRUE(WaitFor([&] { return ra->quit.contains("B"); }));
}

TEST(CrossProcessTest, HostingProcessQuitsAndIdsContinue)
{
    const QString name = UniqueContext("xquit");
    Peer host(name, "B");
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.WaitLine("joined B"));

    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("B", 15000) && a.WaitMember("A", 15000));
    const MessageId first = a.Say("B", "one");
    EXPECT_EQ(first, 1);
    ASSERT_TRUE(host.WaitLine("message A one"));
    ASSERT_TRUE(WaitFor([&] { return ra->HasResult(first, NoError); }));

    ASSERT_TRUE(host.Quit());
    ASSERT_TRUE(WaitFor([&] { return ra->quit.contains("B"); }));
    EXPECT_EQ(a.Members(), QStringList({"A"}));

    Peer c(name, "C");
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(a.WaitMember("C", 15000));
    const MessageId next = a.Say("C", "two");
    EXPECT_EQ(next, first + 1);
    EXPECT_TRUE(c.WaitLine("message A two"));
    EXPECT_TRUE(WaitFor([&] { return ra->HasResult(next, NoError); }));
}

TEST(CrossProcessTest, HostingProcessDiesAndItsSocketFileIsCleared)
{
    const QString name = UniqueContext("xcrash");
    Peer host(name, "B");
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.WaitLine("joined B"));

    auto ra = std::make_shared<Recorder>();
    Context a(name, "A", ra, 0);
    ASSERT_TRUE(a.WaitMember("B", 15000));

    host.Crash();
    ASSERT_TRUE(WaitFor([&] { return ra->quit.contains("B"); }));
    EXPECT_EQ(a.Members(), QStringList({"A"}));

    Peer c(name, "C");
    ASSERT_TRUE(c.started());
    ASSERT_TRUE(a.WaitMember("C", 15000));
    a.Say("C", "after the crash");
    EXPECT_TRUE(c.WaitLine("message A after the crash"));
}

// Two sessions of one user (two runtime folders, one temporary folder), each with a program of the same name on
// the same context: neither is refused for the other's name, and the second session's bus carries its messages.
TEST(CrossProcessTest, TwoSessionsOfOneUserHaveABusEach)
{
    QTemporaryDir temporary;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    ASSERT_TRUE(temporary.isValid() && firstRuntime.isValid() && secondRuntime.isValid());
    const auto session = [&](const QTemporaryDir& runtime) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_RUNTIME_DIR", runtime.path());
        environment.insert("TMPDIR", temporary.path());
        return environment;
    };
    const QString name = UniqueContext("sessions");
    Peer first(name, "editor", session(firstRuntime));
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(first.WaitLine("joined editor"));
    Peer second(name, "editor", session(secondRuntime));
    ASSERT_TRUE(second.started());
    EXPECT_TRUE(second.WaitLine("joined editor"));

    Peer probe(name, "probe", session(secondRuntime));
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.WaitLine("joined editor"));
    probe.Send("say editor hello");
    EXPECT_TRUE(second.WaitLine("message probe hello"));
}
