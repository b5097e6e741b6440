#include "TestUsers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <vector>

using namespace DesktopCanvasTest;

namespace {

// Records the mouse events that reach a widget, by type.
class EventLog : public QObject
{
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            types.push_back(event->type());
            break;
        default:
            break;
        }
        return false;
    }
    std::vector<QEvent::Type> types;
};

// A canvas on three screens with desktops of their own; a button reaching onto the right-hand screen.
class PatchFixture : public ::testing::Test
{
protected:
    PatchFixture()
        : layout(ThreeSeparateScreens())
        , canvas(std::make_shared<Canvas>(nullptr))
        , user(std::make_shared<FillUser>(canvas))
        , button(new QPushButton("button"))
        , other(new QPushButton("other"))
    {
        button->setGeometry(420, 100, 60, 30);
        other->setGeometry(500, 100, 60, 30);
        user->AttachWidget(button);
        user->AttachWidget(other);
        user->Activate();
        button->show();
        other->show();
        const std::list<WId> ids = canvas->GetWinId();
        right = dynamic_cast<PatchWidget*>(QWidget::find(ids.back()));
        button->installEventFilter(&buttonLog);
        other->installEventFilter(&otherLog);
    }

    // Positions on the right-hand patch, given globally.
    void Mouse(QEvent::Type type, QPoint global, Qt::MouseButton button = Qt::NoButton)
    {
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, right->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(right, &event);
    }
    void Leave()
    {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(right, &event);
    }

    LayoutGuard layout;
    std::shared_ptr<Canvas> canvas;
    std::shared_ptr<FillUser> user;
    QPushButton* button;
    QPushButton* other;
    PatchWidget* right = nullptr;
    EventLog buttonLog;
    EventLog otherLog;
};

using Types = std::vector<QEvent::Type>;

} // namespace

TEST_F(PatchFixture, APressOnAChildThenLeavingThePatchReleasesTheChild)
{
    ASSERT_TRUE(right);
    Mouse(QEvent::MouseButtonPress, QPoint(430, 110), Qt::LeftButton);
    EXPECT_TRUE(button->isDown());
    Leave();
    EXPECT_EQ(buttonLog.types,
        (Types{QEvent::MouseButtonPress, QEvent::Enter, QEvent::MouseButtonRelease, QEvent::Leave}));
    EXPECT_FALSE(button->isDown());
    EXPECT_TRUE(user->presses.empty());
}

TEST_F(PatchFixture, MovesEnterLeaveAndFollowTheChildren)
{
    ASSERT_TRUE(right);
    Mouse(QEvent::MouseMove, QPoint(430, 110));
    Mouse(QEvent::MouseMove, QPoint(440, 110));
    Mouse(QEvent::MouseMove, QPoint(510, 110));
    Mouse(QEvent::MouseMove, QPoint(520, 112));
    EXPECT_EQ(buttonLog.types, (Types{QEvent::Enter, QEvent::MouseMove, QEvent::Leave}));
    EXPECT_EQ(otherLog.types, (Types{QEvent::Enter, QEvent::MouseMove}));
    Leave();
    EXPECT_EQ(otherLog.types, (Types{QEvent::Enter, QEvent::MouseMove, QEvent::Leave}));
}

TEST_F(PatchFixture, InputOffTheChildrenReachesTheActiveUser)
{
    ASSERT_TRUE(right);
    Mouse(QEvent::MouseButtonPress, QPoint(700, 250), Qt::LeftButton);
    // In canvas coordinates, which here are global ones.
    EXPECT_EQ(user->presses, (std::vector<QPoint>{QPoint(700, 250)}));
    QTest::keyClick(right, Qt::Key_Escape);
    EXPECT_EQ(user->keys, (std::vector<int>{Qt::Key_Escape}));
    EXPECT_TRUE(buttonLog.types.empty());
}
