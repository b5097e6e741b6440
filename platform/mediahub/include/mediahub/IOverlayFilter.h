#pragma once

#include <procbase/IOverlayProvider.h>
#include <procbase/IStreamVideo.h>

namespace Vorlix::Proc {

// Draws the provider's picture for every frame over it, source-over. Without a provider, or where
// it gives no picture, frames pass unchanged.
class IOverlayFilter : public virtual IStreamVideo
{
public:
    virtual void SetOverlayProvider(const RefPtr<IOverlayProvider>& provider) = 0;
    virtual RefPtr<IOverlayProvider> GetOverlayProvider() const = 0;

protected:
    ~IOverlayFilter() override = default;
};

} // namespace Vorlix::Proc
