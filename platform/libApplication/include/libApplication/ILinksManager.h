#pragma once

#include <libApplication/ILinksGenerator.h>
#include <libApplication/ILinksOpener.h>

namespace Vorlix::App {

// Addresses of the product's web pages by link key, and opening them.
class ILinksManager
    : public ILinksGenerator
    , public ILinksOpener
{
public:
    using ILinksOpener::OpenUrl;

    // The key's address from the generator, opened by the opener; false for a key without one.
    bool OpenUrl(URLKeys key) const override;
};

} // namespace Vorlix::App
