#include "Customization.h"

#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libVQtUtil/StringConversion.h>

#include <QWidget>

#include <map>
#include <string>

using Vorlix::App::Application;
using Vorlix::App::ICustomizationManager;

namespace Customization {

namespace {

QString text(std::string (ICustomizationManager::*getter)() const)
{
    const auto customization = Application::GetCustomizationManager();
    return customization ? Vorlix::Util::Utf8ToQString(((*customization).*getter)()) : QString();
}

} // namespace

QString organizationName()
{
    return text(&ICustomizationManager::GetOrganizationName);
}

QString productName()
{
    return text(&ICustomizationManager::GetProductNonLocalizedName);
}

QString productNameLocalized()
{
    return text(&ICustomizationManager::GetProductName);
}

QString productFullName()
{
    return QStringLiteral("%1 %2").arg(organizationName(), productName());
}

QString productFullNameLocalized()
{
    return QStringLiteral("%1 %2").arg(organizationName(), productNameLocalized());
}

QString applicationName()
{
    static std::map<std::string, QString> titles;
    const auto lookAndFeel = Application::GetLookAndFeel();
    const std::string locale = lookAndFeel ? lookAndFeel->GetLocale() : std::string();
    auto it = titles.find(locale);
    if (it == titles.end())
        it = titles.emplace(locale, text(&ICustomizationManager::GetApplicationTitle)).first;
    return it->second;
}

QString supportMailLink()
{
    return text(&ICustomizationManager::GetSupportEmailAddress);
}

QString supportMail()
{
    QString address = supportMailLink();
    address.remove(QStringLiteral("mailto:"), Qt::CaseSensitive);
    return address;
}

QString homepageYoutubeLocalized()
{
    const auto links = Application::GetLinksManager();
    return links ? Vorlix::Util::Utf8ToQString(links->GetLink("HOMEPAGE_URL_youtube_description")) : QString();
}

void apply(QWidget* widget)
{
    if (const auto customization = Application::GetCustomizationManager())
        customization->UpdateControls(widget);
}

} // namespace Customization
