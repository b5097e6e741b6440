#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Find dialog of the code editor; searches from the editor's cursor without wrapping around.
class SearchDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SearchDialog(QPlainTextEdit* editor);

    QLineEdit* searchEdit() const { return m_text; }
    QPushButton* findButton() const { return m_find; }
    QCheckBox* backwardBox() const { return m_backward; }
    QCheckBox* caseSensitiveBox() const { return m_caseSensitive; }
    QCheckBox* wholeWordsBox() const { return m_wholeWords; }

public slots:
    void OnSearchClicked();

private:
    QPlainTextEdit* m_editor;
    QLineEdit* m_text;
    QPushButton* m_find;
    QCheckBox* m_backward;
    QCheckBox* m_caseSensitive;
    QCheckBox* m_wholeWords;
};
