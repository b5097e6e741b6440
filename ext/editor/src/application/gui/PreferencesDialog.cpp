#include "gui/PreferencesDialog.h"

PreferencesDialog::PreferencesDialog(QList<QAction*> languageActions, QWidget* parent)
    : StandInDialog(parent)
    , m_languages(std::move(languageActions))
{ }
