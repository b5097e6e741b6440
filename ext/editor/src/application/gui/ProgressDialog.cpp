#include "gui/ProgressDialog.h"

#include "Workaround.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

struct ProgressDialog::Form
{
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QProgressBar* progressBar = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent)
    , m_form(new Form)
{
    setModal(true);
    resize(298, 87);
    setWindowTitle(tr("Saving"));

    m_form->gridLayout = new QGridLayout(this);
    m_form->gridLayout->setObjectName(QStringLiteral("gridLayout"));
    m_form->label = new QLabel(this);
    m_form->label->setObjectName(QStringLiteral("label"));
    m_form->label->setWordWrap(true);
    m_form->gridLayout->addWidget(m_form->label, 0, 0, 1, 2);
    m_form->progressBar = new QProgressBar(this);
    m_form->progressBar->setObjectName(QStringLiteral("progressBar"));
    m_form->progressBar->setValue(0);
    m_form->progressBar->setTextVisible(false);
    m_form->gridLayout->addWidget(m_form->progressBar, 1, 0, 1, 2);
    m_form->buttonBox = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_form->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    m_form->gridLayout->addWidget(m_form->buttonBox, 3, 0, 1, 2);

    Workaround::Ui::apply(this);

    // The button box's own rejected() would reject a second time; the click alone rejects.
    connect(cancelButton(), &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, &ProgressDialog::canceled);
}

ProgressDialog::~ProgressDialog() = default;

QPushButton* ProgressDialog::cancelButton() const
{
    return m_form->buttonBox->button(QDialogButtonBox::Cancel);
}

void ProgressDialog::setLabelText(QString const& text)
{
    m_form->label->setText(text);
}

void ProgressDialog::setMinimum(int value)
{
    m_form->progressBar->setMinimum(value);
}

void ProgressDialog::setMaximum(int value)
{
    m_form->progressBar->setMaximum(value);
}

void ProgressDialog::setValue(int value)
{
    m_form->progressBar->setValue(value);
}
