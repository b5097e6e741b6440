#include "Module/Capturing/Executer/Checker/HotkeyCollisions.h"

#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/AlertBox.h>
#include <libApplication/ILinksManager.h>
#include <libTWHotkey/GlobalHotkeyManager.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPushButton>

#include <glog/logging.h>

namespace Vorlix::TW::Module::Capturing {

HotkeyCollisions::HotkeyCollisions(std::shared_ptr<Tarnwell::GlobalHotkeyManager> const& hotkeys,
    std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent)
    : m_hotkeys(hotkeys)
    , m_links(links)
    , m_parent(parent)
{ }

bool HotkeyCollisions::Check()
{
    if (m_hotkeys->CheckCollision().isEmpty())
        return true;

    LOG(INFO) << __PRETTY_FUNCTION__ << ": found hotkey collisions";
    const QString text = QCoreApplication::translate("CaptureControllerWrapper",
        "You have set a custom keyboard shortcut that is already registered as a system shortcut and cannot be "
        "used. Click Change Shortcuts to set a different shortcut. If you click Continue, the custom shortcut "
        "will be inactive.");
    App::AlertBox box(0, QString(), text, QMessageBox::NoButton, m_parent->GetParent(),
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.addButton(App::AlertBox::tr("Continue"), QMessageBox::AcceptRole);
    QPushButton* change = box.addButton(App::AlertBox::tr("Change Shortcuts"), QMessageBox::ActionRole);
    box.Exec();

    if (box.clickedButton() != change)
        return true;
    LOG(INFO) << __PRETTY_FUNCTION__ << ": show settings dialog and cancel start capture";
    m_links->OpenUrl(QStringLiteral("twm://ShowSettingsDialog/Shortcuts"));
    return false;
}

} // namespace Vorlix::TW::Module::Capturing
