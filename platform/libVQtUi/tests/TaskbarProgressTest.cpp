#include <libVQtUi/TaskbarProgress.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Hears the launcher-entry updates on the bus, from a connection of its own.
class LauncherListener : public QObject
{
    Q_OBJECT
public:
    explicit LauncherListener(const QString& address)
        : m_bus(QDBusConnection::connectToBus(address, QStringLiteral("listener")))
    {
        m_bus.connect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), this, SLOT(heard(QDBusMessage)));
    }
    // Unhooked, and the connection's watch on its deletion dropped, before the connection closes on Qt's
    // bus thread, which would let go of it there while it is being deleted here.
    ~LauncherListener() override
    {
        m_bus.disconnect(QString(), QString(), QStringLiteral("com.canonical.Unity.LauncherEntry"),
            QStringLiteral("Update"), this, SLOT(heard(QDBusMessage)));
        disconnect(this, &QObject::destroyed, nullptr, nullptr);
        QDBusConnection::disconnectFromBus(QStringLiteral("listener"));
    }
    bool connected() const { return m_bus.isConnected(); }

    struct Update
    {
        QString uri;
        QVariantMap properties;
    };
    QList<Update> updates;

signals:
    void received();

private slots:
    void heard(const QDBusMessage& message)
    {
        const QList<QVariant> arguments = message.arguments();
        if (arguments.size() == 2)
            updates.append(Update {arguments[0].toString(), qdbus_cast<QVariantMap>(arguments[1])});
        emit received();
    }

private:
    QDBusConnection m_bus;
};

} // namespace

TEST(TaskbarProgress, ShowsTheFractionOnTheSessionBusThenRemovesIt)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "runs under dbus-run-session";
    QGuiApplication::setDesktopFileName(QStringLiteral("klipwerk"));
    LauncherListener listener(address);
    ASSERT_TRUE(listener.connected());
    QSignalSpy received(&listener, &LauncherListener::received);

    auto progress = std::make_unique<Vorlix::Gui::TaskbarProgress>(nullptr);
    progress->SetProgress(0.5);
    ASSERT_TRUE(received.wait(10000));
    ASSERT_EQ(listener.updates.size(), 1);
    EXPECT_EQ(listener.updates[0].uri, QStringLiteral("application://klipwerk.desktop"));
    EXPECT_DOUBLE_EQ(listener.updates[0].properties.value("progress").toDouble(), 0.5);
    EXPECT_EQ(listener.updates[0].properties.value("progress-visible"), QVariant(true));

    // Repeating the same fraction says nothing new; deleting the progress removes it.
    progress->SetProgress(0.5);
    progress.reset();
    ASSERT_TRUE(received.wait(10000));
    ASSERT_EQ(listener.updates.size(), 2);
    EXPECT_EQ(listener.updates[1].properties.value("progress-visible"), QVariant(false));
}

TEST(TaskbarProgress, WithoutASessionBusNamedItSaysNothing)
{
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_FALSE(address.isEmpty()) << "runs under dbus-run-session";
    LauncherListener listener(address);
    ASSERT_TRUE(listener.connected());
    QSignalSpy received(&listener, &LauncherListener::received);
    // The program's own bus connection is made at its first use, from what the environment names then.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", QByteArray("/nonexistent"));
    {
        Vorlix::Gui::TaskbarProgress progress(nullptr);
        progress.SetIndeterminate();
        progress.SetProgress(0.25);
        progress.Stop();
    }
    // A mark sent afterwards from another connection is the first thing heard.
    QDBusConnection marker = QDBusConnection::connectToBus(address, QStringLiteral("marker"));
    QDBusMessage mark = QDBusMessage::createSignal(
        QStringLiteral("/mark"), QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    mark << QStringLiteral("mark") << QVariantMap();
    ASSERT_TRUE(marker.send(mark));
    ASSERT_TRUE(received.wait(10000));
    ASSERT_EQ(listener.updates.size(), 1);
    EXPECT_EQ(listener.updates[0].uri, QStringLiteral("mark"));
    QDBusConnection::disconnectFromBus(QStringLiteral("marker"));
}

#include "TaskbarProgressTest.moc"
