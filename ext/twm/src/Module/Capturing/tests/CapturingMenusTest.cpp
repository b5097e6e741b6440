#include "FakeLookAndFeel.h"

#include <Module/Capturing/UI/Menu/CaptureModuleActions.h>
#include <Module/Capturing/UI/Menu/VideoPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoPanelTrayMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelDockMenu.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelMenuBar.h>
#include <Module/Capturing/UI/Menu/VideoRecordPanelTrayMenu.h>

#include <UI/ActionsController/ActionsController.h>
#include <UI/Menu/CommonActions.h>

#include <libApplication/CustomizationManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libTWUserSettings/ProductSettings.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <memory>

namespace CapturingUi = Vorlix::TW::Module::Capturing::UI;
namespace CommonAction = Vorlix::TW::UI::Action;
using Vorlix::TW::UI::ActionsController::ActionsController;

using CapturingTest::FakeLookAndFeel;

namespace {

// Marks every text of the given context, as a loaded translation would change it.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        if (QByteArray(context) == "CapturingModuleMenu" || QByteArray(context) == "ConfiguringMenu"
            || QByteArray(context) == "CapturingMenu")
            return QStringLiteral("T:") + QString::fromUtf8(source);
        return {};
    }
    bool isEmpty() const override { return false; }
};

// Action ids, submenus as "menu:<title>", separators as "-".
QStringList Entries(const QMenu* menu)
{
    QStringList entries;
    for (QAction* action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-")
                : action->menu()          ? QStringLiteral("menu:") + action->menu()->title()
                                          : action->objectName());
    return entries;
}

class CapturingMenus : public ::testing::Test
{
protected:
    CapturingMenus()
    {
        auto contexts = CommonAction::GetCommonActionParameters();
        contexts += CommonAction::GetCaptureCommonParameters();
        contexts += CapturingUi::Action::GetCaptureModuleActionParameters();
        controller->CreateActions(contexts);
    }
    ~CapturingMenus() override
    {
        // Tray menus hand their menu to the event loop for deletion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QAction* action(const char* id) const { return controller->GetActionById(id); }

    std::shared_ptr<Vorlix::App::CustomizationManager> customization
        = std::make_shared<Vorlix::App::CustomizationManager>(std::map<std::string, std::string> {});
    std::shared_ptr<ActionsController> controller = std::make_shared<ActionsController>(customization);
    std::shared_ptr<Vorlix::Tarnwell::ProductSettings> settings = std::make_shared<Vorlix::Tarnwell::ProductSettings>();
    std::shared_ptr<FakeLookAndFeel> lookAndFeel = std::make_shared<FakeLookAndFeel>();
};

} // namespace

TEST(CapturingModuleActions, FifteenInOrderWithOnlyOpenCapturedFileBound)
{
    const std::vector<std::pair<QString, QString>> expected {
        {"ActionStopRecord", "Stop Recording"},
        {"ActionPauseRecord", "Pause"},
        {"ActionResumeRecord", "Resume"},
        {"ActionOpenCapturedFile", "Open Captured File..."},
        {"ActionOpenLibraryFiles", "Open Library Files"},
        {"ActionSelectCaptureArea", "Select Capture Area"},
        {"ActionSaveScreenshot", "Save a Screenshot..."},
        {"ActionSchedulerPreferences", "Scheduler Preferences..."},
        {"ActionRekordHotkeys", "Hotkeys only"},
        {"ActionRekordKeystrokes", "All keystrokes"},
        {"ActionShowCursor", "Show Cursor"},
        {"ActionHighlightClicks", "Highlight Clicks"},
        {"ActionUseMouseClickSound", "Use Mouse Click Sound"},
        {"ActionEffectsPreferences", "Effects Preferences..."},
        {"ActionHighlightCursor", "Highlight Cursor"},
    };
    const auto contexts = CapturingUi::Action::GetCaptureModuleActionParameters();
    ASSERT_EQ(contexts.size(), int(expected.size()));
    for (int i = 0; i < contexts.size(); ++i) {
        SCOPED_TRACE(contexts[i].id.toStdString());
        EXPECT_EQ(contexts[i].id, expected[size_t(i)].first);
        ASSERT_TRUE(contexts[i].text);
        EXPECT_EQ(contexts[i].text(), expected[size_t(i)].second);
        const bool bound = contexts[i].id == QLatin1String("ActionOpenCapturedFile");
        EXPECT_EQ(contexts[i].shortcut, bound ? QKeySequence(Qt::CTRL + Qt::Key_O) : QKeySequence());
    }
}

TEST_F(CapturingMenus, ALanguageChangeYieldsTheNewTexts)
{
    const auto contexts = CapturingUi::Action::GetCaptureModuleActionParameters();
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(controller.get(), &change);

    EXPECT_EQ(contexts[0].text(), QStringLiteral("T:Stop Recording"));
    EXPECT_EQ(action("ActionRekordHotkeys")->text(), QStringLiteral("T:Hotkeys only"));
    CapturingUi::VideoPanelMenuBar bar(controller, settings, lookAndFeel);
    EXPECT_EQ(bar.GetMenuData()[1]->title(), QStringLiteral("T:Capture"));
    QCoreApplication::removeTranslator(&translator);
}

