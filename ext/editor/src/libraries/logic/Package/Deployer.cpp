#include "Package/Deployer.h"

#include "Package/DeployTask.h"
#include "Package/DeployerImpl.h"

namespace Package {

Deployer::Deployer(Bundle::DescriptionParseRules const& rules)
    : PubSub::Agent("Store::VPack::Deployer")
    , m_rules(rules)
    , m_impl(std::make_unique<Impl>())
{ }

Deployer::~Deployer() = default;

void Deployer::notify(DeployRequest const&)
{ }

void Deployer::setDeployedPackagesUuids(std::unordered_set<std::string> const& uuids)
{
    m_deployed = uuids;
}

Deployer::Impl::Impl()
    : PubSub::Agent("Store::VPack::Deployer::Impl")
{ }

Deployer::Impl::~Impl() = default;

void Deployer::Impl::unpack(QString const&, QString const&)
{ }

bool Deployer::Impl::isPending(QString const&) const
{
    return false;
}

void Deployer::Impl::reapFinished()
{ }

void Deployer::Impl::taskFinished(Task::Object const*)
{ }

void Deployer::Impl::taskCancelled(Task::Object const*)
{ }

void Deployer::Impl::progressChanged(Task::Object const*)
{ }

} // namespace Package
