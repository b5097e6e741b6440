#include "gui/ExportResultDialog.h"

#include "Customization.h"
#include "Settings.h"
#include "Workaround.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSound>
#include <QVBoxLayout>

namespace {

ExportResultDialog::SoundPlayer& soundPlayer()
{
    static ExportResultDialog::SoundPlayer player;
    return player;
}

void play(QString const& file)
{
    if (soundPlayer())
        soundPlayer()(file);
    else
        QSound::play(file);
}

QLabel* linkLabel(QWidget* parent, char const* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    return label;
}

} // namespace

struct ExportResultDialog::Form
{
    QLabel* additionalInfo = nullptr;
    QWidget* successPage = nullptr;
    QLabel* description = nullptr;
    QCheckBox* openOutputCheckBox = nullptr;
    QWidget* failurePage = nullptr;
    QLabel* errorDescription = nullptr;
    QLabel* supportInfo = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};

void ExportResultDialog::setSoundPlayer(SoundPlayer player)
{
    soundPlayer() = std::move(player);
}

ExportResultDialog::ExportResultDialog(QWidget* parent)
    : QDialog(parent)
    , m_form(new Form)
{
    setModal(true);
    resize(402, 214);
    setMinimumWidth(400);
    setWindowTitle(tr("Success"));

    auto* verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(15);

    m_form->additionalInfo = linkLabel(this, "additionalInfo");
    m_form->additionalInfo->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    verticalLayout->addWidget(m_form->additionalInfo);

    m_form->successPage = new QWidget(this);
    m_form->successPage->setObjectName(QStringLiteral("successPage"));
    auto* successLayout = new QVBoxLayout(m_form->successPage);
    successLayout->setSpacing(15);
    m_form->description = new QLabel(m_form->successPage);
    m_form->description->setObjectName(QStringLiteral("description"));
    m_form->description->setWordWrap(true);
    // It carries a file name, which may hold anything.
    m_form->description->setTextFormat(Qt::PlainText);
    successLayout->addWidget(m_form->description);
    m_form->openOutputCheckBox = new QCheckBox(tr("Open output folder"), m_form->successPage);
    m_form->openOutputCheckBox->setObjectName(QStringLiteral("openOutputCheckBox"));
    successLayout->addWidget(m_form->openOutputCheckBox);
    verticalLayout->addWidget(m_form->successPage);

    m_form->failurePage = new QWidget(this);
    m_form->failurePage->setObjectName(QStringLiteral("failurePage"));
    auto* failureLayout = new QVBoxLayout(m_form->failurePage);
    failureLayout->setSpacing(15);
    m_form->errorDescription = linkLabel(m_form->failurePage, "errorDescription");
    failureLayout->addWidget(m_form->errorDescription);
    m_form->supportInfo = linkLabel(m_form->failurePage, "supportInfo");
    m_form->supportInfo->setTextFormat(Qt::AutoText);
    failureLayout->addWidget(m_form->supportInfo);
    verticalLayout->addWidget(m_form->failurePage);

    verticalLayout->addStretch();
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    m_form->buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    m_form->buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonRow->addWidget(m_form->buttonBox);
    verticalLayout->addLayout(buttonRow);
    connect(m_form->buttonBox, &QDialogButtonBox::accepted, this, &ExportResultDialog::accept);

    m_form->additionalInfo->hide();
    Workaround::Ui::apply(this);
    m_form->openOutputCheckBox->setChecked(Settings::openOutputAfterExport());
    m_form->supportInfo->setText(
        tr("Please contact <a href=\"%1\">%2</a> to solve your problem.")
            .arg(Customization::supportMailLink().toHtmlEscaped(), Customization::supportMail().toHtmlEscaped()));
}

ExportResultDialog::~ExportResultDialog() = default;

void ExportResultDialog::setResult(Result result)
{
    m_result = result;
    if (result == Success) {
        m_form->successPage->show();
        m_form->failurePage->hide();
        setWindowTitle(tr("Success"));
    } else if (result == Failure) {
        m_form->successPage->hide();
        m_form->failurePage->show();
        setWindowTitle(tr("Failure"));
    }
    adjustSize();

    if (!Settings::notificationsEnabled())
        return;
    if (result == Success)
        play(Settings::notificationFile(Settings::NotificationFinish));
    else if (result == Failure)
        play(Settings::notificationFile(Settings::NotificationError));
}

void ExportResultDialog::setOutputFileName(QString name)
{
    m_form->description->setText(tr("Your file '%1' has been saved successfully.").arg(name));
}

void ExportResultDialog::setErrorDescription(QString text)
{
    m_form->errorDescription->setText(QStringLiteral("<p>%1</p>").arg(text));
}

void ExportResultDialog::setAdditionalInfo(QString const& text)
{
    m_form->additionalInfo->setVisible(!text.isEmpty());
    m_form->additionalInfo->setText(text);
}

bool ExportResultDialog::openDirectorySelected() const
{
    return m_result == Success && m_form->openOutputCheckBox->isChecked();
}

void ExportResultDialog::accept()
{
    Settings::setOpenOutputAfterExport(m_form->openOutputCheckBox->isChecked());
    QDialog::accept();
}

void ExportResultDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    adjustSize();
    if (QWidget* over = parentWidget()) {
        QRect frame = frameGeometry();
        frame.moveCenter(over->window()->frameGeometry().center());
        move(frame.topLeft());
    }
    setMinimumSize(size());
    setMaximumSize(size());
}
