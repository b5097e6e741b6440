#include "CommonHost.h"

#include "Module/Common/Factory.h"

#include <CaptureSettingsController/CaptureSettingsController.h>
#include <Hypodermic/Hypodermic.h>
#include <SettingsController/SettingsController.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libTWApp/ExternalStimulusHandler.h>
#include <libTWUserSettings/IUiSettings.h>
#include <libTWUserSettings/SocialSettings.h>
#include <libTWUserSettings/UserSettingsController.h>

namespace CommonTest {

using namespace Vorlix;

CommonHost::CommonHost()
{
    userSettings = std::make_shared<Tarnwell::UserSettingsController>(
        kit.convertationSettings, kit.hotkeySettings, kit.paths, kit.productSettings, kit.uiSettings);
    social = std::make_shared<Tarnwell::SocialSettings>(kit.settings);
    auto const& capture = kit.captureSettings;
    settingsController = std::make_shared<Tarnwell::SettingsController>(kit.productSettings, kit.uiSettings,
        capture->GetGeneralSettings(), kit.paths, kit.convertationSettings, kit.hotkeySettings,
        capture->GetVideoSettings(), capture->GetAudioSettings(), kit.settings, capture->GetWebCameraSettings(),
        capture->GetCursorSettings(), capture->GetKeyboardSettings(), kit.lookAndFeel, kit.schedulerSettings);
    opener = std::make_shared<RecordingLinksOpener>();

    Hypodermic::ContainerBuilder builder;
    Register(builder);
    TW::Module::Common::RegisterModuleIoC(builder);
    module = builder.build()->resolve<TW::Module::IModule>();
}

void CommonHost::Register(Hypodermic::ContainerBuilder& builder) const
{
    kit.Register(builder);
    builder.registerInstance(std::static_pointer_cast<App::ILinksGenerator>(kit.links)).as<App::ILinksGenerator>();
    builder.registerInstance(std::static_pointer_cast<App::ILinksOpener>(opener)).as<App::ILinksOpener>();
    builder.registerInstance(kit.schedulerSettings).as<Tarnwell::SchedulerSettings>();
    builder.registerInstance(kit.stimuli).as<ExternalStimulus::IGateway>();
    builder.registerInstance(settingsController).as<Tarnwell::SettingsController>().as<Tarnwell::ISettingsWatcher>();
    builder.registerInstance(userSettings).as<Tarnwell::IUserSettingsController>();
    builder.registerInstance(social).as<Tarnwell::SocialSettings>();
}

CommonHost::~CommonHost() = default;

std::shared_ptr<TW::Module::Common::IModule> CommonHost::common() const
{
    return std::dynamic_pointer_cast<TW::Module::Common::IModule>(module);
}

} // namespace CommonTest
