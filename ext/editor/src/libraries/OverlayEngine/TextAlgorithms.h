#pragma once

#include <QMap>
#include <QString>
#include <QTextCharFormat>

#include <functional>

class QTextCursor;
class QTextDocument;

// Changes one run of characters through the cursor's selection. The run's positions are computed before
// the calls, so the function must keep the text length (format changes).
using TextEditFunction = std::function<void(QTextCursor&)>;

// The format runs of [from, to] of the document: run start -> run length, ascending. Empty unless
// 0 <= from < to <= the document's character count. A run that starts exactly at `to` stays as length 0.
QMap<int, int> SplitRange(QTextDocument* document, int from, int to);

// Calls the function once per run with a cursor selecting it, all in one undo step.
void EditRanges(QTextDocument* document, QMap<int, int> const& ranges, TextEditFunction const& edit);

// Calls the function per run of the whole document; once with an empty cursor at the start for an empty
// document, so that it can set the format of text typed later.
void EditAll(QTextDocument* document, TextEditFunction const& edit);

// Calls the function per run of the cursor's selection, or of the whole document without a selection.
void EditSelection(QTextDocument* document, QTextCursor& cursor, TextEditFunction const& edit);

// Gives every block the character format of its start, as part of the previous undo step, so that empty
// paragraphs and text typed at a block start take the format of the text around them.
void SyncFormats(QTextDocument* document);

// The plain text of an HTML fragment, as a text document reads it.
QString PlainTextFromHtml(QString const& html);

// The format the document's text effectively starts with: that of its first character, or that of a
// cursor at its start when the text carries no format.
QTextCharFormat ExtractDefaultFormat(QTextDocument const& document);
