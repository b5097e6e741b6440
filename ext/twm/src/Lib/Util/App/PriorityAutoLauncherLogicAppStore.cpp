#include "Util/App/PriorityAutoLauncherLogicAppStore.h"

#include <corebase/NotNull.h>
#include <libVQtUtil/AutoLauncher.h>

namespace Vorlix::App {

PriorityAutoLauncherLogicAppStore::PriorityAutoLauncherLogicAppStore(
    const std::shared_ptr<Util::IAutoLauncher>& launcher, const QString& appId)
    : m_launcher(NotNull<std::shared_ptr<Util::IAutoLauncher>>(launcher).get())
    , m_appId(appId)
{ }

bool PriorityAutoLauncherLogicAppStore::AddToStartup()
{
    return m_launcher->AddToStartup(m_appId, QString(), QStringList());
}

bool PriorityAutoLauncherLogicAppStore::RemoveFromStartup()
{
    return m_launcher->RemoveFromStartup(m_appId);
}

bool PriorityAutoLauncherLogicAppStore::IsInStartup()
{
    return m_launcher->IsInStartup(m_appId);
}

} // namespace Vorlix::App
