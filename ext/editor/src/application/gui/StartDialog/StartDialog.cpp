#include "gui/StartDialog/StartDialog.h"

#include "ui_StartDialog.h"

#include "Filesystem.h"

#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QShowEvent>

#include <vector>

namespace {

// The last item becomes the first.
void reverseItems(QBoxLayout* layout)
{
    std::vector<QLayoutItem*> items;
    while (QLayoutItem* item = layout->takeAt(0))
        items.push_back(item);
    for (auto item = items.rbegin(); item != items.rend(); ++item)
        layout->addItem(*item);
}

} // namespace

StartDialog::StartDialog(QWidget* parent)
    : PubSub::Agent("StartDialog")
    , QDialog(parent)
    , m_ui(std::make_unique<Ui::StartDialog>())
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    connect(m_ui->fullMode, &QToolButton::clicked, this, [this] { chooseMode(0); });
    connect(m_ui->easyMode, &QToolButton::clicked, this, [this] { chooseMode(1); });
    connect(m_ui->close, &QToolButton::clicked, this, &QDialog::reject);
    connect(m_ui->openProject, &VLabel::clicked, this, &StartDialog::openProject);
    connect(m_ui->help, &QToolButton::clicked, this, [] {
        if (auto const links = Vorlix::App::Application::GetLinksManager())
            links->OpenUrl(links->GetUrl(Vorlix::USER_GUIDE_URL_newprojectdialog));
    });

    // Close stands at the left end, the logo at the right; the open-project link at the right end of its row.
    reverseItems(m_ui->topLayout);
    reverseItems(m_ui->projectLayout);
}

StartDialog::~StartDialog()
{
    m_outcome.isEasyMode = m_mode == 1;
    // Delivered synchronously: subscribers read the record while it still exists.
    publish(State::NewProjectDoneNotification(&m_outcome));
}

void StartDialog::setLogoPixmap(QPixmap const& pixmap)
{
    if (pixmap.isNull() || pixmap.height() == 0)
        return;
    m_ui->logo->setFixedSize(qRound(pixmap.width() / 2.0), qRound(pixmap.height() / 2.0));
}

void StartDialog::openProject()
{
    QStringList const recent = Filesystem::recentProjects();
    QString const folder = recent.isEmpty() ? QString() : QFileInfo(recent.first()).absolutePath();
    m_path = Filesystem::openProject(folder);
    // A cancelled file dialog leaves the choice open.
    if (!m_path.isEmpty())
        accept();
}

void StartDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_outcome.isDialogShown = true;
}

void StartDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        m_ui->retranslateUi(this);
    QDialog::changeEvent(event);
}

void StartDialog::chooseMode(int mode)
{
    m_mode = mode;
    accept();
}
