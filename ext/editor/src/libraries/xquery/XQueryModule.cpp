#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QXmlNamePool>
#include <QXmlQuery>

// Evaluates `query` (XQuery 1.0) with `document` as its focus into `results`; false when the document or
// the query is not valid or the query cannot be evaluated.
extern "C" Q_DECL_EXPORT bool KwEvaluateXQuery(QByteArray const& document, QString const& query, QStringList& results)
{
    QByteArray bytes = document;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QXmlQuery engine(QXmlQuery::XQuery10, QXmlNamePool());
    if (!engine.setFocus(&buffer))
        return false;
    engine.setQuery(query, QUrl());
    return engine.isValid() && engine.evaluateTo(&results);
}
