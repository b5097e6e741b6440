#include "CapturingStateFixture.h"
#include "ServiceKit.h"

#include <Module/Capturing/Factory.h>
#include <Module/Capturing/State/Capturing.h>

#include <Capture/ProjectManager.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <libTWApp/StatisticsManager.h>

#include <chrono>

namespace {

// The state as the module gets it: from the real factory, over the kit's services and the real UI controller.
// The engine is the fake, so that nothing depends on the machine's screen and sound.
class CapturingStateKit : public ::testing::Test
{
protected:
    CapturingStateKit()
    {
        kit.engine = engine;
        factory = kit.MakeFactory();
        controller = std::make_unique<CapturingUi::Controller>(factory, kit.statistics);
        state = factory->CreateCapturing(controller.get());
        state->SetHandler(&handler);
    }
    ~CapturingStateKit() override
    {
        state.reset();
        controller.reset();
        factory.reset();
    }

    bool Record()
    {
        Capturing::Preset preset(
            "Capture-kit", [] { return std::string("kit"); }, nullptr);
        preset.SetArea({Capturing::Preset::Area::UseRect, QRect(100, 50, 640, 360)});
        return state->ActivatePreset(preset);
    }

    CapturingTest::ServiceKit kit;
    std::shared_ptr<FakeEngine> engine = std::make_shared<FakeEngine>();
    std::shared_ptr<Capturing::Factory> factory;
    std::unique_ptr<CapturingUi::Controller> controller;
    std::unique_ptr<Capturing::Capturing> state;
    FakeHandler handler;
    AlertResponder boxes;
};

TEST_F(CapturingStateKit, CountdownThenTheEngineOnItsClockThenBackToTheConfiguringPanel)
{
    kit.uiSettings->SetShowCountdownWindow(true);
    kit.uiSettings->SetCountdownDuration(std::chrono::seconds(1));
    QElapsedTimer sinceCountdown;
    QObject::connect(controller->GetCountdownWindow(), &CapturingUi::CountdownWindow::Timeout,
        controller->GetCountdownWindow(), [&] { sinceCountdown.start(); });

    ASSERT_TRUE(Record());
    EXPECT_TRUE(boxes.Records().empty());
    EXPECT_FALSE(kit.hotkeys->AreHotkeysEnabled());
    EXPECT_EQ(kit.power->disabled, 1);

    KW_TRY_VERIFY(sinceCountdown.isValid());
    EXPECT_TRUE(controller->GetVideoRecordPanel()->isVisible());
    EXPECT_FALSE(controller->GetVideoPanel()->isVisible());

    KW_TRY_VERIFY(engine->capturing);
    EXPECT_GE(sinceCountdown.elapsed(), 300);
    // The factory's tray follows the menus: off from the engine's start to the controls' return.
    EXPECT_FALSE(kit.tray->IsEnabled());
    KW_TRY_VERIFY(kit.hotkeys->AreHotkeysEnabled());
    EXPECT_GE(sinceCountdown.elapsed(), 1300);
    EXPECT_TRUE(kit.tray->IsEnabled());

    state->StopCapture();
    state->StopCapture();
    EXPECT_EQ(Count(engine->calls, "StopCapture"), 1);
    ASSERT_NE(handler.handedOver, nullptr);
    EXPECT_EQ(handler.handedOver, kit.projects->GetCurrentProject());
    EXPECT_EQ(kit.power->enabled, 1);
    KW_TRY_VERIFY(controller->GetVideoPanel()->isVisible());
    EXPECT_FALSE(controller->GetVideoRecordPanel()->isVisible());
}

} // namespace
