#pragma once

#include <QString>

namespace Bundle {

// The names by which a bundle descriptor is written and queried. Only the descriptor and the
// manifest entry names differ between kinds of bundles.
class DescriptionParseRules
{
public:
    DescriptionParseRules(QString const& descriptorName, QString const& manifestName);

    QString descriptorName;
    QString manifestName;
    QString rootElement = QStringLiteral("versions");
    QString itemElement = QStringLiteral("project");
    QString fileAttribute = QStringLiteral("file");
    QString versionAttribute = QStringLiteral("version");
    QString additionalsElement = QStringLiteral("additionals");
};

} // namespace Bundle
