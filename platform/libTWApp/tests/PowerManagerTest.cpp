#include <libTWApp/PowerManager.h>
#include <libTWApp/SystemPower.h>

#include <QDBusUnixFileDescriptor>
#include <QTest>

#include <gtest/gtest.h>
#include <testsupport/LogLines.h>
#include <testsupport/PrivateSystemBus.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <mutex>

namespace {

struct Call
{
    QString method;
    QStringList arguments;
    bool operator==(Call const& other) const { return method == other.method && arguments == other.arguments; }
};

std::ostream& operator<<(std::ostream& out, Call const& call)
{
    return out << call.method.toStdString() << "(" << call.arguments.join(", ").toStdString() << ")";
}

// The login manager's methods that the program may reach, answering as the real one does. Each
// inhibitor is the write end of a pipe: its read end reports when every copy has been closed.
class FakeLoginManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLoginManager() override
    {
        for (int fd : m_readEnds)
            ::close(fd);
    }

    QList<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // The read end of the last inhibitor handed out, or -1.
    int lastInhibitor() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_readEnds.isEmpty() ? -1 : m_readEnds.last();
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(QString const& what, QString const& who, QString const& why, QString const& mode)
    {
        int ends[2] = {-1, -1};
        if (::pipe2(ends, O_CLOEXEC) != 0)
            return {};
        QDBusUnixFileDescriptor const handed(ends[1]);
        ::close(ends[1]);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append({QStringLiteral("Inhibit"), {what, who, why, mode}});
        m_readEnds.append(ends[0]);
        return handed;
    }
    void Suspend(bool interactive) { record(QStringLiteral("Suspend"), interactive); }
    void PowerOff(bool interactive) { record(QStringLiteral("PowerOff"), interactive); }
    void Hibernate(bool interactive) { record(QStringLiteral("Hibernate"), interactive); }
    void Reboot(bool interactive) { record(QStringLiteral("Reboot"), interactive); }

private:
    void record(QString const& method, bool interactive)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append({method, {interactive ? QStringLiteral("true") : QStringLiteral("false")}});
    }

    mutable std::mutex m_mutex; // seen by ThreadSanitizer, unlike QMutex
    QList<Call> m_calls;
    QList<int> m_readEnds;
};

bool writersClosed(int readEnd, int timeoutMs)
{
    pollfd entry {readEnd, POLLIN, 0};
    return ::poll(&entry, 1, timeoutMs) == 1 && (entry.revents & POLLHUP);
}

class PowerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { KW_START_SYSTEM_BUS(m_bus); }

    void serveLoginManager()
    {
        ASSERT_TRUE(m_bus.serve(&m_login, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.login1")))
            << m_bus.error().toStdString();
    }

    // Before the bus, so that it goes after the serving thread has ended.
    FakeLoginManager m_login;
    Klipwerk::Test::PrivateSystemBus m_bus;
};

TEST_F(PowerManagerTest, InhibitorIsHeldFromDisableSleepUntilEnableSleep)
{
    serveLoginManager();
    Vorlix::App::PowerManager power;
    power.DisableSleep();
    power.DisableSleep();
    ASSERT_EQ(m_login.calls().size(), 1);
    Call const inhibit = m_login.calls().first();
    EXPECT_EQ(inhibit.method, QStringLiteral("Inhibit"));
    ASSERT_EQ(inhibit.arguments.size(), 4);
    EXPECT_EQ(inhibit.arguments[0], QStringLiteral("sleep:idle"));
    EXPECT_FALSE(inhibit.arguments[1].isEmpty());
    EXPECT_EQ(inhibit.arguments[3], QStringLiteral("block"));
    EXPECT_TRUE(power.IsSleepInhibited());
    int const inhibitor = m_login.lastInhibitor();
    ASSERT_NE(inhibitor, -1);
    EXPECT_FALSE(writersClosed(inhibitor, 200)) << "the inhibitor was let go while sleep is disabled";

    power.EnableSleep();
    EXPECT_FALSE(power.IsSleepInhibited());
    EXPECT_TRUE(writersClosed(inhibitor, 5000)) << "the inhibitor is still held after EnableSleep";

    // A second recording takes a new inhibitor.
    power.DisableSleep();
    EXPECT_EQ(m_login.calls().size(), 2);
    EXPECT_TRUE(power.IsSleepInhibited());
}

TEST_F(PowerManagerTest, DestructionReleasesTheInhibitor)
{
    serveLoginManager();
    int inhibitor = -1;
    {
        Vorlix::App::PowerManager power;
        power.DisableSleep();
        inhibitor = m_login.lastInhibitor();
        ASSERT_NE(inhibitor, -1);
    }
    EXPECT_TRUE(writersClosed(inhibitor, 5000));
}

TEST_F(PowerManagerTest, PowerActionsMakeOneUnforcedRequest)
{
    struct Row
    {
        char const* name;
        std::function<bool()> act;
        QString method;
    };
    Row const rows[] = {
        {"sleep", Vorlix::Util::HibernateSystem, QStringLiteral("Suspend")},
        {"turn off", Vorlix::Util::TurnOffSystem, QStringLiteral("PowerOff")},
    };
    serveLoginManager();
    QList<Call> expected;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(row.act());
        expected.append({row.method, {QStringLiteral("false")}});
        EXPECT_EQ(m_login.calls(), expected);
    }
}

