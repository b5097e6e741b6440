#include "libApplication/CustomizationManager.h"

#include "libApplication/Application.h"
#include "libApplication/ICustomizationReader.h"
#include "libApplication/ILinksManager.h"
#include "libApplication/Platform.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

#include <mutex>

namespace Vorlix::App {

namespace {

const std::map<std::string, std::string>& builtIns()
{
    static const std::map<std::string, std::string> values = {
        {"OrganizationId", "vorlix"},
        {"OrganizationName", "Vorlix"},
        {"PartnerName", ""},
        {"ProductId", "klipwerk"},
        {"ProductName", "Klipwerk"},
        {"ProductNameVersioned", "Klipwerk"},
        {"ProductNonLocalizedName", "Klipwerk"},
        {"ProductNameWithOrganization", "Vorlix Klipwerk"},
        {"ProductNameAbout", "Vorlix Klipwerk"},
        {"ApplicationId", "klipwerk"},
        {"ApplicationName", "Klipwerk"},
        {"ApplicationTitle", "Vorlix Klipwerk"},
        {"ApplicationBaseTitle", "Klipwerk"},
        {"ApplicationCustomTitle", ""},
        {"ApplicationIconFilename", "klipwerk.png"},
        {"ApplicationAutoLaunchId", "klipwerk-autolaunch"},
        {"ApplicationInteractionId", "klipwerk"},
        {"ModuleName", "klipwerk"},
        {"ProductSettingsId", "vorlix/product"},
        {"ApplicationSettingsId", "vorlix/klipwerk"},
        {"BuildIsSE", "false"},
        {"IsStandalone", "true"},
        {"SupportEmailAddress", "mailto:support@vorlix.example"},
        {"TrackerInitializerString", ""},
        {"CustomAboutCaption", ""},
        {"UrlOnFirstStart", ""},
        {"ProjectFileExtension", "klwp"},
        {"SingleInstanceId", "vorlix-klipwerk"},
        {"ProjectDefaultRootFolderName", "Vorlix Klipwerk"},
    };
    return values;
}

QString findFile(const std::string& fileName)
{
    const QString name = QString::fromUtf8(fileName.c_str());
    if (QFileInfo(name).isAbsolute() || QFileInfo::exists(name))
        return name;
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
    folders << QString::fromUtf8(GetPathToResources().c_str());
    for (const QString& folder : folders) {
        const QString candidate = folder + QLatin1Char('/') + name;
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    return QString();
}

} // namespace

class CustomizationManager::Impl
{
public:
    std::map<std::string, std::string> values = builtIns();
    mutable std::mutex mutex;
    std::string locale;

    std::string value(const std::string& key, const std::string& fallback) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!locale.empty()) {
            auto it = values.find(key + "_" + locale);
            if (it != values.end())
                return it->second;
        }
        auto it = values.find(key);
        return it != values.end() ? it->second : fallback;
    }

    bool flag(const std::string& key) const
    {
        const QString text = QString::fromUtf8(value(key, "false").c_str()).trimmed().toLower();
        return text == QLatin1String("true") || text == QLatin1String("1") || text == QLatin1String("yes");
    }
};

class CustomizationManager::Reader : public ICustomizationReader
{
public:
    explicit Reader(std::shared_ptr<const CustomizationManager::Impl> impl)
        : m_impl(std::move(impl))
    { }

    std::string GetString(const std::string& key) const override
    {
        std::string value = m_impl->value(key, std::string());
        if (value.empty())
            value = Application::GetLinksManager()->GetLink(key);
        return value;
    }

private:
    std::shared_ptr<const CustomizationManager::Impl> m_impl;
};

CustomizationManager::CustomizationManager(const std::string& fileName)
    : m_impl(std::make_shared<Impl>())
{
    const QString path = findFile(fileName);
    if (path.isEmpty())
        return;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Customization"));
    for (const QString& key : file.childKeys()) {
        // A value with commas comes back as a list; the customization wants the text as written.
        const QVariant v = file.value(key);
        const QString text = v.type() == QVariant::StringList ? v.toStringList().join(QLatin1Char(',')) : v.toString();
        m_impl->values[key.toStdString()] = text.toUtf8().toStdString();
    }
}

