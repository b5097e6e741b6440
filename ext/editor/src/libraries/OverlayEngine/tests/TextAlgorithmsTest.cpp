#include "TextAlgorithms.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <functional>

#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(TextAlgorithms, PlainTextOfHtmlKeepsTheWordsAndDropsTheMarkup)
{
    EXPECT_EQ(PlainTextFromHtml("<p>Hello <b>big</b> world</p>"), "Hello big world");
    EXPECT_EQ(PlainTextFromHtml(""), "");
}

TEST(TextAlgorithms, PlainTextOfHtmlOpensNoFileTheHtmlNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (char const* name : {"style.css", "back.png"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("p { color: red }");
    }
    QString const css = dir.filePath("style.css");
    QString const png = dir.filePath("back.png");
    QString const cssUrl = QUrl::fromLocalFile(css).toString();
    QString const pngUrl = QUrl::fromLocalFile(png).toString();
    // The kernel reports every opening of a file in the folder, whoever reads it.
    int const watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(), IN_OPEN | IN_ACCESS), 0);

    struct Case
    {
        char const* what;
        QString html;
    };
    Case const cases[] = {
        {"a stylesheet link",
            QString("<head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head><p>hi</p>").arg(cssUrl)},
        {"a stylesheet path",
            QString("<head><link rel=\"stylesheet\" type=\"text/css\" href=\"%1\"></head><p>hi</p>").arg(css)},
        {"a page background", QString("<body background=\"%1\"><p>hi</p></body>").arg(pngUrl)},
        {"a paragraph background", QString("<p style=\"background-image:url(%1)\">hi</p>").arg(png)},
        {"a relative name", QString("<body background=\"back.png\"><p>hi</p></body>")},
    };
    QString const current = QDir::currentPath();
    QDir::setCurrent(dir.path());
    for (Case const& c : cases) {
        EXPECT_EQ(PlainTextFromHtml(c.html), "hi") << c.what;
        char events[4096];
        EXPECT_LT(read(watch, events, sizeof events), 0) << c.what << ": the file was opened";
    }
    QDir::setCurrent(current);
    close(watch);
}

// "abc" in one format and "XYZ" in another, in one block (7 characters with the paragraph end).
QString const twoRuns = "<span style=\"font-size:10pt\">abc</span><span style=\"font-size:20pt\">XYZ</span>";
// "ab" in one block, then a bold "c" and a plain "d" in the next (6 characters).
QString const twoBlocks = "<p>ab</p><p><b>c</b>d</p>";

TEST(TextAlgorithms, SplitRangeGivesTheFormatRunsOfTheRange)
{
    struct Case
    {
        QString html;
        int from;
        int to;
        QMap<int, int> runs;
    };
    Case const cases[] = {
        {twoRuns, 1, 5, {{1, 2}, {3, 2}}},
        {twoRuns, 0, 3, {{0, 3}, {3, 0}}}, // the next run starts at the end: an empty run
        {twoRuns, 3, 6, {{3, 3}}}, // the run ending at the start gives way to the one starting there
        {twoRuns, 0, 7, {{0, 3}, {3, 3}}}, // up to the character count
        {twoRuns, 5, 5, {}}, {twoRuns, 4, 2, {}}, {twoRuns, -1, 3, {}}, {twoRuns, 0, 8, {}}, // past the character count
        {twoBlocks, 1, 4, {{1, 1}, {3, 1}, {4, 0}}},
        {twoBlocks, 2, 6, {{2, 0}, {3, 1}, {4, 1}}}, // no block holds the end: up to the last one
    };
    for (Case const& c : cases) {
        QTextDocument document;
        document.setHtml(c.html);
        EXPECT_EQ(SplitRange(&document, c.from, c.to), c.runs) << c.html.toStdString() << " " << c.from << ".." << c.to;
    }
    EXPECT_TRUE(SplitRange(nullptr, 0, 1).isEmpty());
}

// Each character as itself, upper-cased when bold, followed by its point size: "a10B10".
QString signature(QTextDocument& document)
{
    QString result;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat const format = it.fragment().charFormat();
            for (QChar const c : it.fragment().text()) {
                result += format.fontWeight() == QFont::Bold ? c.toUpper() : c;
                result += QString::number(format.fontPointSize());
            }
        }
    }
    return result;
}

