#include "Module/CapturingHandler.h"

#include "Extension/IKWCommunication.h"
#include "Module/Capturing/IModule.h"
#include "Module/Common/IModule.h"
#include "Module/IModuleRunner.h"
#include "Module/IShowActiveWindow.h"

#include <Capture/IProject.h>
#include <libApplication/AlertBox.h>

#include <corebase/IoPath.h>

#include <QCoreApplication>

#include <glog/logging.h>

namespace Vorlix::TW {

namespace {

// The settings-dialog page of each page a recording window asks for.
Tarnwell::UI::SettingDialogPage DialogPageOf(Module::Capturing::IHandler::SettingsDialogPage page)
{
    switch (page) {
    case Module::Capturing::IHandler::TimerOptions:
        return Tarnwell::UI::TimerOptions;
    case Module::Capturing::IHandler::Effects:
        return Tarnwell::UI::Effects;
    case Module::Capturing::IHandler::WebCamera:
        return Tarnwell::UI::WebCamera;
    }
    return Tarnwell::UI::None;
}

} // namespace

CapturingHandler::CapturingHandler() = default;

CapturingHandler::~CapturingHandler() = default;

bool CapturingHandler::CloseRequest()
{
    if (Module::IModuleRunner* runner = GetRunner()) {
        for (Module::IModule* module : runner->GetModules()) {
            if (!module->CanQuit())
                return false;
        }
    }
    QCoreApplication::quit();
    return true;
}

void CapturingHandler::OnCaptureingStopped()
{ }

void CapturingHandler::OnCaptureingStopped(
    std::shared_ptr<Tarnwell::IProject> const& project, std::function<void()>, std::function<void()>)
{
    const ioPath path = project ? project->GetPath() : ioPath();
    const std::shared_ptr<Extension::IKWCommunication> link = FindEditorLink();
    if (!link) {
        // The recording stays where it was written; the user is told where.
        ShowTransferAlert(path);
        return;
    }
    link->AddProjectInKW(
        project, [this] { CloseRequest(); },
        [this, project] { OnErrorTransfer(project ? project->GetPath() : ioPath()); });
}

void CapturingHandler::OnCaptureingCanceled()
{
    Module::IModuleRunner* runner = GetRunner();
    Module::Capturing::IModule* capturing = runner ? runner->GetModule<Module::Capturing::IModule>() : nullptr;
    if (!capturing)
        return;
    capturing->Deactivate();
    capturing->Activate();
}

void CapturingHandler::ShowSettingsDialogPage(SettingsDialogPage page)
{
    const Tarnwell::UI::SettingDialogPage dialogPage = DialogPageOf(page);
    Module::IModuleRunner* runner = GetRunner();
    if (dialogPage == Tarnwell::UI::None || !runner)
        return;
    if (auto* common = runner->GetModule<Module::Common::IModule>())
        common->ShowSettingsDialog(dialogPage);
}

void CapturingHandler::OpenProjectRequest(ioPath const& path)
{
    const std::shared_ptr<Extension::IKWCommunication> link = FindEditorLink();
    if (!link) {
        ShowTransferAlert(path);
        return;
    }
    Module::IModuleRunner* runner = GetRunner();
    if (auto* capturing = runner ? runner->GetModule<Module::Capturing::IModule>() : nullptr)
        capturing->Deactivate();
    link->AddProjectInKW(
        path, [this] { CloseRequest(); }, [this, path] { OnErrorTransfer(path); });
}

void CapturingHandler::OnExternalStimulusRecordShedule()
{ }

void CapturingHandler::OnPrepareToCapture()
{
    Module::IModuleRunner* runner = GetRunner();
    Module::IModule* active = runner ? runner->GetActiveModule() : nullptr;
    if (!active || !dynamic_cast<Module::Capturing::IModule*>(active))
        return;
    if (auto* shows = dynamic_cast<IShowActiveWindow*>(active))
        shows->ShowActiveWindow();
}

std::shared_ptr<Extension::IKWCommunication> CapturingHandler::FindEditorLink()
{
    if (m_editorLink)
        return m_editorLink;
    for (const auto& extension : Extensions()) {
        if (auto link = std::dynamic_pointer_cast<Extension::IKWCommunication>(extension)) {
            m_editorLink = link;
            return m_editorLink;
        }
    }
    LOG(ERROR) << "Not load Extension::IKWCommunicate";
    return nullptr;
}

void CapturingHandler::OnErrorTransfer(ioPath const& path)
{
    ShowTransferAlert(path);
    CloseRequest();
}

void CapturingHandler::ShowTransferAlert(ioPath const& path)
{
    const QString text = QCoreApplication::translate("CapturingHandler",
                             "Could not transfer to the editor, your file is unhurt and saved there: \n")
        + QString::fromUtf8(path.string().c_str());
    App::AlertBox box(1, QString(), text, QMessageBox::Ok, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.Exec();
}

} // namespace Vorlix::TW
