#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/AbstractDockMenu.h>
#include <UI/Menu/AbstractTrayMenu.h>
#include <UI/Menu/CommonActions.h>
#include <UI/Menu/CommonMenuBar.h>

#include <libApplication/CustomizationManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace Action = Vorlix::TW::UI::Action;
using Vorlix::TW::UI::AbstractDockMenu;
using Vorlix::TW::UI::AbstractTrayMenu;
using Vorlix::TW::UI::CommonMenuBar;
using Vorlix::TW::UI::ActionsController::ActionsController;

namespace {

class FakeLookAndFeel : public Vorlix::App::ILookAndFeelManager
{
public:
    std::string GetLocale() const override { return locale; }
    void SetLocale(const std::string& value) override
    {
        locale = value;
        ++localeChanges;
    }
    std::string GetTheme() const override { return "Default"; }
    void SetTheme(const std::string&) override { }
    std::vector<std::string> GetAvailableLocales() const override { return {"en", "de"}; }

    std::string locale = "en";
    int localeChanges = 0;
};

// Prefixes every text of the program-wide actions and menus, as a loaded translation would change them.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray name(context);
        if (name == "CommonActions" || name == "CommonMenuBar" || name == "TestMenus")
            return QStringLiteral("T:") + QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }
};

QString Tr(const char* source)
{
    return QCoreApplication::translate("TestMenus", source);
}

// Mirrors how the panels extend the bar: a menu of their own appended, then one inserted second.
class PanelMenuBar : public CommonMenuBar
{
public:
    using CommonMenuBar::CommonMenuBar;
    PanelMenuBar(const std::shared_ptr<ActionsController>& controller,
        const std::shared_ptr<Vorlix::Tarnwell::ProductSettings>& settings,
        const std::shared_ptr<Vorlix::App::ILookAndFeelManager>& lookAndFeel, bool extend)
        : CommonMenuBar(controller, settings, lookAndFeel)
    {
        menusAtStart = GetMenuData();
        if (!extend)
            return;
        AppendMenu(CreateMenu([] { return Tr("Help"); }));
        QMenu* capture = CreateMenu([] { return Tr("Capture"); });
        QMenu* cursor = CreateSubMenu([] { return Tr("Cursor"); });
        capture->addAction(GetActionById(Action::ACTION_START_RECORD));
        capture->addMenu(cursor);
        InsertMenu(1, capture);
    }
    QVector<QMenu*> menusAtStart;
};

QStringList Titles(const QVector<QMenu*>& menus)
{
    QStringList titles;
    for (QMenu* menu : menus)
        titles << menu->title();
    return titles;
}

// The entries of a menu: action ids, submenus by their object name, separators as "-".
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                : action->menu()          ? QStringLiteral("menu:") + action->menu()->objectName()
                                          : action->objectName());
    return entries;
}

class MenuTest : public ::testing::Test
{
protected:
    MenuTest()
    {
        auto contexts = Action::GetCommonActionParameters();
        contexts += Action::GetCaptureCommonParameters();
        controller->CreateActions(contexts);
    }

    std::shared_ptr<Vorlix::App::CustomizationManager> customization
        = std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    std::shared_ptr<ActionsController> controller = std::make_shared<ActionsController>(customization);
    std::shared_ptr<Vorlix::Tarnwell::ProductSettings> settings = std::make_shared<Vorlix::Tarnwell::ProductSettings>();
    std::shared_ptr<FakeLookAndFeel> lookAndFeel = std::make_shared<FakeLookAndFeel>();
};

TEST_F(MenuTest, ProgramWideActionsHaveDistinctIdsAndTexts)
{
    const QStringList expected {"ActionAbout", "ActionCheckForUpdates", "ActionPreferences", "MenuLanguage",
        "ActionHideItself", "ActionShowActiveWindow", "ActionQuit", "ActionStartRecord", "ActionTakeScreenShot"};
    auto contexts = Action::GetCommonActionParameters();
    contexts += Action::GetCaptureCommonParameters();
    QStringList ids;
    for (const auto& context : contexts) {
        ids << context.id;
        ASSERT_TRUE(context.text) << context.id.toStdString();
        EXPECT_FALSE(context.text().isEmpty()) << context.id.toStdString();
    }
    EXPECT_EQ(QSet<QString>(ids.begin(), ids.end()).size(), ids.size()) << ids.join(',').toStdString();
    for (const QString& id : expected)
        EXPECT_TRUE(ids.contains(id)) << id.toStdString();
    EXPECT_EQ(controller->GetActionById(Action::ACTION_QUIT)->shortcut(), QKeySequence(QKeySequence::Quit));
}

