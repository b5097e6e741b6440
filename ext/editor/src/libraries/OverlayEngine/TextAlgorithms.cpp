#include "TextAlgorithms.h"

#include <QTextDocument>

QString PlainTextFromHtml(QString const& html)
{
    QTextDocument document;
    document.setHtml(html);
    return document.toPlainText();
}
