#include "Bundle/DescriptionParseRules.h"

namespace Bundle {

DescriptionParseRules::DescriptionParseRules(QString const& descriptorName, QString const& manifestName)
    : descriptorName(descriptorName)
    , manifestName(manifestName)
{ }

} // namespace Bundle
