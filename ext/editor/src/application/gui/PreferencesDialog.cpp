#include "gui/PreferencesDialog.h"

#include "ui_PreferencesDialog.h"

#include "Filesystem.h"
#include "Settings.h"
#include "Workaround.h"
#include "gui/AuthWidget.h"
#include "util/Social/SocialIntegration.h"

#include <socialproto/YoutubeProtocol.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalMapper>
#include <QToolTip>
#include <QVBoxLayout>

PreferencesDialog::PreferencesDialog(QList<QAction*> languageActions, QWidget* parent)
    : QDialog(parent)
    , m_ui(new Ui_PreferencesDialog)
{
    m_ui->setupUi(this);

    auto* tabs = new QButtonGroup(this);
    tabs->setExclusive(true);
    QList<QPair<QAbstractButton*, QWidget*>> const pages {{m_ui->general, m_ui->generalTab},
        {m_ui->files, m_ui->filesTab}, {m_ui->sharing, m_ui->sharingTab}, {m_ui->acceleration, m_ui->accelerationTab}};
    for (auto const& [button, page] : pages) {
        tabs->addButton(button);
        QWidget* const shown = page;
        connect(
            button, &QAbstractButton::clicked, this, [this, shown] { m_ui->stackedWidget->setCurrentWidget(shown); });
    }
    m_ui->stackedWidget->setCurrentIndex(0);

    // The captions stand in for the check boxes' own texts, so they take the clicks too.
    QList<QPair<VLabel*, QCheckBox*>> const captions {{m_ui->checkForUpdatesLabel, m_ui->checkForUpdatesCheckBox},
        {m_ui->newProjectLabel, m_ui->newProjectCheckBox}, {m_ui->statisticsLabel, m_ui->statisticsCheckBox},
        {m_ui->softwareOpenglLabel, m_ui->softwareOpenglCheckBox},
        {m_ui->notificationsLabel, m_ui->notificationsCheckBox}};
    for (auto const& [caption, box] : captions) {
        QCheckBox* const target = box;
        connect(caption, &VLabel::clicked, target, [target] { target->animateClick(); });
    }

    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &PreferencesDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    Workaround::Ui::apply(this);

    m_ui->checkForUpdatesCheckBox->setChecked(Settings::autoUpdate());
    m_ui->statisticsCheckBox->setChecked(Settings::sendStatistics());
    m_ui->newProjectCheckBox->setChecked(!Settings::dontShowStartDialog());
    // Kept at the implementation in use, so writing it back on OK changes nothing.
    m_ui->softwareOpenglCheckBox->setChecked(Settings::softwareOpengl());
    m_ui->softwareOpenglCheckBox->hide();
    m_ui->softwareOpenglLabel->hide();
    m_ui->hLine->hide();

    if (!m_ui->accelerationSettings->available()) {
        m_ui->acceleration->hide();
        m_ui->accelerationDelimiter->hide();
    }

    m_ui->notificationsCheckBox->setChecked(Settings::notificationsEnabled());
    m_ui->projectSavePath->setText(Settings::projectPath());
    m_ui->videoSavePath->setText(Settings::exportPath());
    m_ui->audioRecordPath->setText(Settings::audioRecordPath());
    m_ui->stabilizedFilePath->setText(Settings::stabilizedFilePath());

    for (QAction* action : languageActions) {
        if (action && !action->data().isNull())
            m_languages.insert(action->data().toString(), action);
    }
    fillLanguages();

    auto* browse = new QSignalMapper(this);
    QList<QPair<QAbstractButton*, QLineEdit*>> const rows {{m_ui->projectSavePathButton, m_ui->projectSavePath},
        {m_ui->videoSavePathButton, m_ui->videoSavePath}, {m_ui->audioRecordPathButton, m_ui->audioRecordPath},
        {m_ui->stabilizedFilePathButton, m_ui->stabilizedFilePath}};
    for (auto const& [button, edit] : rows) {
        browse->setMapping(button, edit);
        connect(button, &QAbstractButton::clicked, browse, QOverload<>::of(&QSignalMapper::map));
    }
    connect(browse, &QSignalMapper::mappedWidget, this, &PreferencesDialog::browsePathFor);

    adjustSize();
    addYoutube();
}

PreferencesDialog::~PreferencesDialog()
{
    delete m_ui;
}

void PreferencesDialog::fillLanguages()
{
    for (auto it = m_languages.cbegin(); it != m_languages.cend(); ++it) {
        m_ui->languageComboBox->addItem(it.value()->text(), it.key());
        if (it.value()->isChecked())
            m_ui->languageComboBox->setCurrentIndex(m_ui->languageComboBox->count() - 1);
    }
}

void PreferencesDialog::addYoutube()
{
    auto* panel = new Vorlix::Social::AuthWidget(this);
    panel->setAuthorizer(SocialIntegration::yotubeProtocol());
    panel->setProperty("styleHint", QStringLiteral("youtube"));
    m_ui->sharingWidget->layout()->addWidget(panel);
}

void PreferencesDialog::browsePathFor(QWidget* edit)
{
    auto* line = qobject_cast<QLineEdit*>(edit);
    if (!line)
        return;
    QString const chosen = Filesystem::browseDirectory(line->text());
    if (!chosen.isEmpty())
        line->setText(chosen);
}

bool PreferencesDialog::checkPath(QLineEdit* edit)
{
    QString message;
    if (Filesystem::isPathValid(edit->text(), &message))
        return true;
    edit->setFocus(Qt::OtherFocusReason);
    edit->selectAll();
    QToolTip::showText(mapToGlobal(edit->mapTo(this, QPoint())), message, edit);
    return false;
}

bool PreferencesDialog::validate()
{
    return checkPath(m_ui->projectSavePath) && checkPath(m_ui->videoSavePath);
}

void PreferencesDialog::accept()
{
    if (!validate())
        return;

    Settings::setSoftwareOpengl(m_ui->softwareOpenglCheckBox->isChecked());
    Settings::setCheckForUpdates(m_ui->checkForUpdatesCheckBox->isChecked());
    Settings::setSendStatistics(m_ui->statisticsCheckBox->isChecked());
    Settings::setDontShowStartDialog(!m_ui->newProjectCheckBox->isChecked());
    Settings::setNotificationsEnabled(m_ui->notificationsCheckBox->isChecked());

    Settings::setProjectPath(Filesystem::cleanPath(m_ui->projectSavePath->text()));
    Settings::setExportPath(Filesystem::cleanPath(m_ui->videoSavePath->text()));
    Settings::setAudioRecordPath(Filesystem::cleanPath(m_ui->audioRecordPath->text()));
    Settings::setStabilizedFilePath(Filesystem::cleanPath(m_ui->stabilizedFilePath->text()));

    // Also when the language is unchanged: the action's owner decides what a repeated choice does.
    if (m_ui->languageComboBox->count() > 0) {
        if (QAction* action = m_languages.value(m_ui->languageComboBox->currentData().toString()))
            action->activate(QAction::Trigger);
    }

    QDialog::accept();
}

void PreferencesDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setMinimumSize(size());
    setMaximumSize(size());
}

void PreferencesDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
