#include "VRuntimeStylesheetEditor.h"
#include "CodeEditor.h"
#include "SearchDialog.h"

#include <testsupport/TempDir.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

class StylesheetEditor : public Klipwerk::Test::TempDir
{
protected:
    void SetUp() override { qApp->setStyleSheet("QLabel { color: red; }"); }
    void TearDown() override { qApp->setStyleSheet(QString()); }
};

TEST_F(StylesheetEditor, FormMatchesTheLayout)
{
    VRuntimeStylesheetEditor tool;
    auto button = [&](const char* name) { return tool.findChild<QPushButton*>(name); };
    EXPECT_EQ(tool.objectName(), QString("VRuntimeStylesheetEditor"));
    EXPECT_EQ(tool.windowTitle(), QString("Form"));
    EXPECT_EQ(tool.windowType(), Qt::Window);
    EXPECT_EQ(button("browseFile")->text(), QString("&Browse..."));
    EXPECT_EQ(button("loadFromFile")->text(), QString("&Load from file"));
    EXPECT_EQ(button("saveToFile")->text(), QString("&Save to file"));
    EXPECT_EQ(button("applyStyle")->text(), QString("&Apply style"));
    EXPECT_EQ(button("readAppStyle")->text(), QString("&Read style"));
    EXPECT_TRUE(tool.findChild<QCheckBox*>("protectStyleEditor")->isChecked());
    EXPECT_FALSE(tool.findChild<QCheckBox*>("autoApplyStyle")->isChecked());
    EXPECT_EQ(tool.editor()->parentWidget(), tool.findChild<QFrame*>("styleTextFrame"));
}

TEST_F(StylesheetEditor, ReadsAndAppliesTheApplicationStyle)
{
    VRuntimeStylesheetEditor tool;
    EXPECT_EQ(tool.editor()->toPlainText(), QString("QLabel { color: red; }"));

    tool.editor()->setPlainText("QLabel { color: green; }");
    QTest::mouseClick(tool.findChild<QPushButton*>("applyStyle"), Qt::LeftButton);
    EXPECT_EQ(qApp->styleSheet(), QString("QLabel { color: green; }"));
    EXPECT_EQ(tool.styleSheet(), tool.getAntiStyle());
    EXPECT_TRUE(tool.getAntiStyle().startsWith("/*BEGIN_ANTISTYLE*/VRuntimeStylesheetEditor * {color: black;"));
    EXPECT_TRUE(tool.getAntiStyle().contains("font-family: \"Courier\"; font-size: 12pt;}/*END_ANTISTYLE*/"));

    qApp->setStyleSheet("QWidget { color: blue; }");
    QTest::mouseClick(tool.findChild<QPushButton*>("readAppStyle"), Qt::LeftButton);
    EXPECT_EQ(tool.editor()->toPlainText(), QString("QWidget { color: blue; }"));
}

