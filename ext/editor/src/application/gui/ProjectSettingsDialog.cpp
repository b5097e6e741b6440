#include "gui/ProjectSettingsDialog.h"

#include "Workaround.h"
#include "gui/ProjectSettingsWidget.h"

#include "ui_ProjectSettingsDialog.h"

#include <QEvent>
#include <QShowEvent>

ProjectSettingsDialog::ProjectSettingsDialog(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_ProjectSettingsDialog>())
{
    m_ui->setupUi(this);
    m_widget = new ProjectSettingsWidget(this);
    m_ui->settingsLayout->addWidget(m_widget);
    adjustSize();
    Workaround::Ui::apply(this);
}

ProjectSettingsDialog::~ProjectSettingsDialog() = default;

void ProjectSettingsDialog::setSources(Media::Video const* video, Media::Audio const* audio)
{
    m_widget->setSources(video, audio);
}

void ProjectSettingsDialog::accept()
{
    m_widget->apply();
    QDialog::accept();
}

void ProjectSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setMinimumSize(size());
    setMaximumSize(size());
}

void ProjectSettingsDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
