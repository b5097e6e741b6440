#include "libApplication/LookAndFeelManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTranslator>

#include <algorithm>

namespace Vorlix::App {

const char* const ILookAndFeelManager::locale = "Locale";
const char* const ILookAndFeelManager::theme = "ThemeName";
const char* const ILookAndFeelManager::localeUnknown = "unknown";
const char* const ILookAndFeelManager::English = "en_US";

LookAndFeelManager::LookAndFeelManager(std::string locale, std::string theme)
    : m_locale(std::move(locale))
    , m_theme(std::move(theme))
{ }

LookAndFeelManager::LookAndFeelManager(
    const ioPath& resources, std::string themeKey, std::vector<std::string> domains, std::vector<std::string> extra)
    : m_locale("en")
    , m_theme("Default")
    , m_resources(QString::fromUtf8(resources.c_str()))
    , m_themeKey(std::move(themeKey))
    , m_domains(std::move(domains))
{
    m_domains.insert(m_domains.end(), extra.begin(), extra.end());
}

LookAndFeelManager::~LookAndFeelManager()
{
    if (QCoreApplication::instance()) {
        for (auto& translator : m_translators)
            QCoreApplication::removeTranslator(translator.get());
    }
}

void LookAndFeelManager::Initialize(const std::string& locale, const std::string& theme)
{
    std::string chosen = locale;
    if (chosen.empty() || chosen == localeUnknown)
        chosen = QLocale::system().name().section(QLatin1Char('_'), 0, 0).toStdString();
    if (chosen.empty() || chosen == "C")
        chosen = "en";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locale = chosen;
        m_theme = theme.empty() ? std::string("Default") : theme;
    }
    installTranslations();
    loadStyleSheet();
}

void LookAndFeelManager::installTranslations()
{
    if (!QCoreApplication::instance())
        return;
    for (auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    const QString folder = m_resources + QStringLiteral("/translations");
    const QString localeName = QString::fromStdString(GetLocale());
    for (const std::string& domain : m_domains) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QString::fromStdString(domain) + QLatin1Char('_') + localeName, folder)) {
            QCoreApplication::installTranslator(translator.get());
            m_translators.push_back(std::move(translator));
        }
    }
}

void LookAndFeelManager::loadStyleSheet()
{
    const QString themeName = QString::fromStdString(GetTheme());
    const QStringList candidates {QStringLiteral(":/themes/%1/style.qss").arg(themeName),
        m_resources + QStringLiteral("/themes/%1/style.qss").arg(themeName)};
    QString sheet;
    for (const QString& path : candidates) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            sheet = QString::fromUtf8(file.readAll());
            break;
        }
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_styleSheet = sheet;
}

std::string LookAndFeelManager::GetLocale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locale;
}

void LookAndFeelManager::SetLocale(const std::string& locale)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_locale == locale)
            return;
        m_locale = locale;
    }
    if (!m_resources.isEmpty())
        installTranslations();
    NotifyLocaleChanged(locale);
}

std::string LookAndFeelManager::GetTheme() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_theme;
}

void LookAndFeelManager::SetTheme(const std::string& theme)
{
    bool changed = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        changed = m_theme != theme;
        m_theme = theme;
    }
    if (!m_resources.isEmpty())
        loadStyleSheet();
    if (changed)
        NotifyThemeChanged(theme);
}

QString LookAndFeelManager::GetStyleSheet() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_styleSheet;
}

std::vector<std::string> LookAndFeelManager::GetAvailableLocales() const
{
    std::vector<std::string> locales;
    const std::string current = GetLocale();
    if (!m_domains.empty() && !m_resources.isEmpty()) {
        const QString prefix = QString::fromStdString(m_domains.front()) + QLatin1Char('_');
        const QDir folder(m_resources + QStringLiteral("/translations"));
        for (const QString& name : folder.entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name))
            locales.push_back(name.mid(prefix.size()).chopped(3).toStdString());
    }
    if (std::find(locales.begin(), locales.end(), "en") == locales.end())
        locales.insert(locales.begin(), "en");
    if (std::find(locales.begin(), locales.end(), current) == locales.end())
        locales.push_back(current);
    return locales;
}

} // namespace Vorlix::App
