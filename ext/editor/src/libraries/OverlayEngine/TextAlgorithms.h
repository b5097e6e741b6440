#pragma once

#include <QString>

// The plain text of an HTML fragment, as a text document reads it.
QString PlainTextFromHtml(QString const& html);
