#include "mediahub/CoreManager.h"

#include "CodecFactory.h"
#include "EffectFactory.h"
#include "FilterFactory.h"
#include "ParserFactory.h"

#include <corebase/Exception.h>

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
    , m_parserFactory(Proc::CreateParserFactory())
{ }

CoreManager::~CoreManager() = default;

const char* const CoreManager::MESSAGE_DOMAIN = "mediahub";

void CoreManager::Initialize(const std::function<void()>& onReady, const PluginManager&)
{
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        if (!m_initialized) {
            if (!m_filterFactory || !m_codecFactory || !m_effectFactory)
                VORLIX_THROW(RuntimeException, "The media core has no processing factories");
            // The codec and container libraries are opened when media is first read or written, not here:
            // the editor starts without them (a missing one ends the process there, as the loader would).
            m_initialized = true;
        }
    }
    if (onReady)
        onReady();
}

void CoreManager::WaitUntilInitialized() const
{ }

bool CoreManager::IsInitialized() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_initialized;
}

void CoreManager::Uninitialize()
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_initialized = false;
}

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

RefPtr<Proc::IParserFactory> CoreManager::GetParserFactory() const
{
    return m_parserFactory;
}

} // namespace Vorlix::Core
