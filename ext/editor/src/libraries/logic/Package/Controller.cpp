#include "Package/Controller.h"

#include "Package/Deployer.h"

namespace Package {

class Controller::LoaderImpl
{
};

Controller::Controller()
    : PubSub::Agent("Package::Controller")
    , m_rules(QStringLiteral("version.xml"), QStringLiteral("config.xml"))
{ }

Controller::~Controller() = default;

void Controller::notify(StorageUpdateRequest const&)
{ }

void Controller::load()
{ }

} // namespace Package
