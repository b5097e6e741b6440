#include "Package/PackageDescription.h"

#include "Settings.h"

#include <QDir>

namespace Package {

PackageDescription::PackageDescription(
    std::shared_ptr<Bundle::IContentReader> const& reader, Bundle::DescriptionParseRules const& rules)
    : Bundle::BundleDescription(reader, rules)
{ }

PackageDescription::~PackageDescription() = default;

QString PackageDescription::packageId() const
{
    return DoQuery(QStringLiteral("string(/versions/additionals/uuid)"));
}

int PackageDescription::supportedVersion()
{
    return 1;
}

int PackageDescription::actualVersion()
{
    return 1;
}

QString deployedDirPath(QString const& uuid)
{
    return Settings::packageDeploymentPath() + QDir::separator() + uuid;
}

} // namespace Package
