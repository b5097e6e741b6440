#pragma once

#include "Bundle/DescriptionParseRules.h"
#include "Package/StorageUpdateRequest.h"
#include "PubSub/Subscriber.h"

#include <Util/Scheduler.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace Package {

class Deployer;

// Loads the deployed content packages at start and after each batch of deployments, and registers
// their translations, resources and overlay presets. Created last among the controllers.
class Controller : public PubSub::Subscriber<StorageUpdateRequest>
{
public:
    class LoaderImpl;

    Controller();
    ~Controller() override;
    Controller(Controller const&) = delete;
    Controller& operator=(Controller const&) = delete;

    void notify(StorageUpdateRequest const& request) override;

    // Loads every deployed package whose uuid is new; runs from the event loop.
    void load();

private:
    Bundle::DescriptionParseRules m_rules;
    std::unique_ptr<Deployer> m_deployer;
    std::unique_ptr<Vorlix::Util::Scheduler<Controller>> m_scheduler;
    std::unordered_set<std::string> m_loaded;
    std::unique_ptr<LoaderImpl> m_loader;
};

} // namespace Package
