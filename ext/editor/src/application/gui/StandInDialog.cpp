#include "gui/StandInDialog.h"

StandInDialog::StandInDialog(QWidget* parent, int result)
    : QDialog(parent)
    , m_result(result)
{ }

int StandInDialog::exec()
{
    ++m_runs;
    setResult(m_result);
    return m_result;
}
