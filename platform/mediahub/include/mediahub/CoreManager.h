#pragma once

#include <corebase/RefCountable.h>
#include <mediahub/ICodecFactory.h>
#include <mediahub/IEffectFactory.h>
#include <mediahub/IFilterFactory.h>
#include <mediahub/MediaInput.h>
#include <mediahub/PluginManager.h>

#include <functional>
#include <mutex>

namespace Vorlix::Core {

// Entry point of the media-processing service: one per process.
class CoreManager
{
public:
    static CoreManager& Instance();

    // Translation domain of the service's own messages.
    static const char* const MESSAGE_DOMAIN;

    // Starts the service on the calling thread and calls onReady when it is ready, before returning.
    // A failure throws and leaves the service stopped. Starting a started service only calls onReady.
    void Initialize(const std::function<void()>& onReady, const PluginManager& plugins);
    // Returns once the service is ready; at once, since Initialize finishes before it returns.
    void WaitUntilInitialized() const;
    bool IsInitialized() const;
    void Uninitialize();

    RefPtr<Proc::IFilterFactory> GetFilterFactory() const;
    RefPtr<Proc::ICodecFactory> GetCodecFactory() const;
    RefPtr<Proc::IEffectFactory> GetEffectFactory() const;
    // Parsers of opened media files; needs no Initialize.
    RefPtr<Proc::IParserFactory> GetParserFactory() const;

    CoreManager(const CoreManager&) = delete;
    CoreManager& operator=(const CoreManager&) = delete;

private:
    CoreManager();
    ~CoreManager();

    RefPtr<Proc::IFilterFactory> m_filterFactory;
    RefPtr<Proc::ICodecFactory> m_codecFactory;
    RefPtr<Proc::IEffectFactory> m_effectFactory;
    RefPtr<Proc::IParserFactory> m_parserFactory;
    mutable std::mutex m_stateMutex;
    bool m_initialized = false;
};

} // namespace Vorlix::Core
