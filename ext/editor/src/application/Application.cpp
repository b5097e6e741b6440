#include "Application.h"

#include "ApplicationCommandProvider.h"
#include "KWLinkResolver.h"
#include "handler/IntegrationActionHandler.h"
#include "handler/RecentProjectsActionHandler.h"
#include "tool/GenerateProjectStub.h"
#include "util/Actions/Gateway.h"
#include "util/Hotkeys/KlipwerkHotkeys.h"

#include "CodecPolicy/CodecPolicy.h"
#include "Dialog.h"
#include "Filesystem.h"
#include "Report/Reporter.h"
#include "Settings.h"
#include "Types/String.h"

#include <SceneAccessibility.h>

#include <QASupport/CustomizationManager.h>
#include <appactions/ActionParser.h>
#include <appactions/HotkeyActionHandler.h>
#include <appactions/LinksActionHandler.h>
#include <appactions/LookAndFeelActionHandler.h>
#include <appactions/PlatformActionHandler.h>
#include <glmanager/OglManager.h>
#include <glswitch/InitializeOpengl.h>
#include <glswitch/OpenglSwitchHelper.h>
#include <libApplication/AlertBox.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/LookAndFeelManager.h>
#include <libApplication/Platform.h>
#include <libApplication/SettingsManager.h>
#include <localekit/LocalizationManager.h>
#include <mediahub/CoreManager.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

#include <QDir>
#include <QFileOpenEvent>
#include <QMetaEnum>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <exception>

char const* const Application::CUSTOMIZATION_FILE = "KlipwerkCustom.ini";

namespace {

// The translation domains of the look and feel, in order.
std::vector<std::string> const kDomains = {"qt", "Vmc", "Application", "appactions", "VQtUi", "VQtUtil", "updatecheck",
    "Klipwerk", "ProductResources", "appconfig", "glswitch", "socialproto", "TitleLocalization",
    "CalloutLocalization", "StickerLocalization", "ImportLocalization", "PresetLocalization"};

} // namespace

// Publishes the alerts of the application object itself.
class Application::Reporter : public Report::Reporter
{
public:
    Reporter()
        : PubSub::Agent("Application")
    { }
};

Application::Application(int& argc, char** argv)
    : Vorlix::App::Application(argc, argv)
    , m_reporter(std::make_unique<Reporter>())
{
    setApplicationVersion(QStringLiteral(KW_VERSION));
    // Before a screen reader first asks for the application's windows.
    SceneAccessibility::install();
    QCommandLineOption const customization(QStringLiteral("test-customization-config"),
        QStringLiteral("Use test customization configuration"), QStringLiteral("path"));
    m_commandProvider = std::make_shared<CommandProvider>(*this);
    m_parser.addOption(customization);
    connect(this, &QCoreApplication::aboutToQuit, this, &Application::waitForSenders);
    configure(argc, argv);
    initializeCore();
    initializeOpengl();
    initActions();
    CodecPolicy::load();
}

Application::~Application()
{
    TryToQuit();
    tryQuitting();
    if (!m_busySenders.isEmpty())
        m_waitLoop.exec();
    deinitializeCore();
}

void Application::configure(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i)
        m_arguments << QString::fromUtf8(argv[i]);
    m_autotest.parse(m_arguments);
    m_parser.parse(m_arguments);

    std::shared_ptr<Vorlix::App::ICustomizationManager> customization =
        std::make_shared<Vorlix::App::CustomizationManager>(CUSTOMIZATION_FILE);
    QString const testConfig = m_parser.value(QStringLiteral("test-customization-config"));
    if (m_parser.isSet(QStringLiteral("test-customization-config"))) {
        customization = std::make_shared<Vorlix::QA::CustomizationManager>(
            Vorlix::ioPath(testConfig.toUtf8().toStdString()), customization);
    }
    SetCustomizationManager(customization);
    // Project files are known from here on.
    reportUnusedArguments();
    Dialog::initialize(m_autotest.isTestMode());

    SetSettingsManager(std::make_shared<Vorlix::App::SettingsManager>(customization->GetApplicationSettingsId()));
    std::string const productId = customization->GetProductSettingsId();
    if (!productId.empty())
        SetProductSettingsManager(std::make_shared<Vorlix::App::SettingsManager>(productId));
    SetMailSettingsManager(
        std::make_shared<Vorlix::App::SettingsManager>(Vorlix::App::ISettingsManager::NAME_EMAIL_SETTINGS));

    m_lookAndFeel =
        std::make_shared<Vorlix::App::LookAndFeelManager>(Vorlix::App::GetPathToResources(), "ThemeName", kDomains,
            std::vector<std::string>());
    Vorlix::Core::LocalizationManager::Instance()->RegisterTranslateFunction(Vorlix::Core::CoreManager::MESSAGE_DOMAIN,
        [](std::string const& source, std::string const& context) {
            return QCoreApplication::translate(context.c_str(), source.c_str()).toUtf8().toStdString();
        });

    auto const product = GetProductSettingsManager();
    std::string const locale = product ? product->GetString(Vorlix::App::ILookAndFeelManager::locale,
                                             Vorlix::App::ILookAndFeelManager::localeUnknown)
                                       : std::string(Vorlix::App::ILookAndFeelManager::localeUnknown);
    m_lookAndFeel->Initialize(locale, "Default");
    SetLookAndFeel(m_lookAndFeel);
    customization->SetCurrentLocale(m_lookAndFeel->GetLocale());
    if (product) {
        product->SetString(Vorlix::App::ILookAndFeelManager::theme, "Default");
        product->SetString(Vorlix::App::ILookAndFeelManager::locale, m_lookAndFeel->GetLocale());
    }
    setStyleSheet(m_lookAndFeel->GetStyleSheet());

    std::shared_ptr<Action::Gateway> gateway;
    if (m_autotest.isTestMode())
        gateway = std::make_shared<Action::GatewayEmpty>();
    else
        gateway = std::make_shared<Action::Gateway>();
    SetExternalStimulusGateway(gateway);
}

