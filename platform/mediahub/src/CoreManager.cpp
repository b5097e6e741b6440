#include "mediahub/CoreManager.h"

#include "CodecFactory.h"
#include "EffectFactory.h"
#include "FilterFactory.h"

namespace Vorlix::Core {

CoreManager& CoreManager::Instance()
{
    static CoreManager instance;
    return instance;
}

CoreManager::CoreManager()
    : m_filterFactory(new Proc::FilterFactory())
    , m_codecFactory(new Proc::CodecFactory())
    , m_effectFactory(new Proc::EffectFactory())
{ }

CoreManager::~CoreManager() = default;

RefPtr<Proc::IFilterFactory> CoreManager::GetFilterFactory() const
{
    return m_filterFactory;
}

RefPtr<Proc::ICodecFactory> CoreManager::GetCodecFactory() const
{
    return m_codecFactory;
}

RefPtr<Proc::IEffectFactory> CoreManager::GetEffectFactory() const
{
    return m_effectFactory;
}

} // namespace Vorlix::Core
