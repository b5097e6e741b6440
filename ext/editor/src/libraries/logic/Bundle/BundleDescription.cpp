#include "Bundle/BundleDescription.h"

#include "Bundle/IContentReader.h"
#include "XQuery/XQuery.h"

#include <QByteArray>
#include <QStringList>
#include <QXmlStreamReader>

namespace Bundle {

namespace {
// A descriptor is a few lines; anything much larger is not one.
int const kMaxDescriptorBytes = 64 * 1024;

// The queries asked of descriptors are plain paths from the root: "string(/a/b/c)" or
// "string(/a/b/attribute::c)". Those are answered by one pass over the text, as the query engine would
// answer them; setting that engine up costs a millisecond a query, and a catalogue of a thousand
// presets asks two queries each. Gives false for any other query.
bool answerPlainPath(QString const& query, QByteArray const& bytes, QString& answer)
{
    if (!query.startsWith(QLatin1String("string(/")) || !query.endsWith(QLatin1Char(')')))
        return false;
    QStringList steps = query.mid(8, query.size() - 9).split(QLatin1Char('/'));
    QString attribute;
    if (steps.last().startsWith(QLatin1String("attribute::")))
        attribute = steps.takeLast().mid(11);
    if (steps.isEmpty())
        return false;
    for (QString const& step : qAsConst(steps) + QStringList {attribute}) {
        for (QChar const c : step) {
            if (!c.isLetterOrNumber() && c != QLatin1Char('_') && c != QLatin1Char('-'))
                return false;
        }
    }
    for (QString const& step : qAsConst(steps)) {
        if (step.isEmpty())
            return false;
    }

    QXmlStreamReader xml(bytes);
    int depth = 0;
    int matchedDepth = 0; // how many steps the open elements match, from the root
    int inside = 0; // > 0 while inside a matched element, for its text
    int matches = 0;
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            if (inside > 0) {
                ++inside;
                continue;
            }
            if (matchedDepth == depth - 1 && depth <= steps.size() && xml.namespaceUri().isEmpty()
                && xml.name() == steps.at(depth - 1)) {
                matchedDepth = depth;
                if (depth == steps.size()) {
                    if (attribute.isEmpty()) {
                        ++matches;
                        inside = 1;
                    } else {
                        for (QXmlStreamAttribute const& candidate : xml.attributes()) {
                            if (candidate.namespaceUri().isEmpty() && candidate.name() == attribute) {
                                ++matches;
                                value = candidate.value().toString();
                            }
                        }
                    }
                }
            }
        } else if (xml.isEndElement()) {
            if (inside > 0)
                --inside;
            if (matchedDepth == depth)
                --matchedDepth;
            --depth;
        } else if (xml.isCharacters() && inside > 0) {
            value += xml.text();
        }
    }
    // A document that does not parse answers nothing; nor does a path met twice, which the engine
    // refuses as a sequence where one item is wanted.
    answer = (xml.hasError() || matches > 1) ? QString() : value;
    return true;
}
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

    QString answer;
    if (answerPlainPath(query, bytes, answer))
        return answer;

    QStringList results;
    if (!XQuery::evaluate(bytes, query, results) || results.isEmpty())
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
