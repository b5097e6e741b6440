#include "Bundle/BundleDescription.h"

#include "Bundle/IContentReader.h"

#include <QBuffer>
#include <QByteArray>
#include <QStringList>
#include <QUrl>
#include <QXmlQuery>

namespace Bundle {

namespace {
// A descriptor is a few lines; anything much larger is not one.
int const kMaxDescriptorBytes = 64 * 1024;
} // namespace

BundleDescription::BundleDescription(std::shared_ptr<IContentReader> const& reader, DescriptionParseRules const& rules)
    : m_reader(reader)
    , m_rules(rules)
{ }

BundleDescription::~BundleDescription() = default;

QString BundleDescription::DoQuery(QString const& query) const
{
    if (!m_reader)
        return QString();
    QByteArray bytes;
    if (!m_reader->GetContent(m_rules.descriptorName, bytes))
        return QString();
    // Document type declarations could pull in outside entities; a descriptor never has one.
    if (bytes.size() > kMaxDescriptorBytes || bytes.contains("<!DOCTYPE"))
        return QString();

    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return QString();
    QXmlQuery xquery(QXmlQuery::XQuery10);
    if (!xquery.setFocus(&buffer))
        return QString();
    xquery.setQuery(query, QUrl());
    if (!xquery.isValid())
        return QString();
    QStringList results;
    if (!xquery.evaluateTo(&results) || results.isEmpty())
        return QString();
    return results.first();
}

QString BundleDescription::attributeQuery(QString const& attribute) const
{
    return QStringLiteral("string(/%1/%2/attribute::%3)").arg(m_rules.rootElement, m_rules.itemElement, attribute);
}

int BundleDescription::bundleVersion() const
{
    QString const text = DoQuery(attributeQuery(m_rules.versionAttribute));
    if (text.isEmpty())
        return 0;
    bool ok = false;
    int const version = text.toInt(&ok, 10);
    return ok ? version : 0;
}

QString BundleDescription::manifestFile() const
{
    return DoQuery(attributeQuery(m_rules.fileAttribute));
}

} // namespace Bundle