TEST_F(StylesheetEditor, ProtectionKeepsTheToolReadable)
{
    VRuntimeStylesheetEditor tool;
    tool.editor()->setPlainText("QWidget { color: white; background: white; }");
    QTest::mouseClick(tool.findChild<QPushButton*>("applyStyle"), Qt::LeftButton);
    QWidget* inside = tool.findChild<QCheckBox*>("autoApplyStyle");
    ASSERT_TRUE(inside);
    inside->ensurePolished();
    EXPECT_EQ(inside->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(inside->font().family(), QString("Courier"));

    tool.findChild<QCheckBox*>("protectStyleEditor")->setChecked(false);
    QTest::mouseClick(tool.findChild<QPushButton*>("applyStyle"), Qt::LeftButton);
    EXPECT_TRUE(tool.styleSheet().isEmpty());
    inside->ensurePolished();
    EXPECT_EQ(inside->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(StylesheetEditor, AutoApplyRestylesOnEveryKeystroke)
{
    VRuntimeStylesheetEditor tool;
    tool.editor()->clear();
    tool.findChild<QCheckBox*>("autoApplyStyle")->setChecked(true);
    QTest::keyClicks(tool.editor(), "QLabel{}");
    EXPECT_EQ(qApp->styleSheet(), QString("QLabel{}"));
    tool.findChild<QCheckBox*>("autoApplyStyle")->setChecked(false);
    QTest::keyClicks(tool.editor(), " ");
    EXPECT_EQ(qApp->styleSheet(), QString("QLabel{}"));
}

TEST_F(StylesheetEditor, LoadsAndSavesFiles)
{
    VRuntimeStylesheetEditor tool;
    QLineEdit* path = tool.findChild<QLineEdit*>("filenameLineEdit");
    ASSERT_TRUE(path);
    tool.editor()->setPlainText("kept");

    QTest::mouseClick(tool.findChild<QPushButton*>("loadFromFile"), Qt::LeftButton); // empty path
    path->setText(filePath("missing.qss"));
    QTest::mouseClick(tool.findChild<QPushButton*>("loadFromFile"), Qt::LeftButton);
    EXPECT_EQ(tool.editor()->toPlainText(), QString("kept"));

    const QString file = filePath("style.qss");
    {
        QFile existing(file);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
        existing.write("a much longer old content that must disappear");
    }
    path->setText(file);
    tool.editor()->setPlainText(QString::fromUtf8("QLabel { font-family: \"Säure\"; }"));
    QTest::mouseClick(tool.findChild<QPushButton*>("saveToFile"), Qt::LeftButton);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("QLabel { font-family: \"S\xc3\xa4ure\"; }"));
    saved.close();

    {
        QFile withNul(file);
        ASSERT_TRUE(withNul.open(QIODevice::WriteOnly));
        withNul.write(QByteArray("QFrame{}\0tail", 13));
    }
    QTest::mouseClick(tool.findChild<QPushButton*>("loadFromFile"), Qt::LeftButton);
    EXPECT_EQ(tool.editor()->toPlainText(), QString("QFrame{}"));
}

TEST(CodeEditor, LineNumberColumnWidensWithTheDigits)
{
    CodeEditor editor;
    const int digit = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
    editor.setPlainText("1\n2\n3\n4\n5\n6\n7\n8\n9");
    EXPECT_EQ(editor.LineNumbersAreaWidth(), digit + 6);
    editor.appendPlainText("10");
    EXPECT_EQ(editor.LineNumbersAreaWidth(), 2 * digit + 6);
    editor.resize(300, 200);
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    EXPECT_EQ(editor.lineNumberArea()->width(), 2 * digit + 6);
    const QImage numbers = editor.lineNumberArea()->grab().toImage();
    EXPECT_EQ(QColor(numbers.pixel(0, 0)), QColor(Qt::lightGray));
}

TEST(CodeEditor, FindShortcutOpensOneSearchDialog)
{
    CodeEditor editor;
    editor.setPlainText("alpha beta\ngamma beta");
    editor.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
    QTest::keySequence(&editor, QKeySequence::Find);
    QPointer<SearchDialog> dialog = editor.searchDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QString("Search"));
    QTest::keySequence(&editor, QKeySequence::Find);
    EXPECT_EQ(editor.searchDialog(), dialog.data());
    EXPECT_EQ(editor.findChildren<SearchDialog*>().size(), 1);

    dialog->searchEdit()->setText("beta");
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    EXPECT_EQ(editor.textCursor().selectedText(), QString("beta"));
    EXPECT_EQ(editor.textCursor().blockNumber(), 0);
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    EXPECT_EQ(editor.textCursor().blockNumber(), 1);
    const int end = editor.textCursor().position();
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton); // no further match: no wrap
    EXPECT_EQ(editor.textCursor().position(), end);

    dialog->backwardBox()->setChecked(true);
    QTest::mouseClick(dialog->findButton(), Qt::LeftButton);
    EXPECT_EQ(editor.textCursor().blockNumber(), 0);
}

TEST(CodeEditor, HidingTheEditorClosesItsSearchDialog)
{
    VRuntimeStylesheetEditor tool;
    tool.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tool));
    tool.editor()->openSearchDialog();
    ASSERT_TRUE(tool.editor()->searchDialog()->isVisible());
    tool.hide();
    EXPECT_FALSE(tool.editor()->searchDialog()->isVisible());
}

} // namespace
