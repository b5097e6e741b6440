#include "mediahub/CoreManager.h"

#include "FilterFactory.h"

namespace Vorlix::Core {

CoreManager& CoreManager::Instance()
{
    static CoreManager instance;
    return instance;
}

CoreManager::CoreManager()
    : m_filterFactory(new Proc::FilterFactory())
{ }

CoreManager::~CoreManager() = default;

RefPtr<Proc::IFilterFactory> CoreManager::GetFilterFactory() const
{
    return m_filterFactory;
}

} // namespace Vorlix::Core