TEST_F(PowerManagerTest, MissingLoginManagerIsReportedNotHidden)
{
    // The bus is up, nobody serves the login manager.
    EXPECT_FALSE(Vorlix::Util::HibernateSystem());
    EXPECT_FALSE(Vorlix::Util::TurnOffSystem());
    Vorlix::App::PowerManager power;
    power.DisableSleep();
    EXPECT_FALSE(power.IsSleepInhibited());
    power.EnableSleep();
}

// The session's power manager on the session bus, as desktops without a reachable login manager offer it.
class FakeSessionPowerManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.PowerManagement.Inhibit")
public:
    QList<Call> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

public slots:
    uint Inhibit(QString const& who, QString const& why)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append({QStringLiteral("Inhibit"), {who, why}});
        return 41;
    }
    void UnInhibit(uint cookie)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.append({QStringLiteral("UnInhibit"), {QString::number(cookie)}});
    }

private:
    mutable std::mutex m_mutex; // seen by ThreadSanitizer, unlike QMutex
    QList<Call> m_calls;
};

// No system bus at all, as in a container or a remote desktop; a session bus of its own.
class PowerManagerSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/klipwerk-test-bus");
        KW_START_SYSTEM_BUS(m_bus);
    }

    FakeSessionPowerManager m_power;
    Klipwerk::Test::PrivateSystemBus m_bus {Klipwerk::Test::PrivateSystemBus::Stands::ForTheSessionBus};
};

TEST_F(PowerManagerSessionTest, WithoutASystemBusTheSessionsPowerManagerKeepsSleepOffOrTheBusesTriedAreNamed)
{
    struct Case
    {
        char const* name;
        bool served;
    };
    // Nothing served first: a service once on the bus stays there.
    Case const cases[] = {{"served nowhere", false}, {"served on the session bus", true}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.served) {
            ASSERT_TRUE(m_bus.serve(&m_power, QStringLiteral("/org/freedesktop/PowerManagement/Inhibit"),
                QStringLiteral("org.freedesktop.PowerManagement")))
                << m_bus.error().toStdString();
        }
        Klipwerk::Test::LogLines log;
        Vorlix::App::PowerManager power;
        power.DisableSleep();
        EXPECT_EQ(power.IsSleepInhibited(), c.served);
        std::vector<std::string> const refused = log.lines(google::GLOG_WARNING, "sleep stays allowed");
        if (c.served) {
            EXPECT_TRUE(refused.empty()) << refused.front();
        } else {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_NE(refused.front().find("system bus"), std::string::npos) << refused.front();
            EXPECT_NE(refused.front().find("org.freedesktop.PowerManagement on the session bus"), std::string::npos)
                << refused.front();
        }
        power.EnableSleep();
        EXPECT_FALSE(power.IsSleepInhibited());
    }
    ASSERT_EQ(m_power.calls().size(), 2);
    EXPECT_EQ(m_power.calls()[0].method, QStringLiteral("Inhibit"));
    EXPECT_EQ(m_power.calls()[1], (Call {QStringLiteral("UnInhibit"), {QStringLiteral("41")}}));
}

} // namespace

#include "PowerManagerTest.moc"
