#include "CodeEditor.h"

#include "SearchDialog.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTextBlock>

CodeEditor::CodeEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new LineNumberArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &CodeEditor::UpdateLineNumbersAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &CodeEditor::UpdateLineNumbersArea);
    UpdateLineNumbersAreaWidth();
}

SearchDialog* CodeEditor::searchDialog() const
{
    return m_searchDialog.data();
}

int CodeEditor::LineNumbersAreaWidth() const
{
    int digits = 1;
    for (int count = std::max(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    return digits * fontMetrics().horizontalAdvance(QLatin1Char('9')) + 6;
}

void CodeEditor::UpdateLineNumbersAreaWidth()
{
    setViewportMargins(LineNumbersAreaWidth(), 0, 0, 0);
}

void CodeEditor::UpdateLineNumbersArea(const QRect& rect, int dy)
{
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        UpdateLineNumbersAreaWidth();
}

void CodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    m_lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), LineNumbersAreaWidth(), contents.height()));
}

void CodeEditor::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::StyleChange)
        setTabStopDistance(8 * fontMetrics().horizontalAdvance(QLatin1Char(' ')));
}

void CodeEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Find)) {
        openSearchDialog();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void CodeEditor::openSearchDialog()
{
    if (!m_searchDialog) {
        m_searchDialog = new SearchDialog(this);
        connect(
            m_searchDialog->findButton(), &QPushButton::clicked, m_searchDialog.data(), &SearchDialog::OnSearchClicked);
    }
    const bool wasHidden = m_searchDialog->isHidden();
    m_searchDialog->show();
    m_searchDialog->raise();
    m_searchDialog->activateWindow();
    // A dialog the user already placed stays where it is.
    if (wasHidden) {
        const QSize frame = m_searchDialog->frameGeometry().size();
        const QPoint centre = mapToGlobal(rect().center());
        m_searchDialog->move(centre - QPoint(qRound(frame.width() / 2.0), qRound(frame.height() / 2.0)));
    }
}

void CodeEditor::hideEvent(QHideEvent* event)
{
    if (m_searchDialog)
        m_searchDialog->close();
    QPlainTextEdit::hideEvent(event);
}

void CodeEditor::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(m_lineNumberArea);
    painter.fillRect(event->rect(), Qt::lightGray);
    painter.setPen(Qt::black);

    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber() + 1;
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    qreal bottom = top + blockBoundingRect(block).height();
    const int fontHeight = fontMetrics().height();
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.drawText(
                QRectF(0, top, m_lineNumberArea->width() - 3, fontHeight), Qt::AlignRight, QString::number(number));
        }
        block = block.next();
        top = bottom;
        bottom = top + blockBoundingRect(block).height();
        ++number;
    }
}

LineNumberArea::LineNumberArea(CodeEditor* editor)
    : QWidget(editor)
    , m_editor(editor)
{ }

QSize LineNumberArea::sizeHint() const
{
    return QSize(m_editor->LineNumbersAreaWidth(), m_editor->sizeHint().height());
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    m_editor->paintLineNumbers(event);
}
