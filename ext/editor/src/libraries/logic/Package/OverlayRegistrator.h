#pragma once

#include "Package/IContentRegistrator.h"

#include <memory>
#include <vector>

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

    // Resources are registered at once; categories and presets are gathered per collection and registered by
    // `finish`, one change of each collection for all the packages of a load.
    void registerContentOf(Object const* package) override;
    void finish() override;

private:
    struct Batch;

    std::unique_ptr<CalloutRegistrator> m_overlays;
    std::unique_ptr<::Resource::Registrator> m_resources;
    std::vector<Batch> m_batches; // in the order their collections were first named
};

} // namespace Package
