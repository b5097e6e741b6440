#pragma once

#include <string>

#include <mediahub/IFilterJoin.h>
#include <procbase/IStreamAudio.h>

namespace Vorlix::Proc {

// Filters that join live inputs (capture). The factory interface derives from it; its operations are
// implemented in src/JoinFilterFactory.cpp.
class IJoinFilterFactory
{
public:
    // Null for an implementation it does not have.
    virtual RefPtr<TIFilterJoin<IStreamAudio>> CreateFilterJoinAudio(const std::string& implName) const;

protected:
    ~IJoinFilterFactory() = default;
};

} // namespace Vorlix::Proc
