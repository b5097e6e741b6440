#pragma once

#include <corebase/RefCountable.h>
#include <mediahub/IFilterFactory.h>

namespace Vorlix::Core {

// Entry point of the media-processing service: one per process.
class CoreManager
{
public:
    static CoreManager& Instance();

    RefPtr<Proc::IFilterFactory> GetFilterFactory() const;

    CoreManager(const CoreManager&) = delete;
    CoreManager& operator=(const CoreManager&) = delete;

private:
    CoreManager();
    ~CoreManager();

    RefPtr<Proc::IFilterFactory> m_filterFactory;
};

} // namespace Vorlix::Core
