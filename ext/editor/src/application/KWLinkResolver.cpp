#include "KWLinkResolver.h"

#include <libApplication/Application.h>
#include <libApplication/ILinksManager.h>

#include <QStringList>

char const* const KWLinkResolver::SRC_DELIMETER = "_SRC_";
char const* const KWLinkResolver::URL_SRC_MENU = "menu";

KWLinkResolver::KWLinkResolver(Vorlix::App::Application* application)
    : QObject(application)
    , m_application(application)
{ }

QString KWLinkResolver::keyName(QString const& linkTag)
{
    QStringList const parts = linkTag.split(QLatin1String(SRC_DELIMETER), Qt::KeepEmptyParts, Qt::CaseSensitive);
    QString const source = parts.size() == 2 ? parts.at(1) : QString::fromLatin1(URL_SRC_MENU);
    return parts.first() + QLatin1Char('_') + source;
}

QString KWLinkResolver::resolve(QString const& linkTag) const
{
    auto const links = m_application ? m_application->GetLinksManager() : Vorlix::App::Application::GetLinksManager();
    return QString::fromStdString(links->GetLink(keyName(linkTag).toStdString()));
}