TEST(TextAlgorithms, EditingChangesOneRunAtATimeAndKeepsTheOtherProperties)
{
    // A panel's edit: takes the format of the selection's end and sets it, bold, on the whole selection;
    // given the whole mixed text at once it would flatten the sizes.
    int calls = 0;
    TextEditFunction const bold = [&calls](QTextCursor& cursor) {
        ++calls;
        QTextCharFormat format = cursor.charFormat();
        format.setFontWeight(QFont::Bold);
        cursor.setCharFormat(format);
    };
    QString const mixed = "<span style=\"font-size:10pt\">ab</span><span style=\"font-size:20pt\">cd</span>";
    struct Case
    {
        char const* what;
        QString html;
        int selectionStart; // no selection when negative
        int selectionEnd;
        int calls;
        QString result;
    };
    Case const cases[] = {
        {"a selection over two sizes", mixed, 1, 4, 2, "a10B10C20D20"},
        {"a selection backwards", mixed, 3, 0, 2, "A10B10C20d20"},
        {"no selection: the whole text", mixed, -1, -1, 2, "A10B10C20D20"},
        {"an empty document: once, for the text typed later", "", -1, -1, 1, ""},
    };
    for (Case const& c : cases) {
        QTextDocument document;
        document.setHtml(c.html);
        QTextCursor selection(&document);
        if (c.selectionStart >= 0) {
            selection.setPosition(c.selectionStart);
            selection.setPosition(c.selectionEnd, QTextCursor::KeepAnchor);
        }
        QString const before = signature(document);
        calls = 0;
        EditSelection(&document, selection, bold);
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(signature(document), c.result) << c.what;
        document.undo();
        EXPECT_EQ(signature(document), before) << c.what << ": undone in one step";
    }
}

TEST(TextAlgorithms, EditingIsOneUndoStepAndChangesNothingOutsideTheText)
{
    QTextDocument document;
    document.setHtml(twoRuns);
    QString const before = document.toHtml();
    int calls = 0;
    TextEditFunction const count = [&calls](QTextCursor& cursor) {
        ++calls;
        QTextCharFormat italic;
        italic.setFontItalic(true);
        cursor.mergeCharFormat(italic);
    };
    EditRanges(&document, SplitRange(&document, 5, 5), count);
    EditRanges(&document, SplitRange(&document, 0, 99), count);
    EXPECT_EQ(calls, 0);

    EditAll(&document, count);
    EXPECT_EQ(calls, 2);
    EXPECT_NE(document.toHtml(), before);
    document.undo();
    EXPECT_EQ(document.toHtml(), before) << "both runs come back in one step";

    // A failing edit function leaves no edit block open behind it.
    EXPECT_THROW(EditAll(&document, TextEditFunction()), std::bad_function_call);
    QSignalSpy changed(&document, &QTextDocument::contentsChanged);
    QTextCursor(&document).insertText("!");
    EXPECT_EQ(changed.count(), 1);
}

TEST(TextAlgorithms, SyncFormatsGivesEachBlockTheFormatOfItsStartInThePreviousUndoStep)
{
    QTextDocument document;
    document.setHtml(
        "<p><span style=\"font-size:30pt\">big</span></p><p><span style=\"font-size:8pt\">small</span></p>");
    QTextCursor end(&document);
    end.movePosition(QTextCursor::End);
    end.beginEditBlock();
    end.insertText("!");
    end.endEditBlock();

    SyncFormats(&document);
    EXPECT_EQ(document.begin().charFormat().fontPointSize(), 30);
    EXPECT_EQ(document.begin().next().charFormat().fontPointSize(), 8);

    document.undo();
    EXPECT_EQ(document.toPlainText(), "big\nsmall");
    EXPECT_NE(document.begin().next().charFormat().fontPointSize(), 8) << "undone with the typing before it";
    EXPECT_FALSE(document.isUndoAvailable());
}

TEST(TextAlgorithms, DefaultFormatIsThatOfTheFirstCharacterOrOfTheEmptyTextsCursor)
{
    QTextDocument redFirst;
    redFirst.setDefaultFont(QFont("DejaVu Serif", 30));
    redFirst.setHtml("<span style=\"color:#ff0000\">R</span><span style=\"color:#0000ff\">ed</span>");

    QTextDocument emptyRed;
    QTextCharFormat red;
    red.setForeground(QColor(Qt::red));
    QTextCursor(&emptyRed).setBlockCharFormat(red);

    for (QTextDocument* document : {&redFirst, &emptyRed}) {
        QTextCharFormat const format = ExtractDefaultFormat(*document);
        EXPECT_EQ(format.foreground().color(), QColor(Qt::red)) << document->toPlainText().toStdString();
    }
}

} // namespace