CustomizationManager::CustomizationManager(const std::map<std::string, std::string>& values)
    : m_impl(std::make_shared<Impl>())
{
    for (const auto& [key, value] : values)
        m_impl->values[key] = value;
}

CustomizationManager::~CustomizationManager() = default;

std::string CustomizationManager::Value(const std::string& key, const std::string& fallback) const
{
    return m_impl->value(key, fallback);
}

std::shared_ptr<const ICustomizationReader> CustomizationManager::GetReader() const
{
    return std::make_shared<Reader>(m_impl);
}

void CustomizationManager::SetCurrentLocale(const std::string& locale)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->locale = locale;
}

void CustomizationManager::UpdateControls(QObject*)
{
    // This edition changes no controls.
}

// clang-format off
std::string CustomizationManager::GetOrganizationId() const { return Value("OrganizationId"); }
std::string CustomizationManager::GetOrganizationName() const { return Value("OrganizationName"); }
std::string CustomizationManager::GetPartnerName() const { return Value("PartnerName"); }
std::string CustomizationManager::GetProductId() const { return Value("ProductId"); }
std::string CustomizationManager::GetProductName() const { return Value("ProductName"); }
std::string CustomizationManager::GetProductNameVersioned() const { return Value("ProductNameVersioned"); }
std::string CustomizationManager::GetProductNonLocalizedName() const { return Value("ProductNonLocalizedName"); }
std::string CustomizationManager::GetProductNameWithOrganization() const { return Value("ProductNameWithOrganization"); }
std::string CustomizationManager::GetProductNameAbout() const { return Value("ProductNameAbout"); }
std::string CustomizationManager::GetApplicationId() const { return Value("ApplicationId"); }
std::string CustomizationManager::GetApplicationName() const { return Value("ApplicationName"); }
std::string CustomizationManager::GetApplicationTitle() const { return Value("ApplicationTitle"); }
std::string CustomizationManager::GetApplicationBaseTitle() const { return Value("ApplicationBaseTitle"); }
std::string CustomizationManager::GetApplicationCustomTitle() const { return Value("ApplicationCustomTitle"); }
std::string CustomizationManager::GetApplicationIconFilename() const { return Value("ApplicationIconFilename"); }
std::string CustomizationManager::GetApplicationAutoLaunchId() const { return Value("ApplicationAutoLaunchId"); }
std::string CustomizationManager::GetApplicationInteractionId() const { return Value("ApplicationInteractionId"); }
std::string CustomizationManager::GetModuleName() const { return Value("ModuleName"); }
std::string CustomizationManager::GetProductSettingsId() const { return Value("ProductSettingsId"); }
std::string CustomizationManager::GetApplicationSettingsId() const { return Value("ApplicationSettingsId"); }
bool CustomizationManager::BuildIsSE() const { return m_impl->flag("BuildIsSE"); }
bool CustomizationManager::IsStandalone() const { return m_impl->flag("IsStandalone"); }
std::string CustomizationManager::GetSupportEmailAddress() const { return Value("SupportEmailAddress"); }
std::string CustomizationManager::GetTrackerInitializerString() const { return Value("TrackerInitializerString"); }
std::string CustomizationManager::GetCustomAboutCaption() const { return Value("CustomAboutCaption"); }
std::string CustomizationManager::GetUrlOnFirstStart() const { return Value("UrlOnFirstStart"); }
std::string CustomizationManager::GetProjectFileExtension() const { return Value("ProjectFileExtension"); }
std::string CustomizationManager::GetSingleInstanceId() const { return Value("SingleInstanceId"); }
std::string CustomizationManager::GetProjectDefaultRootFolderName() const { return Value("ProjectDefaultRootFolderName"); }
// clang-format on

} // namespace Vorlix::App
