#include "gui/StabilizationSetupDialog.h"

#include "Stabilization/Object.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

StabilizationSetupDialog::StabilizationSetupDialog(Device::Output<Media::Video> const* output, QWidget* parent)
    : QDialog(parent)
    , m_output(output)
{
    auto* layout = new QVBoxLayout(this);

    // The picture itself plays in the main player; the prompt asks for a run before there is one to show.
    auto* preview = new QFrame(this);
    preview->setObjectName(QStringLiteral("previewArea"));
    preview->setMinimumSize(320, 180);
    auto* previewLayout = new QVBoxLayout(preview);
    m_prompt = new QLabel(preview);
    m_prompt->setObjectName(QStringLiteral("stabilizePrompt"));
    m_prompt->setAlignment(Qt::AlignCenter);
    m_prompt->setWordWrap(true);
    m_prompt->hide();
    previewLayout->addWidget(m_prompt);
    layout->addWidget(preview, 1);

    auto* modes = new QHBoxLayout;
    m_original = new QRadioButton(tr("Original"), this);
    m_original->setObjectName(QStringLiteral("originalPreview"));
    m_original->setChecked(true);
    m_stabilized = new QRadioButton(tr("Stabilized"), this);
    m_stabilized->setObjectName(QStringLiteral("stabilizedPreview"));
    modes->addWidget(m_original);
    modes->addWidget(m_stabilized);
    modes->addStretch(1);
    layout->addLayout(modes);
    connect(m_stabilized, &QRadioButton::toggled, this, &StabilizationSetupDialog::previewModeChangeRequested);

    auto* form = new QFormLayout;
    m_shakiness = addSpinBox("shakiness", 1, 10);
    m_accuracy = addSpinBox("accuracy", 1, 15);
    m_stepsize = addSpinBox("stepsize", 1, 32);
    m_smoothing = addSpinBox("smoothing", 0, 1000);
    m_optzoom = new QComboBox(this);
    m_optzoom->setObjectName(QStringLiteral("optzoom"));
    m_optzoom->addItem(tr("No zoom"), int(Stabilization::Object::ZoomDisabled));
    m_optzoom->addItem(tr("Static zoom"), int(Stabilization::Object::ZoomStatic));
    m_optzoom->addItem(tr("Adaptive zoom"), int(Stabilization::Object::ZoomAdaptive));
    form->addRow(tr("Shakiness"), m_shakiness);
    form->addRow(tr("Accuracy"), m_accuracy);
    form->addRow(tr("Step size"), m_stepsize);
    form->addRow(tr("Smoothing"), m_smoothing);
    form->addRow(tr("Zoom"), m_optzoom);
    layout->addLayout(form);

    connect(m_shakiness, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_settings)
            m_settings->shakiness = value;
    });
    connect(m_accuracy, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_settings)
            m_settings->accuracy = value;
    });
    connect(m_stepsize, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_settings)
            m_settings->stepsize = value;
    });
    connect(m_smoothing, qOverload<int>(&QSpinBox::valueChanged), this, [this](int value) {
        if (m_settings)
            m_settings->smoothing = value;
    });
    connect(m_optzoom, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (m_settings && index >= 0)
            m_settings->optzoom = Stabilization::Object::OptZoom(m_optzoom->itemData(index).toInt());
    });

    auto* buttons = new QHBoxLayout;
    m_start = new QPushButton(tr("Start"), this);
    m_start->setObjectName(QStringLiteral("startButton"));
    m_save = new QPushButton(tr("Save"), this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_start);
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_start, &QPushButton::clicked, this, &StabilizationSetupDialog::stabilizationStart);
    connect(m_save, &QPushButton::clicked, this, &StabilizationSetupDialog::stabilizationSave);
    connect(m_cancel, &QPushButton::clicked, this, &StabilizationSetupDialog::reject);
}

StabilizationSetupDialog::~StabilizationSetupDialog() = default;

QSpinBox* StabilizationSetupDialog::addSpinBox(char const* name, int minimum, int maximum)
{
    auto* box = new QSpinBox(this);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    return box;
}

void StabilizationSetupDialog::setStabilization(Stabilization::Object* settings, bool isNew)
{
    m_settings = settings;
    m_isNew = isNew;
    showSettings();
}

void StabilizationSetupDialog::showSettings()
{
    if (!m_settings)
        return;
    // Showing values is not editing them: the record keeps what it holds even where a box would clamp it.
    QSignalBlocker const blockers[] = {QSignalBlocker(m_shakiness), QSignalBlocker(m_accuracy),
        QSignalBlocker(m_stepsize), QSignalBlocker(m_smoothing), QSignalBlocker(m_optzoom)};
    m_shakiness->setValue(m_settings->shakiness);
    m_accuracy->setValue(m_settings->accuracy);
    m_stepsize->setValue(m_settings->stepsize);
    m_smoothing->setValue(m_settings->smoothing);
    m_optzoom->setCurrentIndex(m_optzoom->findData(int(m_settings->optzoom)));
}

void StabilizationSetupDialog::showStabilizePrompt(QString const& text)
{
    m_prompt->setText(text);
    m_prompt->show();
}

void StabilizationSetupDialog::hideStabilizePrompt()
{
    m_prompt->hide();
}

void StabilizationSetupDialog::previewModeChanged(bool stabilized)
{
    QSignalBlocker const original(m_original);
    QSignalBlocker const other(m_stabilized);
    m_stabilized->setChecked(stabilized);
    m_original->setChecked(!stabilized);
}

void StabilizationSetupDialog::reject()
{
    emit stabilizationCancel();
    QDialog::reject();
}
