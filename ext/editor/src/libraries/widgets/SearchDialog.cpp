#include "SearchDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

SearchDialog::SearchDialog(QPlainTextEdit* editor)
    : QDialog(editor,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint
            | Qt::WindowCloseButtonHint)
    , m_editor(editor)
    , m_text(new QLineEdit(this))
    , m_find(new QPushButton(tr("Find"), this))
    , m_backward(new QCheckBox(tr("Find Backward"), this))
    , m_caseSensitive(new QCheckBox(tr("Find Case Sensitively"), this))
    , m_wholeWords(new QCheckBox(tr("Find Whole Words"), this))
{
    setWindowTitle(tr("Search"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_backward);
    layout->addWidget(m_caseSensitive);
    layout->addWidget(m_wholeWords);
    layout->addWidget(m_find);
}

void SearchDialog::OnSearchClicked()
{
    const QString text = m_text->text();
    if (text.isEmpty() || !m_editor)
        return;
    QTextDocument::FindFlags flags;
    if (m_backward->isChecked())
        flags |= QTextDocument::FindBackward;
    if (m_caseSensitive->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    const QTextCursor found = m_editor->document()->find(text, m_editor->textCursor(), flags);
    if (!found.isNull())
        m_editor->setTextCursor(found);
}
