#pragma once

#include <QPlainTextEdit>
#include <QPointer>

class LineNumberArea;
class SearchDialog;

// Plain-text code editor with a line-number column and a search dialog on the find shortcut.
class CodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit CodeEditor(QWidget* parent = nullptr);

    int LineNumbersAreaWidth() const;
    void paintLineNumbers(QPaintEvent* event);
    LineNumberArea* lineNumberArea() const { return m_lineNumberArea; }
    SearchDialog* searchDialog() const;
    void openSearchDialog();

public slots:
    void UpdateLineNumbersAreaWidth();
    void UpdateLineNumbersArea(const QRect& rect, int dy);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    LineNumberArea* m_lineNumberArea;
    QPointer<SearchDialog> m_searchDialog;
};

// The line-number column beside a CodeEditor.
class LineNumberArea : public QWidget
{
    Q_OBJECT

public:
    explicit LineNumberArea(CodeEditor* editor);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CodeEditor* m_editor;
};
