#pragma once

#include "Package/IContentRegistrator.h"

#include <memory>

namespace Resource {
class Registrator;
}

namespace Package {

// Registers a package's overlay add-ons: their resources, and their categories and preset bundles in
// the overlay collection they name.
class OverlayRegistrator : public IContentRegistrator
{
public:
    class CalloutRegistrator;
    class CollectionExistChecker;

    OverlayRegistrator();
    ~OverlayRegistrator() override;

    void registerContentOf(Object const* package) override;

private:
    std::unique_ptr<CalloutRegistrator> m_overlays;
    std::unique_ptr<::Resource::Registrator> m_resources;
};

} // namespace Package
