#include "libTWUtilCommon/WindowGeometry.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Vorlix::Tarnwell::AccessibilityType;
using Vorlix::Tarnwell::IsAccessibilityEventsAccessGranted;

namespace {

// Restores an environment variable when it goes.
class ScopedEnv
{
public:
    explicit ScopedEnv(const char* name)
        : m_name(name)
        , m_set(qEnvironmentVariableIsSet(name))
        , m_value(qgetenv(name))
    { }
    ~ScopedEnv()
    {
        if (m_set)
            qputenv(m_name, m_value);
        else
            qunsetenv(m_name);
    }
    ScopedEnv(ScopedEnv const&) = delete;
    ScopedEnv& operator=(ScopedEnv const&) = delete;

private:
    const char* m_name;
    bool m_set;
    QByteArray m_value;
};

// Without any session bus the answer is no, and no bus gets launched to find out.
TEST(Accessibility, NoSessionBusMeansNoAccess)
{
    ScopedEnv address("DBUS_SESSION_BUS_ADDRESS");
    ScopedEnv runtime("XDG_RUNTIME_DIR");
    QTemporaryDir empty;
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", empty.path().toLocal8Bit());
    EXPECT_FALSE(IsAccessibilityEventsAccessGranted(AccessibilityType::Events));
}

TEST(Accessibility, GrantedWhileTheAccessibilityBusRuns)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        GTEST_SKIP() << "no session bus";
    ASSERT_FALSE(bus.interface()->isServiceRegistered(QStringLiteral("org.a11y.Bus")).value())
        << "the test's own bus already has an accessibility bus";
    EXPECT_FALSE(IsAccessibilityEventsAccessGranted(AccessibilityType::Events));

    ASSERT_TRUE(bus.registerService(QStringLiteral("org.a11y.Bus")));
    EXPECT_TRUE(IsAccessibilityEventsAccessGranted(AccessibilityType::Events));

    ASSERT_TRUE(bus.unregisterService(QStringLiteral("org.a11y.Bus")));
    EXPECT_FALSE(IsAccessibilityEventsAccessGranted(AccessibilityType::Events));
}

} // namespace
