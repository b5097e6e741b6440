#pragma once

#include "Package/DeployRequest.h"
#include "PubSub/Subscriber.h"

#include <memory>
#include <string>
#include <unordered_set>

namespace Bundle {
class DescriptionParseRules;
}

namespace Package {

// Answers deploy requests: checks each package file and unpacks the new ones by background tasks,
// then asks the package controller to look again.
class Deployer : public PubSub::Subscriber<DeployRequest>
{
public:
    class Impl;

    // The rules belong to the package controller and outlive the deployer.
    explicit Deployer(Bundle::DescriptionParseRules const& rules);
    ~Deployer() override;

    void notify(DeployRequest const& request) override;

    // The uuids of the packages loaded so far; they are not deployed again.
    void setDeployedPackagesUuids(std::unordered_set<std::string> const& uuids);

private:
    Bundle::DescriptionParseRules const& m_rules;
    std::unique_ptr<Impl> m_impl;
    std::unordered_set<std::string> m_deployed;
};

} // namespace Package
