#include "Module/Common/TWMPtotocolHandler.h"

#include "Module/Common/IModule.h"

#include <libApplication/ILinksOpener.h>

#include <QDesktopServices>

namespace Vorlix::TW::Module::Common {

using Tarnwell::UI::SettingDialogPage;

TWMPtotocolHandler::TWMPtotocolHandler(IModule* module)
    : m_module(module)
{ }

// Both registrations end by themselves when the handler goes: neither may drop a newer handler's.
TWMPtotocolHandler::~TWMPtotocolHandler() = default;

void TWMPtotocolHandler::RegisterForScheme()
{
    QDesktopServices::setUrlHandler(App::ILinksOpener::OwnScheme, this, "Handle");
    // The program's links opener keeps its own links away from the desktop and hands them here.
    App::ILinksOpener::SetOwnLinkHandler(this, [this](QUrl const& url) { Handle(url); });
}

void TWMPtotocolHandler::Handle(QUrl const& url)
{
    if (url.host(QUrl::FullyDecoded) != QLatin1String("showsettingsdialog"))
        return;
    OpenSettingsDialogOnPage(url.fileName(QUrl::FullyDecoded));
}

void TWMPtotocolHandler::OpenSettingsDialogOnPage(QString const& word)
{
    if (!m_module)
        return;
    SettingDialogPage page = SettingDialogPage::None;
    if (word == QLatin1String("Files"))
        page = SettingDialogPage::Files;
    else if (word == QLatin1String("Video"))
        page = SettingDialogPage::Video;
    else if (word == QLatin1String("Shortcuts"))
        page = SettingDialogPage::KeyboardShortcuts;
    m_module->ShowSettingsDialog(page);
}

} // namespace Vorlix::TW::Module::Common
