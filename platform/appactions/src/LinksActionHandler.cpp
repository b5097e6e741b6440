#include "appactions/LinksActionHandler.h"

#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>

#include <QAbstractButton>
#include <QAction>
#include <QPointer>
#include <QVariant>

namespace Vorlix::App {

const char* const LinksActionHandler::LINK_TAG = "linkTag";

LinksActionHandler::LinksActionHandler(Resolver resolver, QObject* parent)
    : AbstractActionHandler(parent)
    , m_resolver(std::move(resolver))
{
    addTag(QString::fromLatin1(LINK_TAG));
}

QString LinksActionHandler::resolve(const QString& linkTag) const
{
    return m_resolver ? m_resolver(linkTag) : QString();
}

bool LinksActionHandler::open(const QString& linkTag) const
{
    const QString address = resolve(linkTag);
    if (address.isEmpty())
        return false;
    return Application::GetLinksManager()->OpenLink(address.toUtf8().toStdString());
}

void LinksActionHandler::handleAction(QAction* action)
{
    // Parsing twice must not open the page twice.
    disconnect(action, &QAction::triggered, this, nullptr);
    QPointer<QAction> guard(action);
    connect(action, &QAction::triggered, this, [this, guard] {
        if (guard)
            open(guard->property(LINK_TAG).toString());
    });
}

void LinksActionHandler::handleButton(QAbstractButton* button)
{
    disconnect(button, &QAbstractButton::clicked, this, nullptr);
    QPointer<QAbstractButton> guard(button);
    connect(button, &QAbstractButton::clicked, this, [this, guard] {
        if (guard)
            open(guard->property(LINK_TAG).toString());
    });
}

} // namespace Vorlix::App
