#include "Service/AreaSelector/Selecting/PickingStrategy.h"

#include <libTWUtilCommon/WindowGeometry.h>
#include <testsupport/ProgramSession.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Vorlix::TW::Service::AreaSelector::PickingStrategy;

QRect ReadRect(QProcess& process, const char* what)
{
    QDeadlineTimer deadline(10000);
    while (!process.canReadLine() && !deadline.hasExpired())
        process.waitForReadyRead(100);
    QList<QByteArray> const words = process.readLine().trimmed().split(' ');
    if (words.size() != 5 || words[0] != what)
        return QRect();
    return QRect(words[1].toInt(), words[2].toInt(), words[3].toInt(), words[4].toInt());
}

// Another program shows a text view of 1500 x 1500 inside a small scroll area.
class AccessiblePick : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            GTEST_SKIP() << "no session bus";
        // A desktop session starts the accessibility bus; here asking its address does.
        QDBusMessage const reply = QDBusConnection::sessionBus().call(
            QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"), QDBus::Block,
            5000);
        if (reply.type() != QDBusMessage::ReplyMessage)
            GTEST_SKIP() << "no accessibility bus: " << reply.errorMessage().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        environment.insert("QT_QPA_PLATFORM", "xcb");
        helper.setProcessEnvironment(Klipwerk::Test::keepingGlDriverLoaded(environment));
        helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        helper.start(KW_ACCESSIBLE_TEXT_HELPER, QStringList());
        ASSERT_TRUE(helper.waitForStarted(5000));
        text = ReadRect(helper, "text");
        scroll = ReadRect(helper, "scroll");
        viewport = ReadRect(helper, "viewport");
        ASSERT_FALSE(text.isNull());
        ASSERT_FALSE(scroll.isNull());
        ASSERT_FALSE(viewport.isNull());
        if (!Vorlix::Tarnwell::IsAccessibilityEventsAccessGranted(Vorlix::Tarnwell::AccessibilityType::Events))
            GTEST_SKIP() << "no accessibility bus";
    }
    void TearDown() override
    {
        if (helper.state() != QProcess::NotRunning) {
            helper.closeWriteChannel();
            if (!helper.waitForFinished(3000)) {
                helper.kill();
                helper.waitForFinished(3000);
            }
        }
    }

    // Registration on the bus takes a moment after the window shows.
    QRect PickWhenReady(PickingStrategy& strategy, QPoint point)
    {
        QDeadlineTimer deadline(10000);
        QRect picked;
        while ((picked = strategy.PickArea(point).rect).isNull() && !deadline.hasExpired())
            QTest::qWait(100);
        return picked;
    }

    QProcess helper;
    QRect text;
    QRect scroll;
    QRect viewport;
};

TEST_F(AccessiblePick, TextViewInAScrollAreaGivesItsVisiblePart)
{
    qint64 const pid = helper.processId();
    QRect const window = scroll; // the scroll area fills the frameless window
    // The window list would give the helper's window here; without accessibility nothing of it is picked
    // below the window itself.
    PickingStrategy strategy(
        [=](QPoint const&) {
            return QVector<PickingStrategy::Window> {{pid, window}};
        },
        [] { return true; });

    QPoint const point = text.topLeft() + QPoint(40, 40);
    QRect const picked = PickWhenReady(strategy, point);
    // Cut by the viewport: neither the hidden rest of the document nor the scroll bars.
    EXPECT_EQ(picked, text.intersected(viewport));
    EXPECT_LT(picked.height(), text.height()) << "not the whole document";
    EXPECT_TRUE(picked.contains(point));
}

TEST_F(AccessiblePick, OwnProgramIsSkippedAndOthersFallBackToTheirWindow)
{
    // A window of a process that is not on the bus is picked whole.
    QRect const other(500, 400, 100, 60);
    PickingStrategy strategy(
        [=](QPoint const&) {
            return QVector<PickingStrategy::Window> {{999999, other}};
        },
        [] { return true; });
    EXPECT_EQ(strategy.PickArea(QPoint(510, 410)).rect, other);

    // Our own windows never count, even when they are on the bus.
    PickingStrategy own(
        [=](QPoint const&) {
            return QVector<PickingStrategy::Window> {{QCoreApplication::applicationPid(), scroll}};
        },
        [] { return true; });
    EXPECT_TRUE(own.PickArea(scroll.center()).rect.isNull());
}

} // namespace
