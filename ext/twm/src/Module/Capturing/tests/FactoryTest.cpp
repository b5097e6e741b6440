#include "ServiceKit.h"

#include "Module/Capturing/Executer/Checker/IChecker.h"
#include "Module/Capturing/Executer/Checker/IPreparer.h"
#include "Module/Capturing/Factory.h"
#include "Module/Capturing/UI/CaptureControlPanel/CaptureControlPanel.h"
#include "Module/Capturing/UI/VideoPanel/VideoPanel.h"
#include "Service/AreaSelector/Selector.h"
#include "Service/AreaSelector/UI/InfoLabel.h"

#include <CaptureSettingsController/CaptureSettingsController.h>
#include <UI/ActionsController/ActionsController.h>
#include <libTWCaptureSettings/CaptureVideoSettings.h>

#include <QAction>
#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Vorlix;
using namespace Vorlix::TW::Module::Capturing;
using Vorlix::TW::Service::AreaSelector::IPickingStrategy;

namespace {

// The real selector, with the strategy it was last given in view.
class WatchedSelector : public TW::Service::AreaSelector::Selector
{
public:
    using Selector::Selector;
    void SetPickingStrategy(IPickingStrategy* strategy) override
    {
        picking = strategy;
        ++pickingCalls;
        Selector::SetPickingStrategy(strategy);
    }
    IPickingStrategy* picking = nullptr;
    int pickingCalls = 0;
};

class Factory_ : public ::testing::Test
{
protected:
    Factory_()
    {
        selector = std::make_shared<WatchedSelector>(kit.canvas);
        kit.selector = selector;
    }

    QString PanelAreaText(UI::VideoPanel& panel) const
    {
        return panel.findChild<QComboBox*>(QStringLiteral("presetList"))->currentText();
    }

    CapturingTest::ServiceKit kit;
    std::shared_ptr<WatchedSelector> selector;
};

} // namespace

TEST_F(Factory_, SharesWhatLivesWithTheModuleAndMakesTheRestAnew)
{
    auto factory = kit.MakeFactory();
    EXPECT_NE(factory->CreateVideoPanelTrayMenu(), factory->CreateVideoPanelTrayMenu());
    EXPECT_NE(factory->CreateVideoRecordPanelTrayMenu(), factory->CreateVideoRecordPanelTrayMenu());
    EXPECT_NE(factory->CreateVideoPanelDockMenu(), factory->CreateVideoPanelDockMenu());
    EXPECT_NE(factory->CreateVideoRecordPanelDockMenu(), factory->CreateVideoRecordPanelDockMenu());
    EXPECT_EQ(factory->GetVideoPanelMenuBar(), factory->GetVideoPanelMenuBar());
    EXPECT_NE(factory->GetVideoPanelMenuBar(), factory->GetVideoRecordPanelMenuBar());
    EXPECT_EQ(factory->GetActionsController(), factory->GetActionsController());
    EXPECT_EQ(factory->GetGlobalHotkeyManager(), kit.hotkeys);
    EXPECT_EQ(factory->GetAreaSelector(), kit.selector);
    EXPECT_EQ(factory->GetCaptureTrayIcon(), kit.tray);

    auto checker = factory->CreatePrepareCaptureChecker();
    auto preparer = factory->CreateCapturePreparer();
    EXPECT_TRUE(checker && preparer);
    EXPECT_NE(factory->CreateCapturePreparer(), preparer);
}

TEST_F(Factory_, HidesTheSchedulerPreferencesAndLendsTheStrategiesForItsLife)
{
    auto factory = kit.MakeFactory();
    QAction* scheduler = factory->GetActionsController()->GetActionById(QStringLiteral("ActionSchedulerPreferences"));
    ASSERT_NE(scheduler, nullptr);
    EXPECT_FALSE(scheduler->isVisible());
    EXPECT_NE(selector->picking, nullptr);

    factory.reset();
    EXPECT_EQ(selector->picking, nullptr) << "the selector must not keep the factory's picking strategy";
}

TEST_F(Factory_, OnlyTheNewestPanelFollowsTheAreaAndNeverEchoesIt)
{
    auto factory = kit.MakeFactory();
    std::unique_ptr<UI::VideoPanel> first(factory->CreateVideoPanel());
    std::unique_ptr<UI::VideoPanel> second(factory->CreateVideoPanel());
    QSignalSpy firstEcho(first.get(), &UI::VideoPanel::RequestAreaChange);
    QSignalSpy secondEcho(second.get(), &UI::VideoPanel::RequestAreaChange);
    const QString firstBefore = PanelAreaText(*first);
    const QString secondBefore = PanelAreaText(*second);

    kit.selector->RequestArea(QRect(100, 50, 640, 360));
    EXPECT_EQ(PanelAreaText(*first), firstBefore);
    EXPECT_NE(PanelAreaText(*second), secondBefore);
    EXPECT_TRUE(firstEcho.isEmpty());
    EXPECT_TRUE(secondEcho.isEmpty()) << "the panel reported the selector's own change back";
    EXPECT_EQ(kit.captureSettings->GetVideoSettings()->GetUserCaptureSelectedArea(), QRect(100, 50, 640, 360));

    second.reset();
    kit.selector->RequestArea(QRect(10, 20, 320, 240));
    EXPECT_EQ(PanelAreaText(*first), firstBefore);
    EXPECT_EQ(kit.captureSettings->GetVideoSettings()->GetUserCaptureSelectedArea(), QRect(10, 20, 320, 240));
}

TEST_F(Factory_, PanelsOnTheCanvasStartHiddenOrAsMade)
{
    auto factory = kit.MakeFactory();
    std::unique_ptr<UI::CaptureControlPanel> control(factory->CreateCaptureControlPanel());
    std::unique_ptr<TW::Service::AreaSelector::InfoLabel> info(factory->CreateAreaInfoPanel());
    ASSERT_TRUE(control && info);
    EXPECT_FALSE(control->isVisible());
    EXPECT_FALSE(info->isVisible());
}

TEST_F(Factory_, AMissingServiceBuildsNothing)
{
    kit.scheduler.reset();
    try {
        kit.MakeFactory();
        ADD_FAILURE() << "built without a scheduler";
    } catch (std::logic_error const& error) {
        EXPECT_EQ(std::string(error.what()).rfind("NotNull can not initialized by null", 0), 0u) << error.what();
    }
    EXPECT_EQ(selector->pickingCalls, 0) << "the selector was touched before every service was there";
}
