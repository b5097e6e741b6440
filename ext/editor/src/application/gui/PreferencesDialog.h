#pragma once

#include <QDialog>
#include <QList>
#include <QMap>
#include <QString>

class QAction;
class QLineEdit;
class QShowEvent;
class Ui_PreferencesDialog;

// The editor's preferences: start-up and notification switches, the interface language, the working folders, the
// sharing account and the acceleration options. Every value is written on OK, changed or not; nothing on Cancel.
class PreferencesDialog : public QDialog
{
    Q_OBJECT
public:
    // languageActions: the language menu's actions; those whose data holds a language code are offered, and OK
    // triggers the chosen one. The actions stay the caller's.
    PreferencesDialog(QList<QAction*> languageActions, QWidget* parent);
    ~PreferencesDialog() override;

public slots:
    void accept() override;
    void browsePathFor(QWidget* edit);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The project and video folders must be usable; shows the failure on the first one that is not.
    bool validate();
    bool checkPath(QLineEdit* edit);
    void fillLanguages();
    void addYoutube();

    Ui_PreferencesDialog* m_ui;
    // Ordered by code; a later action with the same code replaces an earlier one.
    QMap<QString, QAction*> m_languages;
};
