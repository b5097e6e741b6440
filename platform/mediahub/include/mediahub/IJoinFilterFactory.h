#pragma once

#include <string>

#include <mediahub/IFilterJoin.h>
#include <mediahub/IVideoMixer.h>
#include <procbase/IStreamAudio.h>

namespace Vorlix::Proc {

// Filters that join live inputs (capture). The factory interface derives from it; its operations are
// implemented in src/JoinFilterFactory.cpp.
class IJoinFilterFactory
{
public:
    // Null for an implementation it does not have.
    virtual RefPtr<TIFilterJoin<IStreamAudio>> CreateFilterJoinAudio(const std::string& implName) const;
    // A mixer without overlays over `main`. Null for a null main stream or an implementation it does
    // not have.
    virtual RefPtr<IVideoMixer> CreateVideoMixer(const RefPtr<IStreamVideo>& main, const std::string& implName) const;

protected:
    ~IJoinFilterFactory() = default;
};

} // namespace Vorlix::Proc
