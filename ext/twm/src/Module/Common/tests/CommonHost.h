#pragma once

// The common module over the capturing module's real services, built through the container as the host builds it.

#include "Module/Common/Module.h"
#include "Module/Common/UI/Settings/SettingsDialog.h"

#include <ServiceKit.h>

#include <CaptureSettingsController/CaptureSettingsController.h>
#include <SettingsController/SettingsController.h>
#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/ILinksOpener.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/SettingsManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>
#include <libTWScheduler/SchedulerSettings.h>
#include <libTWUserSettings/SocialSettings.h>
#include <libTWUserSettings/UserSettingsController.h>
#include <libTWUtilCommon/DeviceMonitor.h>

#include <QApplication>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

namespace CommonTest {

// Link keys opened, in order; addresses are not opened.
class RecordingLinksOpener : public Vorlix::App::ILinksOpener
{
public:
    bool OpenLink(const std::string&) const override { return true; }
    bool OpenUrl(Vorlix::URLKeys key) const override
    {
        keys.push_back(key);
        return true;
    }
    using ILinksOpener::OpenUrl;
    mutable std::vector<Vorlix::URLKeys> keys;
};

struct CommonHost
{
    CommonHost();
    ~CommonHost();

    std::shared_ptr<Vorlix::TW::Module::Common::IModule> common() const;
    // Every service of the capture program's modules, the kit's and the common module's own.
    void Register(Hypodermic::ContainerBuilder& builder) const;

    CapturingTest::ServiceKit kit;
    std::shared_ptr<Vorlix::Tarnwell::UserSettingsController> userSettings;
    std::shared_ptr<Vorlix::Tarnwell::SocialSettings> social;
    std::shared_ptr<Vorlix::Tarnwell::SettingsController> settingsController;
    std::shared_ptr<RecordingLinksOpener> opener;
    std::shared_ptr<Vorlix::TW::Module::IModule> module;
};

// Runs act on the settings dialog once it shows modally; a dialog that never shows is reported by the caller.
inline void WhenSettingsDialogShows(std::function<void(Vorlix::Tarnwell::UI::SettingsDialog*)> act)
{
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        auto* dialog = qobject_cast<Vorlix::Tarnwell::UI::SettingsDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        act(dialog);
    });
    timer->start();
}

} // namespace CommonTest
