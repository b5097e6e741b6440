#pragma once

#include "Bundle/BundleDescription.h"

#include <QString>

namespace Package {

// The descriptor of a content package, zipped or deployed: a bundle descriptor that also names the
// package by a uuid under "additionals".
class PackageDescription : public Bundle::BundleDescription
{
public:
    PackageDescription(std::shared_ptr<Bundle::IContentReader> const& reader, Bundle::DescriptionParseRules const& rules);
    ~PackageDescription();

    // The uuid text as written, not trimmed; empty when there is none.
    QString packageId() const;

    static int supportedVersion();
    static int actualVersion();
};

// The folder a package of this uuid is deployed to.
QString deployedDirPath(QString const& uuid);

} // namespace Package
