#include <UI/ParentProvider/ParentProvider.h>
#include <UI/UtilUI/CaptureDockMenu.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <UI/UtilUI/MainMenuBar.h>
#include <UI/UtilUI/WindowStickHelper.h>
#include <UI/UtilUI/WindowUtil.h>

#include <libApplication/CustomizationManager.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using Vorlix::Tarnwell::UI::CaptureDockMenu;
using Vorlix::Tarnwell::UI::CaptureTrayIcon;
using Vorlix::Tarnwell::UI::MainMenuBar;
using Vorlix::Tarnwell::UI::ParentProvider;
using Vorlix::Tarnwell::UI::Util::WindowStickHelper;

namespace {

class CountingCustomization : public Vorlix::App::CustomizationManager
{
public:
    CountingCustomization()
        : CustomizationManager(std::map<std::string, std::string> {})
    { }
    void UpdateControls(QObject*) override { ++updates; }
    int updates = 0;
};

QStringList Titles(const QMenuBar* bar)
{
    QStringList titles;
    for (QAction* action : bar->actions())
        titles << action->text();
    return titles;
}

// QTRY_* report to QTest, not to gtest; this waits and lets the caller's EXPECT judge.
template <class Get> auto Settled(Get get, const QPoint& expected)
{
    static_cast<void>(QTest::qWaitFor([&] { return get() == expected; }, 2000));
    return get();
}

class UtilUITest : public ::testing::Test
{
protected:
    UtilUITest()
    {
        first->setTitle("First");
        second->setTitle("Second");
    }
    ~UtilUITest() override
    {
        delete first;
        delete second;
    }

