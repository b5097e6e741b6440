#include "TextAlgorithms.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

namespace {

// Closes the cursor's edit block also when an editing function throws.
class EditBlock
{
public:
    explicit EditBlock(QTextCursor& cursor, bool joinPrevious = false)
        : m_cursor(cursor)
    {
        if (joinPrevious)
            m_cursor.joinPreviousEditBlock();
        else
            m_cursor.beginEditBlock();
    }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(EditBlock const&) = delete;
    EditBlock& operator=(EditBlock const&) = delete;

private:
    QTextCursor& m_cursor;
};

// Title HTML comes from project and preset files: reading it must not open the local files or devices it
// names (a stylesheet link to a device that never ends exhausts the memory). Qt resources stay allowed.
class HtmlOnlyDocument : public QTextDocument
{
protected:
    QVariant loadResource(int type, QUrl const& name) override
    {
        bool const qtResource = name.scheme() == QLatin1String("qrc")
            || (name.scheme().isEmpty() && name.path().startsWith(QLatin1Char(':')));
        return qtResource ? QTextDocument::loadResource(type, name) : QVariant();
    }
};

} // namespace

QMap<int, int> SplitRange(QTextDocument* document, int from, int to)
{
    QMap<int, int> ranges;
    if (!document || from < 0 || from >= to || to > document->characterCount())
        return ranges;

    QTextBlock const first = document->findBlock(from);
    QTextBlock end = first;
    if (!first.contains(to)) {
        end = document->findBlock(to);
        if (!end.isValid() || !end.contains(to))
            end = document->lastBlock();
    }

    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            QTextFragment const fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            int const fragmentStart = fragment.position();
            int const fragmentEnd = fragmentStart + fragment.length();
            if (fragmentStart <= to && fragmentEnd >= from) {
                int const start = std::max(fragmentStart, from);
                ranges.insert(start, std::min(to, fragmentEnd) - start);
            }
        }
        if (block == end)
            break;
    }
    return ranges;
}

void EditRanges(QTextDocument* document, QMap<int, int> const& ranges, TextEditFunction const& edit)
{
    if (!document || ranges.isEmpty())
        return;
    QTextCursor cursor(document);
    EditBlock block(cursor);
    QList<int> const starts = ranges.keys();
    for (int const start : starts) {
        cursor.setPosition(start);
        cursor.setPosition(start + ranges.value(start), QTextCursor::KeepAnchor);
        edit(cursor);
    }
}

void EditAll(QTextDocument* document, TextEditFunction const& edit)
{
    if (!document)
        return;
    if (document->isEmpty()) {
        QTextCursor cursor(document);
        EditBlock block(cursor);
        edit(cursor);
        return;
    }
    EditRanges(document, SplitRange(document, 0, document->characterCount()), edit);
}

void EditSelection(QTextDocument* document, QTextCursor& cursor, TextEditFunction const& edit)
{
    if (!document)
        return;
    if (!cursor.hasSelection() || document->isEmpty()) {
        EditAll(document, edit);
        return;
    }
    EditRanges(document, SplitRange(document, cursor.selectionStart(), cursor.selectionEnd()), edit);
}

void SyncFormats(QTextDocument* document)
{
    if (!document)
        return;
    QTextCursor cursor(document);
    EditBlock block(cursor, true);
    do {
        cursor.mergeBlockCharFormat(cursor.charFormat());
    } while (cursor.movePosition(QTextCursor::NextBlock));
}

QString PlainTextFromHtml(QString const& html)
{
    HtmlOnlyDocument document;
    document.setHtml(html);
    return document.toPlainText();
}

QTextCharFormat ExtractDefaultFormat(QTextDocument const& document)
{
    QTextCharFormat format;
    bool found = false;
    for (QTextBlock block = document.begin(); block.isValid() && !found; block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid()) {
                format = it.fragment().charFormat();
                found = true;
                break;
            }
        }
    }
    if (format == QTextCharFormat())
        format = QTextCursor(const_cast<QTextDocument*>(&document)).charFormat();
    return format;
}
