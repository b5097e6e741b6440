#include "Extension/Register.h"

#include "Extension/Dock.h"
#include "Extension/KWCommunication.h"
#include "Extension/Tray.h"

#include <Hypodermic/Hypodermic.h>
#include <UI/UtilUI/CaptureTrayIcon.h>
#include <Util/App/IPCController.h>

namespace Vorlix::TW::Extension {

const std::vector<Registrator> EXTENSION_REGISTRATORS {
    [](Hypodermic::ContainerBuilder& builder) { builder.registerType<Tray>().as<IExtension>(); },
    [](Hypodermic::ContainerBuilder& builder) { builder.registerType<Dock>().as<IExtension>(); },
    [](Hypodermic::ContainerBuilder& builder) { builder.registerType<KWCommunication>().as<IExtension>(); },
};

void Register(Hypodermic::ContainerBuilder& builder, std::vector<Registrator> const& registrators)
{
    for (const Registrator& registrator : registrators)
        registrator(builder);
}

void Register(Hypodermic::ContainerBuilder& builder)
{
    Register(builder, EXTENSION_REGISTRATORS);
}

} // namespace Vorlix::TW::Extension
