#pragma once

#include <QDialog>

// Base of the dialogs whose content is not built yet: running one shows nothing and answers at once
// with the rejected result (or the result given).
class StandInDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StandInDialog(QWidget* parent, int result = QDialog::Rejected);

    int exec() override;
    // How many times the dialog was run.
    int runs() const { return m_runs; }

private:
    int m_result;
    int m_runs = 0;
};
