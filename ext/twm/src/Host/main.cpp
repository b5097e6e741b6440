// The screen recorder: the capture modules, their handler and extensions over the system's services, one copy
// per user. The editor's record button starts it from the editor's folder.

#include "HostServices.h"

#include "Extension/Register.h"
#include "Module/IShowActiveWindow.h"
#include "ModuleRunner/ModuleRunner.h"
#include "ModuleRunner/Registration.h"

#include <Hypodermic/Hypodermic.h>
#include <Util/App/CommandLineParameters.h>
#include <appactions/SingleInstance.h>
#include <libApplication/Application.h>
#include <libApplication/ICustomizationManager.h>
#include <libApplication/LinksManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libApplication/SettingsManager.h>
#include <libApplication/TerminationSignal.h>
#include <libTWApp/ExternalStimulusHandler.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <glog/logging.h>

#include <exception>
#include <string>
#include <vector>

using namespace Vorlix;

namespace {

char const* const kCustomizationFile = "KlipwerkCustom.ini";
QString const kOwnScheme = QStringLiteral("twm:");

bool StartsHidden(QStringList const& arguments)
{
    std::vector<std::string> texts;
    for (QString const& argument : arguments)
        texts.push_back(argument.toStdString());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    return Util::CommandLineParameters(static_cast<int>(texts.size()), argv.data()).HideAppToTrayOnStart();
}

// The program's own links go to the common module's link handler; later, so that a modal settings dialog
// does not hold up the caller (a hand-over waits for its answer).
bool OpenOwnLinks(QStringList const& arguments)
{
    bool any = false;
    for (QString const& argument : arguments) {
        if (!argument.startsWith(kOwnScheme, Qt::CaseInsensitive))
            continue;
        any = true;
        QUrl const url(argument);
        QTimer::singleShot(0, qApp, [url] { QDesktopServices::openUrl(url); });
    }
    return any;
}

int RunRecorder(App::Application& application, int argc, char** argv)
{
    Util::CommandLineParameters const parameters(argc, argv);
    auto const customization
        = TW::Host::MakeRecorderCustomization(kCustomizationFile, parameters.GetTestCustomizationConfig());
    App::Application::SetCustomizationManager(customization);
    // The program menu is named after it.
    QGuiApplication::setApplicationDisplayName(QString::fromStdString(customization->GetApplicationTitle()));

    QString const id = QString::fromStdString(customization->GetSingleInstanceId());
    App::SingleInstance guard(id);
    if (guard.isOtherInstanceRunning()) {
        App::OtherInstancesHandler others(id);
        // A copy that is just quitting gives the lock up soon; a running one takes this start over.
        if (!guard.waitForOtherInstance(2000)) {
            others.processInstances();
            if (others.isStopped())
                return 0;
            if (!guard.waitForOtherInstance(100000))
                return 1;
        }
    }

    TW::Host::HostServices services(customization);
    App::Application::SetSettingsManager(services.settings);
    std::string const productId = customization->GetProductSettingsId();
    if (!productId.empty())
        App::Application::SetProductSettingsManager(std::make_shared<App::SettingsManager>(productId));
    App::Application::SetLinksManager(services.links);
    App::Application::SetLookAndFeel(services.lookAndFeel);
    App::Application::SetExternalStimulusGateway(services.stimuli);
    if (auto const* look = dynamic_cast<App::LookAndFeelManager const*>(services.lookAndFeel.get()))
        application.setStyleSheet(look->GetStyleSheet());

    Hypodermic::ContainerBuilder builder;
    TW::RegisterModuleIoC(builder);
    TW::Extension::Register(builder);
    services.Register(builder);
    std::shared_ptr<Hypodermic::Container> const container = builder.build();

    TW::ModuleRunner runner;
    try {
        runner.Configure(container);
    } catch (std::exception const& error) {
        LOG(ERROR) << "The recorder could not be assembled: " << error.what();
        return 1;
    }
    runner.RunModules(parameters.HideAppToTrayOnStart() ? TW::Module::IModule::RunState::Hidden
                                                        : TW::Module::IModule::RunState::Normal);

    guard.setHandOverHandler([&runner](QString const&, QStringList const& arguments) {
        if (OpenOwnLinks(arguments) || StartsHidden(arguments))
            return true;
        if (auto* shows = dynamic_cast<TW::IShowActiveWindow*>(runner.GetActiveModule()))
            shows->ShowActiveWindow();
        return true;
    });
    OpenOwnLinks(QCoreApplication::arguments().mid(1));

    if (!application.IsStarted())
        application.Start();
    App::QuitOnTerminationSignal();
    int const result = application.exec();
    guard.setHandOverHandler({});
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    FLAGS_logtostderr = true;
    google::InitGoogleLogging(argv[0]);
    App::Application application(argc, argv);
    return RunRecorder(application, argc, argv);
}