TEST_F(CapturingMenus, CaptureMenusComeSecondWithTheirEntriesInOrder)
{
    CapturingUi::VideoPanelMenuBar configuring(controller, settings, lookAndFeel);
    CapturingUi::VideoRecordPanelMenuBar recording(controller, settings, lookAndFeel);

    const QVector<QMenu*> configuringMenus = configuring.GetMenuData();
    ASSERT_EQ(configuringMenus.size(), 2);
    EXPECT_EQ(configuringMenus[1]->title(), QStringLiteral("Capture"));
    EXPECT_EQ(Entries(configuringMenus[1]),
        (QStringList {"ActionSelectCaptureArea", "-", "menu:Record Keystrokes", "menu:Record Cursor", "-",
            "ActionStartRecord", "ActionSaveScreenshot", "-", "ActionSchedulerPreferences", "-",
            "ActionOpenCapturedFile", "ActionOpenLibraryFiles"}));
    const QList<QAction*> entries = configuringMenus[1]->actions();
    EXPECT_EQ(Entries(entries[2]->menu()), (QStringList {"ActionRekordHotkeys", "ActionRekordKeystrokes"}));
    EXPECT_EQ(Entries(entries[3]->menu()),
        (QStringList {"ActionShowCursor", "ActionHighlightCursor", "ActionHighlightClicks", "ActionUseMouseClickSound",
            "-", "ActionEffectsPreferences"}));

    const QVector<QMenu*> recordingMenus = recording.GetMenuData();
    ASSERT_EQ(recordingMenus.size(), 2);
    EXPECT_EQ(recordingMenus[1]->title(), QStringLiteral("Capture"));
    EXPECT_EQ(Entries(recordingMenus[1]),
        (QStringList {"ActionSelectCaptureArea", "-", "ActionStopRecord", "ActionSaveScreenshot", "-",
            "ActionSchedulerPreferences", "-", "ActionOpenCapturedFile", "ActionOpenLibraryFiles"}));
}

TEST_F(CapturingMenus, TheConfiguringMenuMakesExactlySixActionsCheckable)
{
    for (const auto& context : CapturingUi::Action::GetCaptureModuleActionParameters())
        ASSERT_FALSE(action(context.id.toUtf8().constData())->isCheckable()) << context.id.toStdString();
    CapturingUi::VideoPanelMenuBar bar(controller, settings, lookAndFeel);

    QStringList checkable;
    for (const auto& context : CapturingUi::Action::GetCaptureModuleActionParameters()) {
        if (action(context.id.toUtf8().constData())->isCheckable())
            checkable << context.id;
    }
    EXPECT_EQ(checkable,
        (QStringList {"ActionRekordHotkeys", "ActionRekordKeystrokes", "ActionShowCursor", "ActionHighlightClicks",
            "ActionUseMouseClickSound", "ActionHighlightCursor"}));
}

TEST_F(CapturingMenus, TrayMenusDifferInLibraryFilesAndStartOrStop)
{
    QPointer<QMenu> configuringMenu;
    {
        CapturingUi::VideoPanelTrayMenu configuring(controller);
        CapturingUi::VideoRecordPanelTrayMenu recording(controller);
        configuringMenu = configuring.GetMenuData();
        ASSERT_NE(configuringMenu, nullptr);
        EXPECT_EQ(configuringMenu->parent(), nullptr);
        EXPECT_EQ(Entries(configuring.GetMenuData()),
            (QStringList {"ActionShowActiveWindow", "-", "ActionStartRecord", "ActionPauseRecord", "ActionResumeRecord",
                "ActionSaveScreenshot", "-", "ActionOpenLibraryFiles", "-", "ActionQuit"}));
        EXPECT_EQ(Entries(recording.GetMenuData()),
            (QStringList {"ActionShowActiveWindow", "-", "ActionStopRecord", "ActionPauseRecord", "ActionResumeRecord",
                "ActionSaveScreenshot", "-", "ActionQuit"}));
    }
    // The menu outlives its owner until the event loop runs, and the actions stay with the controller.
    ASSERT_NE(configuringMenu, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(configuringMenu, nullptr);
    EXPECT_NE(action("ActionStartRecord"), nullptr);
}

TEST_F(CapturingMenus, TheRecordingDockMenuFollowsPauseAndResume)
{
    CapturingUi::VideoPanelDockMenu configuring(controller);
    EXPECT_EQ(Entries(configuring.GetMenuData()), (QStringList {"ActionStartRecord"}));

    CapturingUi::VideoRecordPanelDockMenu recording(controller);
    QMenu* menu = recording.GetMenuData();
    EXPECT_EQ(Entries(menu), (QStringList {"ActionStopRecord", "ActionPauseRecord", "ActionResumeRecord"}));

    struct Step
    {
        const char* hide;
        const char* show;
        QStringList expected;
    };
    const std::vector<Step> steps {
        {"ActionPauseRecord", "ActionResumeRecord", {"ActionStopRecord", "ActionResumeRecord"}},
        {"ActionResumeRecord", "ActionPauseRecord", {"ActionStopRecord", "ActionPauseRecord"}},
        {"ActionPauseRecord", "ActionResumeRecord", {"ActionStopRecord", "ActionResumeRecord"}},
    };
    for (const Step& step : steps) {
        action(step.hide)->setVisible(false);
        action(step.show)->setVisible(true);
        EXPECT_EQ(Entries(menu), step.expected) << "after showing " << step.show;
    }
    // Other changes of a shown action do not duplicate it.
    action("ActionResumeRecord")->setEnabled(false);
    EXPECT_EQ(Entries(menu), (QStringList {"ActionStopRecord", "ActionResumeRecord"}));
}
