#pragma once

#include "gui/StandInDialog.h"

#include <QString>

// The dialog of a new start: recent projects, a new project in easy or full mode. Not built yet:
// it shows nothing and answers full mode (0) without a project, so an empty project opens.
class StartDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit StartDialog(QWidget* parent);

    // 1 easy mode, 0 full feature mode (also before any choice).
    int mode() const { return m_mode; }
    QString selectedProjectPath() const { return m_path; }

private:
    int m_mode = 0;
    QString m_path;
};
