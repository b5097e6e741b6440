#include "gui/AuthWidget.h"

#include <socialproto/Ability.h>

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace Vorlix::Social {

namespace {

QWidget* makePage(QWidget* parent, char const* name, QToolButton*& button, char const* buttonName)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(page);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    button = new QToolButton(page);
    button->setObjectName(QString::fromLatin1(buttonName));
    layout->addWidget(button);
    return page;
}

// A profile address goes into a link only when it is an https address; it is written fully encoded.
bool linkable(QUrl const& url)
{
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
}

} // namespace

class AuthWidget::Impl
{
public:
    Ability::Auth* current() const { return guarded && !guard ? nullptr : authorizer; }

    Ability::Auth* authorizer = nullptr;
    // The authorizer as a QObject, when it is one, so that its destruction is noticed.
    QPointer<QObject> guard;
    bool guarded = false;
    QString accountName;
    QUrl profileUrl;
    QSet<RequestId> pendingRequests;
    // Answers to the account requests of an earlier update are not mixed into this one.
    int round = 0;
    // Answers hold it weakly: once the widget is going, they do nothing.
    std::shared_ptr<int> life = std::make_shared<int>(0);

    QLabel* networkLogo = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* loginPage = nullptr;
    QToolButton* loginButton = nullptr;
    QWidget* logoutPage = nullptr;
    QToolButton* logoutButton = nullptr;
    QLabel* statusLabel = nullptr;
};

AuthWidget::AuthWidget(QWidget* parent)
    : QWidget(parent)
    , m_impl(std::make_unique<Impl>())
{
    Impl& d = *m_impl;
    setObjectName(QStringLiteral("AuthWidget"));
    resize(331, 71);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(14);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    d.networkLogo = new QLabel(this);
    d.networkLogo->setObjectName(QStringLiteral("networkLogo"));
    row->addWidget(d.networkLogo);
    d.stackedWidget = new QStackedWidget(this);
    d.stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    d.loginPage = makePage(d.stackedWidget, "loginPage", d.loginButton, "loginButton");
    d.logoutPage = makePage(d.stackedWidget, "logoutPage", d.logoutButton, "logoutButton");
    d.stackedWidget->addWidget(d.loginPage);
    d.stackedWidget->addWidget(d.logoutPage);
    d.stackedWidget->setCurrentIndex(1);
    row->addWidget(d.stackedWidget);
    layout->addLayout(row);
    d.statusLabel = new QLabel(this);
    d.statusLabel->setObjectName(QStringLiteral("statusLabel"));
    d.statusLabel->setTextFormat(Qt::RichText);
    d.statusLabel->setOpenExternalLinks(true);
    d.statusLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    layout->addWidget(d.statusLabel);

    d.loginButton->setText(QCoreApplication::translate("AuthWidget", "Login"));
    d.logoutButton->setText(QCoreApplication::translate("AuthWidget", "Logout"));

    connect(d.loginButton, &QToolButton::clicked, this, &AuthWidget::login);
    connect(d.logoutButton, &QToolButton::clicked, this, &AuthWidget::logout);
}

AuthWidget::~AuthWidget()
{
    Impl& d = *m_impl;
    d.life.reset();
    if (Ability::Auth* authorizer = d.current()) {
        for (RequestId const id : std::as_const(d.pendingRequests))
            authorizer->cancelRequest(id);
    }
}

void AuthWidget::setAuthorizer(Ability::Auth* authorizer)
{
    Impl& d = *m_impl;
    // What the earlier authorizer still owes this widget is of no use any more.
    if (Ability::Auth* earlier = d.current(); earlier && earlier != authorizer) {
        for (RequestId const id : std::as_const(d.pendingRequests))
            earlier->cancelRequest(id);
        d.pendingRequests.clear();
    }
    d.authorizer = authorizer;
    QObject* object = dynamic_cast<QObject*>(authorizer);
    d.guard = object;
    d.guarded = object != nullptr;
    updateUi();
}

void AuthWidget::updateUi()
{
    Impl& d = *m_impl;
    Ability::Auth* authorizer = d.current();
    if (!authorizer)
        return;
    bool const signedIn = authorizer->isLoggedIn();
    d.stackedWidget->setCurrentWidget(signedIn ? d.logoutPage : d.loginPage);
    d.statusLabel->setVisible(signedIn);
    d.networkLogo->setEnabled(signedIn);
    d.accountName.clear();
    d.profileUrl.clear();
    int const round = ++d.round;
    if (signedIn) {
        std::weak_ptr<int> alive = d.life;
        RequestId const name = authorizer->requestUserName(
            [this, alive, round](RequestId id, RequestResult result, QString const& text) {
                if (alive.expired())
                    return;
                m_impl->pendingRequests.remove(id);
                if (result != RequestSucceeded || round != m_impl->round)
                    return;
                m_impl->accountName = text;
                updateStatus();
            });
        if (name != kNoRequest)
            d.pendingRequests.insert(name);
        RequestId const profile
            = authorizer->requestUserUrl([this, alive, round](RequestId id, RequestResult result, QUrl const& url) {
                  if (alive.expired())
                      return;
                  m_impl->pendingRequests.remove(id);
                  if (result != RequestSucceeded || round != m_impl->round || !linkable(url))
                      return;
                  m_impl->profileUrl = url;
                  updateStatus();
              });
        if (profile != kNoRequest)
            d.pendingRequests.insert(profile);
    }
    update();
}

void AuthWidget::updateStatus()
{
    Impl& d = *m_impl;
    if (d.accountName.isEmpty() || d.profileUrl.isEmpty())
        return;
    // The address is quoted and escaped, the name shown as text; one pass, so neither can fill the other's place.
    QString const href
        = QLatin1Char('"') + d.profileUrl.toString(QUrl::FullyEncoded).toHtmlEscaped() + QLatin1Char('"');
    d.statusLabel->setText(tr("You logged in as <a href=%1>%2</a>").arg(href, d.accountName.toHtmlEscaped()));
}

void AuthWidget::login()
{
    Impl& d = *m_impl;
    Ability::Auth* authorizer = d.current();
    if (!authorizer)
        return;
    std::weak_ptr<int> alive = d.life;
    RequestId const id = authorizer->login({}, [this, alive](RequestId id, RequestResult) {
        if (alive.expired())
            return;
        m_impl->pendingRequests.remove(id);
        updateUi();
    });
    if (id != kNoRequest)
        d.pendingRequests.insert(id);
}

void AuthWidget::logout()
{
    Ability::Auth* authorizer = m_impl->current();
    if (!authorizer)
        return;
    authorizer->logout();
    updateUi();
}

} // namespace Vorlix::Social
