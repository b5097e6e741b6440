#include "gui/StabilizationSetupDialog.h"

#include "ui_StabilizationSetupDialog.h"

#include "gui/StabilizationSetupWidget.h"

#include "Player/PlayerView.h"
#include "Workaround.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>

namespace {

// The player view's own size, for a player lent without one.
QSize const kPromptSize(518, 371);

} // namespace

StabilizationSetupDialog::StabilizationSetupDialog(Device::Output<Media::Video> const* output, QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui_StabilizationSetupDialog>())
    , m_player(output)
{
    m_ui->setupUi(this);
    m_settings = new StabilizationSetupWidget(m_ui->settingsFrame);
    m_ui->settingsFrame->layout()->addWidget(m_settings);
    if (QWidget* player = m_player.request(Device::EmbeddedPlayerRequest::WholePlayer))
        m_ui->playerFrame->layout()->addWidget(player);
    Workaround::Ui::apply(this);

    connect(
        m_settings, &StabilizationSetupWidget::stabilizationStart, this, &StabilizationSetupDialog::stabilizationStart);
    connect(
        m_settings, &StabilizationSetupWidget::stabilizationSave, this, &StabilizationSetupDialog::stabilizationSave);
    connect(m_settings, &StabilizationSetupWidget::stabilizationCancel, this,
        &StabilizationSetupDialog::stabilizationCancel);
    connect(m_ui->origin, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit previewModeChangeRequested(false);
    });
    connect(m_ui->stabilized, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            emit previewModeChangeRequested(true);
    });
}

StabilizationSetupDialog::~StabilizationSetupDialog()
{
    // The prompt lives on the lent player: left there, the editor's own player would go on showing it.
    delete m_prompt;
    if (m_player.playerWidget())
        m_player.release();
}

void StabilizationSetupDialog::setStabilization(Stabilization::Object* stabilization, bool withoutReference)
{
    m_settings->setStabilization(stabilization, withoutReference);
}

Stabilization::Object* StabilizationSetupDialog::stabilization() const
{
    return m_settings->stabilization();
}

bool StabilizationSetupDialog::isNewStabilization() const
{
    return !m_settings->hasReference();
}

void StabilizationSetupDialog::previewModeChanged(bool stabilized)
{
    // The buttons follow the mode shown; following is not asking again.
    if (stabilized && m_ui->origin->isChecked()) {
        QSignalBlocker const blocker(m_ui->stabilized);
        m_ui->stabilized->setChecked(true);
    } else if (!stabilized && m_ui->stabilized->isChecked()) {
        QSignalBlocker const blocker(m_ui->origin);
        m_ui->origin->setChecked(true);
    }
}

void StabilizationSetupDialog::showStabilizePrompt(QString const& text)
{
    QWidget* player = m_player.playerWidget();
    if (!m_prompt) {
        if (!player)
            return;
        auto* view = player->findChild<PlayerView*>();
        m_prompt = new QLabel(text, player);
        m_prompt->setObjectName(QStringLiteral("playerStabilizePrompt"));
        m_prompt->setProperty("styleHint", QStringLiteral("stabilizationPrompt"));
        m_prompt->setAlignment(Qt::AlignCenter);
        m_prompt->setFixedSize(view ? view->size() : kPromptSize);
    }
    m_prompt->show();
}

void StabilizationSetupDialog::hideStabilizePrompt()
{
    if (m_prompt)
        m_prompt->hide();
}

void StabilizationSetupDialog::reject()
{
    emit stabilizationCancel();
    QDialog::reject();
}

void StabilizationSetupDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    setMinimumSize(size());
    setMaximumSize(size());
}

void StabilizationSetupDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}
