#pragma once

#include <corebase/RefCountable.h>
#include <mediahub/ICodecFactory.h>
#include <mediahub/IEffectFactory.h>
#include <mediahub/IFilterFactory.h>

namespace Vorlix::Core {

// Entry point of the media-processing service: one per process.
class CoreManager
{
public:
    static CoreManager& Instance();

    RefPtr<Proc::IFilterFactory> GetFilterFactory() const;
    RefPtr<Proc::ICodecFactory> GetCodecFactory() const;
    RefPtr<Proc::IEffectFactory> GetEffectFactory() const;

    CoreManager(const CoreManager&) = delete;
    CoreManager& operator=(const CoreManager&) = delete;

private:
    CoreManager();
    ~CoreManager();

    RefPtr<Proc::IFilterFactory> m_filterFactory;
    RefPtr<Proc::ICodecFactory> m_codecFactory;
    RefPtr<Proc::IEffectFactory> m_effectFactory;
};

} // namespace Vorlix::Core
