#include "AppManager/AppManager.h"

#include <appactions/IProductVersionProvider.h>
#include <corebase/AppLocations.h>
#include <corebase/Exception.h>
#include <corebase/IoPathQt.h>
#include <corebase/ProcessQuery.h>
#include <Dizovi/SocketName.h>
#include <libApplication/ICustomizationManager.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <boost/throw_exception.hpp>
#include <glog/logging.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace Vorlix::App::AppManager {

namespace {

const std::map<AppID, std::string> g_mapAppId = {
    {ScreenRecorder, "dappleton"},
    {VideoCapture, "brightloom"},
    {AudioCapture, "hushwell"},
    {CaptureStudio, "tarnwellatelier"},
    {Editor, "Vorlix Klipwerk 5 Quarto"},
};

const std::map<AppID, QStringList> modulesCmdPrms = {
    {VideoCapture, QStringList {QStringLiteral("-T=Brightloom")}},
    {AudioCapture, QStringList {QStringLiteral("-T=Hushwell")}},
};

const std::map<AppID, QString> g_appManagerProdAppId = {
    {ScreenRecorder, QStringLiteral("tarnwell")},
    {VideoCapture, QStringLiteral("brightloom")},
    {Editor, QStringLiteral("klipwerk")},
};

const std::string g_debugSuffix;
const std::string g_ext;

const QString kProductListGroup = QStringLiteral("ProductList");

QString AppIdOf(AppID id)
{
    const auto found = g_appManagerProdAppId.find(id);
    return found == g_appManagerProdAppId.end() ? QString() : found->second;
}

QString ModuleSwitchOf(AppID id)
{
    const auto found = modulesCmdPrms.find(id);
    return found == modulesCmdPrms.end() || found->second.isEmpty() ? QString() : found->second.front();
}

std::string ProcessNameOf(AppID id)
{
    const auto found = g_mapAppId.find(id);
    return found == g_mapAppId.end() ? std::string() : found->second + g_debugSuffix + g_ext;
}

// The product list lives in one per-user file rather than a path relative to the working folder: its values
// decide which executables get started.
QSettings& RootSettings()
{
    static QSettings settings(GetProductListPath(), QSettings::IniFormat);
    return settings;
}

QSettings& ProductListSettings()
{
    static QSettings settings(GetProductListPath(), QSettings::IniFormat);
    return settings;
}

std::vector<std::pair<QString, QString>> ReadProductList()
{
    std::vector<std::pair<QString, QString>> entries;
    QSettings& root = RootSettings();
    root.setIniCodec("UTF-16");
    // Picks up products installed while the program runs.
    root.sync();
    if (!root.childGroups().contains(kProductListGroup))
        return entries;
    QSettings& store = ProductListSettings();
    store.setIniCodec("UTF-16");
    store.sync();
    store.beginGroup(kProductListGroup);
    for (const QString& key : store.childKeys())
        entries.emplace_back(key, store.value(key).toString());
    store.endGroup();
    return entries;
}

ProductAppID ParseIdentity(const QString& text)
{
    return ProductAppID(text.toUtf8().toStdString());
}

QString EnvironmentValue(const std::vector<std::string>& environment, const std::string& name)
{
    const std::string prefix = name + "=";
    for (const std::string& entry : environment) {
        if (entry.compare(0, prefix.size(), prefix) == 0)
            return QString::fromLocal8Bit(entry.c_str() + prefix.size());
    }
    return QString();
}

// A sibling of another session (another runtime folder) is on another bus: it can neither be reached nor
// stand in for one of this session. The session is told by the folder of its bus sockets.
bool IsOfThisSession(const std::string& procFolder)
{
    if (procFolder == "/proc/" + std::to_string(::getpid()))
        return true;
    const std::vector<std::string> environment = Core::Details::ReadEnvironment(procFolder);
    // Without its environment a running process cannot be told apart: it counts, as it always did (the search
    // drops one that has ended meanwhile).
    if (environment.empty())
        return true;
    return Dizovi::SocketFolderFor(EnvironmentValue(environment, "XDG_RUNTIME_DIR"),
               EnvironmentValue(environment, "TMPDIR"))
        == Dizovi::SocketFolderFor(qEnvironmentVariable("XDG_RUNTIME_DIR"), qEnvironmentVariable("TMPDIR"));
}

[[noreturn]] void ThrowLogic(const std::string& message)
{
    LOG(ERROR) << message;
    BOOST_THROW_EXCEPTION(std::logic_error(message + "\n" + CaptureCallStack()));
}

} // namespace

QString GetProductListPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/vorlix/ProductList.ini");
}