    std::shared_ptr<CountingCustomization> customization = std::make_shared<CountingCustomization>();
    std::shared_ptr<ParentProvider> parents = std::make_shared<ParentProvider>();
    QMenu* first = new QMenu;
    QMenu* second = new QMenu;
};

TEST_F(UtilUITest, TheMenusGoIntoTheMenuBarOfTheWindowOnTop)
{
    QMainWindow main;
    main.menuBar()->addMenu("Own");
    QWidget plain;
    auto* layout = new QVBoxLayout(&plain);
    layout->addWidget(new QWidget(&plain));
    QWidget child(&main);

    MainMenuBar bar(customization, parents);
    // With no window on top the menus wait.
    bar.SetMenu({first, second});
    EXPECT_EQ(bar.GetMenuBar(), nullptr);

    // A child of the main window stands for its window; the window's own menus stay.
    parents->PushParent(&child);
    bar.Update();
    ASSERT_EQ(bar.GetMenuBar(), main.menuBar());
    EXPECT_EQ(Titles(main.menuBar()), (QStringList {"Own", "First", "Second"}));
    EXPECT_GE(customization->updates, 1);

    // A plain window gets a bar in its layout's menu-bar place; the main window keeps only its own menu.
    parents->PushParent(&plain);
    bar.Update();
    QMenuBar* plainBar = bar.GetMenuBar();
    ASSERT_NE(plainBar, nullptr);
    EXPECT_EQ(plainBar->parentWidget(), &plain);
    EXPECT_EQ(layout->menuBar(), plainBar);
    EXPECT_EQ(Titles(plainBar), (QStringList {"First", "Second"}));
    EXPECT_EQ(Titles(main.menuBar()), (QStringList {"Own"}));

    // A new set replaces the old one; a menu destroyed meanwhile is skipped.
    QMenu* third = new QMenu("Third");
    bar.SetMenu({third, first});
    delete third;
    bar.Update();
    EXPECT_EQ(Titles(plainBar), (QStringList {"First"}));

    // Back to the main window: the bar made for the plain window goes away with the menus.
    QPointer<QMenuBar> madeBar(plainBar);
    parents->RemoveParent(&plain);
    bar.Update();
    EXPECT_TRUE(madeBar.isNull());
    EXPECT_EQ(layout->menuBar(), nullptr);
    EXPECT_EQ(Titles(main.menuBar()), (QStringList {"Own", "First"}));
}

TEST_F(UtilUITest, AWindowOnTopThatIsGoneLeavesTheMenusWhereTheyAre)
{
    MainMenuBar bar(customization, parents);
    QMainWindow kept;
    parents->PushParent(&kept);
    bar.SetMenu({first});
    {
        QMainWindow gone;
        parents->PushParent(&gone);
        bar.Update();
        EXPECT_EQ(Titles(gone.menuBar()), (QStringList {"First"}));
    }
    EXPECT_EQ(bar.GetMenuBar(), nullptr);
    // The destroyed top hides the one below it until it is removed.
    bar.Update();
    EXPECT_TRUE(kept.menuBar()->actions().isEmpty());
    parents->RemoveParent(nullptr);
    bar.Update();
    EXPECT_EQ(Titles(kept.menuBar()), (QStringList {"First"}));
    EXPECT_THROW(MainMenuBar(nullptr, parents), std::logic_error);
    EXPECT_THROW(MainMenuBar(customization, nullptr), std::logic_error);
}

TEST_F(UtilUITest, TheTrayIconKeepsItsMenuWithoutATray)
{
    ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "the offscreen platform has no tray";
    CaptureTrayIcon icon(customization);
    EXPECT_FALSE(icon.IsEnabled());

    icon.SetTrayMenu(first);
    icon.Enable(true);
    EXPECT_TRUE(icon.IsEnabled());
    EXPECT_EQ(icon.GetTrayMenu(), first);
    EXPECT_EQ(icon.contextMenu(), first);
    EXPECT_FALSE(icon.isVisible());

    // Switched off it offers no menu but keeps it for later.
    icon.Enable(false);
    EXPECT_EQ(icon.contextMenu(), nullptr);
    EXPECT_EQ(icon.GetTrayMenu(), first);
    icon.Enable(true);
    EXPECT_EQ(icon.contextMenu(), first);

    icon.ResetTrayMenu();
    EXPECT_EQ(icon.GetTrayMenu(), nullptr);
    EXPECT_EQ(icon.contextMenu(), nullptr);

    // A menu destroyed while installed is simply gone.
    QMenu* shortLived = new QMenu;
    icon.SetTrayMenu(shortLived);
    delete shortLived;
    EXPECT_EQ(icon.GetTrayMenu(), nullptr);
    icon.Enable(true);
}

TEST_F(UtilUITest, TheDockHolderKeepsMenuAndState)
{
    CaptureDockMenu dock;
    EXPECT_EQ(dock.GetDockMenu(), nullptr);
    dock.SetDockMenu(first);
    dock.Enable(false);
    EXPECT_EQ(dock.GetDockMenu(), first);
    EXPECT_FALSE(dock.IsEnabled());
    dock.ResetDockMenu();
    EXPECT_EQ(dock.GetDockMenu(), nullptr);
    dock.SetDockMenu(second);
    delete second;
    second = nullptr;
    EXPECT_EQ(dock.GetDockMenu(), nullptr);
}

TEST_F(UtilUITest, TheStickHelperGoesWithEitherWindow)
{
    struct Case
    {
        const char* name;
        bool destroyFirst;
    };
    for (const Case& row : {Case {"first destroyed", true}, Case {"second destroyed", false}}) {
        SCOPED_TRACE(row.name);
        auto* a = new QWidget;
        auto* b = new QWidget;
        QPointer<WindowStickHelper> helper(new WindowStickHelper(a, b));
        delete (row.destroyFirst ? a : b);
        EXPECT_TRUE(helper.isNull());
        // The survivor lives on without the helper.
        QWidget* survivor = row.destroyFirst ? b : a;
        survivor->move(10, 10);
        delete survivor;
    }
}

TEST_F(UtilUITest, AHiddenWindowFollowsTheMovesOfItsVisiblePartner)
{
    QWidget shown;
    QWidget waiting;
    shown.setGeometry(100, 100, 200, 100);
    waiting.setGeometry(300, 150, 200, 100);
    new WindowStickHelper(&shown, &waiting);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    // Mapping may shift a window by its frame; what counts is the distance moved afterwards.
    QTest::qWait(50);
    const QPoint shownStart = shown.pos();
    const QPoint waitingStart = waiting.pos();

    const QPoint step(40, -20);
    shown.move(shownStart + step);
    EXPECT_EQ(Settled([&] { return shown.pos(); }, shownStart + step), shownStart + step);
    EXPECT_EQ(Settled([&] { return waiting.pos(); }, waitingStart + step), waitingStart + step);

    // Moving the hidden one, or a visible one beside a visible partner, drags nothing.
    waiting.move(0, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.pos(), shownStart + step);
    waiting.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&waiting));
    QTest::qWait(50);
    const QPoint waitingShown = waiting.pos();
    shown.move(shownStart + step + step);
    EXPECT_EQ(Settled([&] { return shown.pos(); }, shownStart + step + step), shownStart + step + step);
    QCoreApplication::processEvents();
    EXPECT_EQ(waiting.pos(), waitingShown);
}

TEST_F(UtilUITest, ShowRaisedAndHideChangeVisibility)
{
    QWidget window;
    Vorlix::TW::UI::Util::ShowRaisedWindow(&window);
    EXPECT_TRUE(window.isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Vorlix::TW::UI::Util::HideWindow(&window);
    EXPECT_FALSE(window.isVisible());

    window.showMinimized();
    Vorlix::TW::UI::Util::ShowRaisedWindow(&window);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    Vorlix::TW::UI::Util::ShowRaisedWindow(nullptr);
    Vorlix::TW::UI::Util::HideWindow(nullptr);
}

} // namespace