void Application::reportUnusedArguments() const
{
    // Every option any part of the editor reads; anything else on the command line is ignored, and
    // the user is told so.
    QCommandLineParser all;
    all.addOption(QCommandLineOption(QStringLiteral("test-customization-config"), QString(), QStringLiteral("path")));
    all.addOption(QCommandLineOption({QStringLiteral("m"), QStringLiteral("mode")}, QString(), QStringLiteral("mode")));
    all.addOption(QCommandLineOption(QStringList {QStringLiteral("h"), QStringLiteral("help")}));
    all.addOptions(m_autotest.options());
    all.addOptions(Vorlix::ProjectStubOptions());
    all.parse(m_arguments);
    for (QString const& name : all.unknownOptionNames())
        std::fprintf(stderr, "Unknown option ignored: %s\n", name.toLocal8Bit().constData());
    QStringList const projects = Filesystem::extractProjectFiles(all.positionalArguments());
    for (QString const& argument : all.positionalArguments()) {
        if (!projects.contains(argument) && CommandProvider::packageFiles({argument}, QString()).empty())
            std::fprintf(stderr, "Not a project file, ignored: %s\n", argument.toLocal8Bit().constData());
    }
}

void Application::initializeCore()
{
    auto& core = Vorlix::Core::CoreManager::Instance();
    core.Initialize({}, Vorlix::Core::PluginManager());
    core.WaitUntilInitialized();
}

void Application::initializeOpengl()
{
    int const status = Vorlix::App::InitializeOpengl(
        GetProductSettingsManager(), GetCustomizationManager(), GetLinksManager(), nullptr, 0);
    if (status != Vorlix::App::OpenglSwitchRequired)
        return;
    Vorlix::App::OpenglSwitchHelper helper(GetMainWindow());
    if (helper.applyRequiredSwitch([this] { return TryToQuit(); }, 1, Vorlix::App::OpenglSwitchRequired))
        TryToRestart(Vorlix::Enums::Silent, QString());
}

void Application::initActions()
{
    m_actionParser = createActionParser(this, m_lookAndFeel);
    if (auto* lookAndFeel = m_actionParser->handler<Vorlix::App::LookAndFeelActionHandler>())
        connect(lookAndFeel, &Vorlix::App::LookAndFeelActionHandler::localeChanged, this,
            &Application::handleLocaleChanged);
}

Vorlix::App::ActionParser* Application::createActionParser(
    QObject* parent, std::shared_ptr<Vorlix::App::LookAndFeelManager> const& lookAndFeel)
{
    auto* parser = new Vorlix::App::ActionParser(parent);
    parser->addHandler(new Vorlix::App::PlatformActionHandler);
    parser->addHandler(new Vorlix::App::LookAndFeelActionHandler(lookAndFeel));
    auto* hotkeys = new Vorlix::App::HotkeyActionHandler;
    static_cast<Vorlix::App::IHotkeyEditor*>(hotkeys)->setHotkeys(KlipwerkHotkeys::unitedWith(hotkeys->hotkeys()));
    parser->addHandler(hotkeys);
    parser->addHandler(new RecentProjectsActionHandler);
    auto* resolver = new KWLinkResolver(qobject_cast<Vorlix::App::Application*>(parent));
    resolver->setParent(parent);
    parser->addHandler(
        new Vorlix::App::LinksActionHandler([resolver](QString const& tag) { return resolver->resolve(tag); }));
    parser->addHandler(new IntegrationActionHandler);
    return parser;
}

void Application::deinitializeCore()
{
    Vorlix::Core::CoreManager::Instance().Uninitialize();
    Vorlix::Ogl::OglManager::GetInstance()->Deinitialize();
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::FileOpen) {
        QString const file = static_cast<QFileOpenEvent*>(event)->file();
        QStringList const projects = Filesystem::extractProjectFiles({file});
        if (!projects.isEmpty()) {
            m_commandProvider->setPendingProject(CommandProvider::absolutePath(projects.first(), QDir::currentPath()));
        } else {
            std::deque<Types::String> packages = CommandProvider::packageFiles({file}, QDir::currentPath());
            if (!packages.empty())
                m_commandProvider->setPendingPackages(std::move(packages));
        }
    }
    return Vorlix::App::Application::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return Vorlix::App::Application::notify(receiver, event);
    } catch (...) {
        reportEscapedException(receiver, event);
        return false;
    }
}