Core::Version GetProductVersion(const ICustomizationManager& customization)
{
    if (const auto* provider = dynamic_cast<const IProductVersionProvider*>(&customization))
        return provider->GetProductVersion();
    return Core::Version(0, 0, 0, 0);
}

QString GetCurrentConnectId(const std::shared_ptr<ICustomizationManager>& customization)
{
    if (!customization)
        return QString::fromStdString(ProductAppID().ToString());
    Core::Version version = GetProductVersion(*customization);
    if (version[2] == -1)
        version[2] = 0;
    const ProductAppID identity(customization->GetOrganizationId(), customization->GetProductId(), version,
        customization->GetApplicationInteractionId());
    return QString::fromUtf8(identity.ToString().c_str());
}

QString GetCurrentConnectId(const std::shared_ptr<ICustomizationManager>& customization, AppID id)
{
    ProductAppID identity = ParseIdentity(GetCurrentConnectId(customization));
    identity.SetAppID(AppIdOf(id).toUtf8().toStdString());
    return QString::fromUtf8(identity.ToString().c_str());
}

QString GetProcessName(AppID id)
{
    return QString::fromUtf8(ProcessNameOf(id).c_str());
}

ListAppInfo GetListAppInfo(AppID id, const std::shared_ptr<ICustomizationManager>& customization)
{
    ListAppInfo entries;
    const QString appId = AppIdOf(id);
    if (appId.isEmpty())
        return entries;
    const QString own = GetCurrentConnectId(customization);
    for (const auto& [key, value] : ReadProductList()) {
        const ProductAppID identity = ParseIdentity(key);
        if (QString::fromUtf8(identity.GetAppID().c_str()) != appId || key == own)
            continue;
        ioPath location;
        innerFrom<QString>(location, value);
        entries.emplace_back(identity, location);
    }
    return entries;
}

ListAppInfo GetOrderedListAppInfo(AppID id, const std::shared_ptr<ICustomizationManager>& customization,
    const std::shared_ptr<CompareFunction>& compare)
{
    ListAppInfo entries = GetListAppInfo(id, customization);
    if (compare) {
        std::sort(entries.rbegin(), entries.rend(),
            [&compare](const AppInfo& first, const AppInfo& second) { return (*compare)(first, second); });
    }
    entries.emplace_back(ParseIdentity(GetCurrentConnectId(customization, id)), Core::AppLocations::GetLocations());
    return entries;
}

bool IsProcessRunning(AppID id)
{
    const std::string name = ProcessNameOf(id);
    if (name.empty())
        return false;
    return Core::IsProcessRunning(name, ModuleSwitchOf(id).toUtf8().toStdString(), IsOfThisSession);
}

bool RunProcess(AppID id, const ioPath& location, const QStringList& arguments)
{
    const std::string name = ProcessNameOf(id);
    if (name.empty())
        return false;
    const std::string program = location.empty() ? name : (location / name).string();
    QStringList allArguments;
    allArguments << ModuleSwitchOf(id) << arguments;
    return QProcess::startDetached(
        QString::fromUtf8(program.c_str()), allArguments, QString::fromUtf8(location.c_str()));
}

bool RunProcess(AppID id)
{
    return RunProcess(id, ioPath(), QStringList());
}

bool IsVaildAppId(AppID id, const QString& identityText)
{
    const QString appId = AppIdOf(id);
    if (appId.isEmpty())
        return false;
    return QString::fromUtf8(ParseIdentity(identityText).GetAppID().c_str()) == appId;
}

AppID GetAppIdFromProductAppID(const ProductAppID& identity)
{
    const QString appId = QString::fromUtf8(identity.GetAppID().c_str());
    if (appId.isEmpty())
        ThrowLogic("Empty AppID in ProductAppID.");
    for (const auto& entry : g_appManagerProdAppId) {
        if (entry.second == appId)
            return entry.first;
    }
    ThrowLogic("Unknown AppID. Check global AppID-list.");
}

AppID GetAppIdFromConnectID(const QString& identityText)
{
    return GetAppIdFromProductAppID(ParseIdentity(identityText));
}

bool IsConnectionAllowed(const QString& identityA, const QString& identityB)
{
    const ProductAppID a = ParseIdentity(identityA);
    if (!a.IsValid())
        return false;
    for (const auto& entry : ReadProductList()) {
        const ProductAppID installed = ParseIdentity(entry.first);
        if (installed.GetProductId() == a.GetProductId() && installed.GetAppID() == a.GetAppID())
            return true;
    }
    const ProductAppID b = ParseIdentity(identityB);
    return b.IsValid() && b.GetProductId() == a.GetProductId();
}

} // namespace Vorlix::App::AppManager
