#pragma once

#include "gui/StandInDialog.h"

#include <QList>

class QAction;

// The editor's preferences. Not built yet.
class PreferencesDialog : public StandInDialog
{
    Q_OBJECT
public:
    PreferencesDialog(QList<QAction*> languageActions, QWidget* parent);

private:
    QList<QAction*> m_languages;
};