TEST_F(MenuTest, TheProgramMenuComesFirstAndASubclassInsertsSecond)
{
    PanelMenuBar bar(controller, settings, lookAndFeel, true);

    ASSERT_EQ(bar.menusAtStart.size(), 1);
    const QVector<QMenu*> menus = bar.GetMenuData();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0], bar.menusAtStart[0]);
    EXPECT_EQ(Titles(menus.mid(1)), (QStringList {"Capture", "Help"}));
    EXPECT_EQ(Entries(menus[0]),
        (QStringList {"ActionAbout", "ActionCheckForUpdates", "-", "ActionPreferences", "menu:MenuLanguage", "-",
            "ActionHideItself", "-", "ActionQuit"}));
    EXPECT_EQ(Entries(menus[1]), (QStringList {"ActionStartRecord", "menu:"}));
    // The entries are the controller's own actions, so triggering one reports its id.
    QSignalSpy triggered(controller.get(), &ActionsController::ActionTriggered);
    menus[0]->actions().last()->trigger();
    ASSERT_EQ(triggered.size(), 1);
    EXPECT_EQ(triggered[0][0].toString(), QStringLiteral("ActionQuit"));

    // A menu destroyed elsewhere drops out of the list.
    delete menus[2];
    EXPECT_EQ(bar.GetMenuData().size(), 2);
}

TEST_F(MenuTest, ActionsAreFoundByIdAndMissingOnesLeaveNoGap)
{
    PanelMenuBar bar(controller, settings, lookAndFeel, false);
    EXPECT_EQ(bar.GetActionById("ActionAbout"), controller->GetActionById("ActionAbout"));
    EXPECT_NE(bar.GetActionById("ActionTakeScreenShot"), nullptr);
    EXPECT_EQ(bar.GetActionById("ActionMissing"), nullptr);

    // A controller that knows only some ids gives a program menu with only those.
    auto sparse = std::make_shared<ActionsController>(customization);
    sparse->CreateAction({"ActionQuit", [] { return QStringLiteral("Quit"); }});
    PanelMenuBar small(sparse, settings, lookAndFeel, false);
    EXPECT_EQ(Entries(small.GetMenuData()[0]), (QStringList {"-", "menu:MenuLanguage", "-", "-", "ActionQuit"}));
}

TEST_F(MenuTest, ALanguageChangeRetitlesMenusAndRetextsActions)
{
    PanelMenuBar bar(controller, settings, lookAndFeel, true);
    QMenu* language = bar.findChild<QMenu*>("MenuLanguage");
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->title(), QStringLiteral("Language"));

    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&bar, &change);
    QApplication::sendEvent(controller.get(), &change);

    EXPECT_EQ(Titles(bar.GetMenuData().mid(1)), (QStringList {"T:Capture", "T:Help"}));
    EXPECT_EQ(language->title(), QStringLiteral("T:Language"));
    EXPECT_EQ(bar.GetMenuData()[1]->actions()[1]->menu()->title(), QStringLiteral("T:Cursor"));
    EXPECT_EQ(controller->GetActionById("ActionQuit")->text(), QStringLiteral("T:Quit"));
    EXPECT_EQ(controller->GetActionById("ActionStartRecord")->text(), QStringLiteral("T:Start Recording"));

    QCoreApplication::removeTranslator(&translator);
    QCoreApplication::processEvents();
    EXPECT_EQ(Titles(bar.GetMenuData().mid(1)), (QStringList {"Capture", "Help"}));
}

