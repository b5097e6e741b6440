#include <gtest/gtest.h>

#include <playertest/FakeRenderers.h>
#include <playertest/SyntheticStreams.h>
#include <rtengine/PlayerCoreImpl.h>
#include <rtengine/PlayerSystem.h>

using namespace Vorlix;
using namespace Vorlix::Player;
using namespace Klipwerk::Test;

namespace {

TEST(PlayerSystemTest, CoreAndControlAreOneObject)
{
    StatusRecorder recorder; // outlives the system, whose threads call it
    RefPtr<IPlayerSystem> system = CreateRTPlayerSystem();
    ASSERT_EQ(system->GetRefCount(), 1);
    RefPtr<IPlayerCore> core = system->GetCore();
    RefPtr<IPlayerControl> control = system->GetControl();
    EXPECT_EQ(dynamic_cast<PlayerCoreImpl*>(core.get()), dynamic_cast<PlayerCoreImpl*>(control.get()));

    system->GetEventSender()->RegisterEventHandler(&recorder);
    core->SetStream(RefPtr<Proc::IStreamVideo>(new SyntheticVideoStream(VideoSpec {})));
    control->Start();
    EXPECT_TRUE(recorder.waitForStatus(IPlayerControl::StatusPlaying));
    control->Stop();
    EXPECT_TRUE(recorder.waitForStatus(IPlayerControl::StatusStopped));
    system.reset();
    core.reset();
    control.reset();
}

TEST(PlayerSystemTest, ReleasingTheSystemTearsTheCoreDownButKeepsItValid)
{
    RefPtr<IPlayerControl> control;
    {
        RefPtr<IPlayerSystem> system = PlayerSystem::CreateRT();
        system->GetCore()->SetStream(RefPtr<Proc::IStreamVideo>(new SyntheticVideoStream(VideoSpec {})));
        control = system->GetControl();
    }
    auto* core = dynamic_cast<PlayerCoreImpl*>(control.get());
    ASSERT_NE(core, nullptr);
    control->Start();
    EXPECT_NE(core->GetStatus(), IPlayerControl::StatusStarting);
    EXPECT_NE(core->GetStatus(), IPlayerControl::StatusPlaying);
    EXPECT_FALSE(core->GetVideoStream()) << "teardown released the streams";
}

} // namespace