void Application::reportEscapedException(QObject* receiver, QEvent* event)
{
    std::string where = receiver ? receiver->metaObject()->className() : "nothing";
    if (receiver && !receiver->objectName().isEmpty())
        where += " \"" + receiver->objectName().toStdString() + "\"";
    char const* type = event ? QMetaEnum::fromType<QEvent::Type>().valueToKey(event->type()) : nullptr;
    where += " handled the event ";
    where += type ? std::string(type) : std::to_string(event ? int(event->type()) : 0);

    std::string what;
    std::string details;
    try {
        throw;
    } catch (std::exception const& error) {
        what = error.what();
        details = boost::diagnostic_information(error, true);
    } catch (...) {
        details = boost::current_exception_diagnostic_information(true);
        what = details.empty() ? std::string("<empty>") : details;
    }
    LOG(ERROR) << "An exception escaped while " << where << ": " << (details.empty() ? what : details);
    if (m_escapeReported)
        return;
    m_escapeReported = true;
    // From the event loop: the handler that failed is still on the stack.
    QString const text = QString::fromStdString(what);
    QTimer::singleShot(0, this, [this, text] {
        Types::String const caption(QCoreApplication::translate("Application", "Unexpected error"));
        Types::String const message(QCoreApplication::translate("Application",
            "<p>An operation of the editor failed unexpectedly and was stopped:</p><p>%1</p>"
            "<p>Save the project under a new name to keep your work.</p>")
                                        .arg(text.toHtmlEscaped()));
        m_reporter->fault(&caption, &message);
    });
}

bool Application::handOver(QString const& workingFolder, QStringList const& arguments)
{
    if (IsQuitting())
        return false;
    QCommandLineParser parser;
    parser.addOption(QCommandLineOption({QStringLiteral("m"), QStringLiteral("mode")}, QString(), QStringLiteral("mode")));
    parser.addOption(QCommandLineOption(QStringLiteral("test-customization-config"), QString(), QStringLiteral("path")));
    parser.addOptions(m_autotest.options());
    parser.parse(arguments);
    QStringList const projects = Filesystem::extractProjectFiles(parser.positionalArguments());
    QString const project =
        projects.isEmpty() ? QString() : CommandProvider::absolutePath(projects.first(), workingFolder);
    std::deque<Types::String> packages = CommandProvider::packageFiles(parser.positionalArguments(), workingFolder);
    // Answered at once; the work follows from the event loop, where it may ask the user.
    QTimer::singleShot(0, this, [this, project, packages = std::move(packages)]() mutable {
        if (QWidget* window = GetMainWindow()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
        if (!project.isEmpty())
            m_commandProvider->setPendingProject(project);
        if (!packages.empty())
            m_commandProvider->setPendingPackages(std::move(packages));
    });
    return true;
}

void Application::senderIsBusy()
{
    if (QObject* object = sender())
        m_busySenders.insert(object);
}

void Application::senderIsIdle()
{
    m_busySenders.remove(sender());
    tryQuitting();
}

void Application::startAutoTest()
{
    m_autotest.start();
}

bool Application::TryToQuitImpl()
{
    bool closed = true;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->parentWidget() || !widget->isVisible())
            continue;
        if (!widget->close()) {
            m_restart = false;
            closed = false;
        }
    }
    return closed;
}

void Application::tryQuitting()
{
    if (!IsQuitting() || !m_busySenders.isEmpty())
        return;
    m_waitLoop.quit();
    if (m_restart) {
        m_restart = false;
        Vorlix::App::RestartApplication(Vorlix::Enums::Silent, QPixmap(), QString());
    }
}

void Application::waitForSenders()
{
    TryToQuit();
    tryQuitting();
    if (!m_busySenders.isEmpty())
        m_waitLoop.exec();
}

void Application::TryToRestart(Vorlix::Enums::WorkingMode mode, QString)
{
    if (mode == Vorlix::Enums::Normal) {
        Vorlix::App::AlertBox box(0, QCoreApplication::translate("ApplicationRestarter", "Attention"),
            QCoreApplication::translate(
                "ApplicationRestarter", "<b>This will restart the application.</b><br>Do you want to continue?"),
            QMessageBox::Ok | QMessageBox::Cancel, GetMainWindow(),
            Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        if (box.Exec() != QMessageBox::Ok)
            return;
    }
    m_restart = true;
    TryToQuit();
}

void Application::handleLocaleChanged(std::string const& locale)
{
    if (auto customization = GetCustomizationManager())
        customization->SetCurrentLocale(locale);
    if (auto product = GetProductSettingsManager())
        product->SetString(Vorlix::App::ILookAndFeelManager::locale, locale);
}
