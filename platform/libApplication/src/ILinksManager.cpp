#include "libApplication/ILinksManager.h"

namespace Vorlix::App {

bool ILinksManager::OpenUrl(URLKeys key) const
{
    const QString address = GetUrl(key);
    return !address.isEmpty() && OpenUrl(address);
}

} // namespace Vorlix::App
