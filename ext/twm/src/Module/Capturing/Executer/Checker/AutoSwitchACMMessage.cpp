#include "Module/Capturing/Executer/Checker/AutoSwitchACMMessage.h"

#include <UI/ParentProvider/ParentProvider.h>
#include <libApplication/ConfirmationAlertBox.h>
#include <libApplication/ILinksManager.h>
#include <libApplication/ISettingsManager.h>
#include <libApplication/URLKeys.h>

#include <QAbstractButton>
#include <QCoreApplication>

namespace Vorlix::TW::Module::Capturing {

namespace {

QString Tr(const char* text)
{
    return QCoreApplication::translate("CaptureControllerWrapper", text);
}

const char* const ConfirmationId = "show_notice_auto_switched_to_acm";
constexpr URLKeys InstructionLink = URLKeys::INSTRUCTION_FOR_CHANGED_SELECT_VIDEOCARDS_URL_kb_tip;

} // namespace

AutoSwitchACMMessage::AutoSwitchACMMessage(std::shared_ptr<App::ISettingsManager> const& settings,
    std::shared_ptr<App::ILinksManager> const& links, std::shared_ptr<Tarnwell::UI::ParentProvider> const& parent)
    : m_settings(settings)
    , m_links(links)
    , m_parent(parent)
{ }

bool AutoSwitchACMMessage::Check()
{
    const QString text = Tr("The program has automatically switched to the alternative capture mode because your "
                            "graphics card settings are not defined correctly. Read <a href='%1'>full troubleshooting "
                            "instructions</a> and disable the alternative mode on the Video tab in Preferences.")
                             .arg(m_links->GetUrl(InstructionLink).toHtmlEscaped());
    App::ConfirmationAlertBox box(m_settings.get(), 0, QString(), text,
        QMessageBox::Ok | QMessageBox::Yes | QMessageBox::No, m_parent->GetParent(),
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.SetConfirmationId(QString::fromLatin1(ConfirmationId));
    box.SetConfirmationText(Tr("Do not show this message again"));
    box.button(QMessageBox::Yes)->setText(Tr("Instruction"));
    box.button(QMessageBox::Ok)->setText(Tr("Ok"));
    box.button(QMessageBox::No)->hide();

    // A notice silenced after "Instruction" answers Yes without being shown: that must not open a page
    // at every capture.
    const bool silenced = m_settings->GetBool(ConfirmationId, false);
    if (box.Exec() == QMessageBox::Yes && !silenced)
        m_links->OpenUrl(InstructionLink);
    return true;
}

} // namespace Vorlix::TW::Module::Capturing
