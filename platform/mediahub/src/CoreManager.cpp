#include "mediahub/CoreManager.h"

#include "CodecFactory.h"
#include "EffectFactory.h"
#include "FilterFactory.h"
#include "ParserFactory.h"

#include <corebase/Exception.h>

extern "C" {
#include <libavformat/avformat.h>
}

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
            // The demuxers and codecs the service is built on must be there.
            if (avformat_version() == 0)
                VORLIX_THROW(RuntimeException, "The media core found no container library");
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
