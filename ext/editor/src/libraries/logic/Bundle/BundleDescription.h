#pragma once

#include "Bundle/DescriptionParseRules.h"

#include <QString>

#include <memory>

namespace Bundle {

class IContentReader;

// Answers questions about a bundle's descriptor. The descriptor is read anew on every query.
class BundleDescription
{
public:
    BundleDescription(std::shared_ptr<IContentReader> const& reader, DescriptionParseRules const& rules);
    ~BundleDescription();

    // 0 when the descriptor holds no readable version.
    int bundleVersion() const;
    // The manifest entry name; empty when the descriptor names none.
    QString manifestFile() const;
    // The first string an XQuery 1.0 query yields over the descriptor; empty when there is none.
    QString DoQuery(QString const& query) const;

private:
    QString attributeQuery(QString const& attribute) const;

    std::shared_ptr<IContentReader> m_reader;
    DescriptionParseRules m_rules;
};

} // namespace Bundle
