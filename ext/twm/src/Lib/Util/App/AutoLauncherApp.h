#pragma once

#include <QString>

#include <map>
#include <memory>

namespace Vorlix::App {
class IAutoLauncherLogic;
class ICustomizationManager;
struct AutoLauncherContext;
} // namespace Vorlix::App

namespace Vorlix::Util {

// Ranks of the product family at login: the highest registered product starts.
extern const std::map<QString, int> g_productNamePriority;

// The capture program's launch at login: it starts hidden in the tray.
class AutoLauncherApp
{
public:
    // Built on first use from the running application's customization manager; a failure there
    // propagates and the next call tries again.
    static AutoLauncherApp& Instance();

    explicit AutoLauncherApp(std::unique_ptr<App::IAutoLauncherLogic> logic);
    ~AutoLauncherApp();

    // Puts another logic in place (a build may use the logic without product ranks).
    void SetLogic(std::unique_ptr<App::IAutoLauncherLogic> logic);

    bool AddToStartup();
    bool RemoveFromStartup();
    bool IsInStartup();

    // The identity, program and arguments registered for the customization (the third version number -1
    // counts as 0).
    static App::AutoLauncherContext MakeContext(const App::ICustomizationManager& customization);

private:
    std::unique_ptr<App::IAutoLauncherLogic> m_logic;
};

} // namespace Vorlix::Util
