#include "Util/App/AutoLauncherApp.h"

#include "Util/App/CommandLineParameters.h"

#include <appactions/AutoLauncherLogic.h>
#include <appactions/IProductVersionProvider.h>
#include <corebase/IoPathQt.h>
#include <corebase/NotNull.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libVQtUtil/AutoLauncher.h>

#include <QCoreApplication>
#include <QDir>


namespace Vorlix::Util {

const std::map<QString, int> g_productNamePriority = {
    {QStringLiteral("tarnwellatelier"), 2},
    {QStringLiteral("tarnwell"), 1},
    {QStringLiteral("dappleton"), 0},
};

App::AutoLauncherContext AutoLauncherApp::MakeContext(const App::ICustomizationManager& customization)
{
    Core::Version version;
    if (const auto* provider = dynamic_cast<const App::IProductVersionProvider*>(&customization))
        version = provider->GetProductVersion();
    const std::string organization = customization.GetOrganizationId();
    const std::string product = customization.GetProductId();
    const std::string autoLaunchId = customization.GetApplicationAutoLaunchId();
    if (version[2] == -1)
        version[2] = 0;
    App::AutoLauncherContext context;
    context.product = App::ProductAppID(organization, product, version, autoLaunchId);
    ioPath executable;
    executable.innerFrom(QDir::cleanPath(QCoreApplication::applicationFilePath()));
    context.executable = executable;
    context.arguments = QStringList {QString::fromStdString(CommandLineParameters::GetCmdParamHideAppToTrayOnStart())};
    return context;
}

namespace {

std::unique_ptr<App::IAutoLauncherLogic> CreateLogic()
{
    const NotNull<std::shared_ptr<App::ICustomizationManager>> customization =
        App::Application::GetCustomizationManager();
    return std::make_unique<App::PriorityAutoLauncherLogic>(
        GetDefaultImplAutoLauncher(), AutoLauncherApp::MakeContext(*customization), g_productNamePriority);
}

} // namespace

AutoLauncherApp& AutoLauncherApp::Instance()
{
    // A throwing initializer leaves the static unmade, so the next call tries again.
    static AutoLauncherApp instance(CreateLogic());
    return instance;
}

AutoLauncherApp::AutoLauncherApp(std::unique_ptr<App::IAutoLauncherLogic> logic)
    : m_logic(std::move(logic))
{
    if (!m_logic)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
}

AutoLauncherApp::~AutoLauncherApp() = default;

void AutoLauncherApp::SetLogic(std::unique_ptr<App::IAutoLauncherLogic> logic)
{
    if (!logic)
        VORLIX_THROW_LOGIC("NotNull can not initialized by null");
    m_logic = std::move(logic);
}

bool AutoLauncherApp::AddToStartup()
{
    return m_logic->AddToStartup();
}

bool AutoLauncherApp::RemoveFromStartup()
{
    return m_logic->RemoveFromStartup();
}

bool AutoLauncherApp::IsInStartup()
{
    return m_logic->IsInStartup();
}

} // namespace Vorlix::Util
