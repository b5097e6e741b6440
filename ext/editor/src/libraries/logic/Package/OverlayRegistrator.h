#pragma once

#include "Package/IContentRegistrator.h"

namespace Package {

// Registers a package's overlay add-ons: their resources, and their categories and preset bundles in
// the overlay collection they name.
class OverlayRegistrator : public IContentRegistrator
{
public:
    OverlayRegistrator();
    ~OverlayRegistrator() override;

    void registerContentOf(Object const* package) override;
};

} // namespace Package
