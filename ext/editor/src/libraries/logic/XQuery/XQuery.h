#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace XQuery {

// Evaluates `query` (XQuery 1.0) with `document` as its focus into `results`; false when the document or
// the query is not valid or the query cannot be evaluated. The engine is a module opened on the first call.
bool evaluate(QByteArray const& document, QString const& query, QStringList& results);

} // namespace XQuery