TEST_F(MenuTest, TheLanguageMenuChoosesTheLocaleAndFollowsTheController)
{
    PanelMenuBar bar(controller, settings, lookAndFeel, false);
    QMenu* language = bar.findChild<QMenu*>("MenuLanguage");
    ASSERT_NE(language, nullptr);
    const QList<QAction*> entries = language->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[0]->isChecked());
    EXPECT_FALSE(entries[1]->isChecked());

    // Choosing the current one changes nothing; another one is stored and applied.
    entries[0]->trigger();
    EXPECT_EQ(lookAndFeel->localeChanges, 0);
    entries[1]->trigger();
    EXPECT_EQ(lookAndFeel->locale, "de");
    EXPECT_EQ(settings->GetCurrentLocale(), "de");
    EXPECT_EQ(lookAndFeel->localeChanges, 1);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(&bar, &change);
    EXPECT_FALSE(entries[0]->isChecked());
    EXPECT_TRUE(entries[1]->isChecked());

    // The submenu answers to its id in the controller.
    controller->EnableActions({"MenuLanguage"}, false);
    EXPECT_FALSE(language->isEnabled());
    controller->EnableActions({"MenuLanguage"}, true);
    EXPECT_TRUE(language->isEnabled());
}

TEST_F(MenuTest, DisablingTheBarDisablesEveryTopLevelMenu)
{
    PanelMenuBar bar(controller, settings, lookAndFeel, true);
    const auto allEnabled = [&bar](bool expected) {
        for (QMenu* menu : bar.GetMenuData()) {
            if (menu->isEnabled() != expected || menu->menuAction()->isEnabled() != expected)
                return false;
        }
        return true;
    };
    EXPECT_TRUE(allEnabled(true));
    bar.setEnabled(false);
    EXPECT_TRUE(allEnabled(false));
    bar.setEnabled(true);
    EXPECT_TRUE(allEnabled(true));
    // The actions' own states stay with the controller.
    bar.setEnabled(false);
    EXPECT_TRUE(controller->GetActionById("ActionQuit")->isEnabled());
}

class TrayMenu : public AbstractTrayMenu
{
public:
    explicit TrayMenu(const std::shared_ptr<ActionsController>& controller)
        : AbstractTrayMenu(controller)
        , menu(new QMenu)
    {
        SetMenuData(menu);
        AddActionsShowApplication();
        menu->addSeparator();
        menu->addAction(GetActionById(Action::ACTION_QUIT));
    }
    ~TrayMenu() override { delete menu; }
    QMenu* menu;
};

class DockMenu : public AbstractDockMenu
{
public:
    explicit DockMenu(const std::shared_ptr<ActionsController>& controller)
        : AbstractDockMenu(controller)
    {
        GetMenuData()->addAction(GetActionById(Action::ACTION_START_RECORD));
    }
};

TEST_F(MenuTest, TrayAndDockMenusCarryTheControllersActions)
{
    QSignalSpy triggered(controller.get(), &ActionsController::ActionTriggered);
    QPointer<QMenu> trayMenu;
    {
        TrayMenu tray(controller);
        trayMenu = tray.GetMenuData();
        ASSERT_EQ(trayMenu.data(), tray.menu);
        EXPECT_EQ(trayMenu->parent(), nullptr);
        EXPECT_EQ(Entries(trayMenu), (QStringList {"ActionShowActiveWindow", "-", "ActionQuit"}));
        trayMenu->actions().first()->trigger();
        ASSERT_EQ(triggered.size(), 1);
        EXPECT_EQ(triggered[0][0].toString(), QStringLiteral("ActionShowActiveWindow"));
    }
    EXPECT_TRUE(trayMenu.isNull());

    QPointer<QMenu> dockMenu;
    {
        DockMenu dock(controller);
        dockMenu = dock.GetMenuData();
        ASSERT_FALSE(dockMenu.isNull());
        EXPECT_EQ(Entries(dockMenu), (QStringList {"ActionStartRecord"}));
    }
    // The dock menu goes with its owner; the actions stay with the controller.
    EXPECT_TRUE(dockMenu.isNull());
    EXPECT_NE(controller->GetActionById(Action::ACTION_START_RECORD), nullptr);
}

TEST_F(MenuTest, MissingServicesAreRefused)
{
    EXPECT_THROW(PanelMenuBar(nullptr, settings, lookAndFeel, false), std::logic_error);
    EXPECT_THROW(PanelMenuBar(controller, nullptr, lookAndFeel, false), std::logic_error);
    EXPECT_THROW(PanelMenuBar(controller, settings, nullptr, false), std::logic_error);
    EXPECT_THROW(TrayMenu(nullptr), std::logic_error);
    EXPECT_THROW(DockMenu(nullptr), std::logic_error);
}

} // namespace
