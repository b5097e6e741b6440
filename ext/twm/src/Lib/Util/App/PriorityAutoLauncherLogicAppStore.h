#pragma once

#include <appactions/AutoLauncherLogic.h>

#include <QString>

#include <memory>

namespace Vorlix::Util {
class IAutoLauncher;
}

namespace Vorlix::App {

// Launch at login without product ranks: the application id alone, the running program, no arguments.
class PriorityAutoLauncherLogicAppStore : public IAutoLauncherLogic
{
public:
    // A null launcher throws std::logic_error.
    PriorityAutoLauncherLogicAppStore(const std::shared_ptr<Util::IAutoLauncher>& launcher, const QString& appId);

    bool AddToStartup() override;
    bool RemoveFromStartup() override;
    bool IsInStartup() override;

private:
    std::shared_ptr<Util::IAutoLauncher> m_launcher;
    QString m_appId;
};

} // namespace Vorlix::App
