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

namespace {

// Parsing twice must not open the page twice: the old connection goes first.
template <class Control, class Signal> void openOn(LinksActionHandler* handler, Control* control, Signal signal)
{
    QObject::disconnect(control, signal, handler, nullptr);
    QPointer<Control> guard(control);
    QObject::connect(control, signal, handler, [handler, guard] {
        if (guard)
            handler->open(guard->property(LinksActionHandler::LINK_TAG).toString());
    });
}

} // namespace

void LinksActionHandler::handleAction(QAction* action)
{
    openOn(this, action, &QAction::triggered);
}

void LinksActionHandler::handleButton(QAbstractButton* button)
{
    openOn(this, button, &QAbstractButton::clicked);
}

} // namespace Vorlix::App
