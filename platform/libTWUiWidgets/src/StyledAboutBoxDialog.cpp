#include "libTWUiWidgets/StyledAboutBoxDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace Vorlix::Tarnwell::UI {

StyledAboutBoxDialog::StyledAboutBoxDialog(QString const& productName, QString const& homePageUrl, QWidget* parent)
    : QDialog(parent)
    , m_name(new QLabel(productName, this))
    , m_link(new QLabel(this))
    , m_url(homePageUrl)
{
    setObjectName("StyledAboutBoxDialog");
    setWindowTitle(productName);
    m_name->setObjectName("productName");
    m_link->setObjectName("homePageLink");
    m_link->setText(QString("<a href=\"%1\">%1</a>").arg(homePageUrl.toHtmlEscaped()));
    m_link->setTextFormat(Qt::RichText);
    m_link->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_name);
    layout->addWidget(m_link);
    layout->addWidget(buttons);
}

StyledAboutBoxDialog::~StyledAboutBoxDialog() = default;

QString StyledAboutBoxDialog::GetProductName() const
{
    return m_name->text();
}

QString StyledAboutBoxDialog::GetHomePageUrl() const
{
    return m_url;
}

} // namespace Vorlix::Tarnwell::UI
