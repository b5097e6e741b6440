#include "libApplication/SettingsManager.h"

#include "libApplication/ISettingsManagerObserver.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>
#include <mutex>

namespace Vorlix::App {

const char* const ISettingsManager::NAME_EMAIL_SETTINGS = "EmailSettings";
const char* const ISettingsManager::KEY_STATISTICS = "sendStatistics";
const bool ISettingsManager::DEFAULT_STATISTICS = true;
const char* const ISettingsManager::KEY_AUTOUPDATE = "autoUpdate";
const bool ISettingsManager::DEFAULT_AUTOUPDATE = true;

void ISettingsManager::RegisterObserver(ISettingsManagerObserver*)
{ }

void ISettingsManager::UnregisterObserver(ISettingsManagerObserver*)
{ }

namespace {

// QSettings treats '/' and '\' in keys as groups; keys of the editor are flat, so keep them literal.
QString keyOf(const std::string& key)
{
    QString k = QString::fromUtf8(key.data(), int(key.size()));
    k.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    k.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    return k;
}

} // namespace

class SettingsManager::Impl
{
public:
    explicit Impl(const QString& path)
        : settings(path, QSettings::IniFormat)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
    }

    void set(const std::string& key, const QVariant& value)
    {
        std::lock_guard<std::mutex> lock(mutex);
        settings.setValue(keyOf(key), value);
        settings.sync();
    }

    QVariant get(const std::string& key) const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return settings.value(keyOf(key));
    }

    // Called outside the store's lock, so an observer may read the store; the list is copied so that
    // an observer may unregister while being told.
    template <class F> void tell(F&& call)
    {
        std::vector<ISettingsManagerObserver*> targets;
        {
            std::lock_guard<std::mutex> lock(observersMutex);
            targets = observers;
        }
        for (ISettingsManagerObserver* observer : targets) {
            {
                std::lock_guard<std::mutex> lock(observersMutex);
                if (std::find(observers.begin(), observers.end(), observer) == observers.end())
                    continue;
            }
            call(observer);
        }
    }

    mutable std::mutex mutex;
    mutable QSettings settings;
    std::mutex observersMutex;
    std::vector<ISettingsManagerObserver*> observers;
};

SettingsManager::SettingsManager(const std::string& name)
    : m_impl(std::make_unique<Impl>(FilePathForName(name)))
{ }

SettingsManager::SettingsManager(PathTag, const QString& filePath)
    : m_impl(std::make_unique<Impl>(filePath))
{ }

std::shared_ptr<SettingsManager> SettingsManager::AtPath(const QString& filePath)
{
    return std::shared_ptr<SettingsManager>(new SettingsManager(PathTag {}, filePath));
}

SettingsManager::~SettingsManager() = default;

QString SettingsManager::FilePathForName(const std::string& name)
{
    // A store name is a relative path below the configuration folder; never let it climb out.
    QStringList parts;
    for (const QString& part :
        QString::fromUtf8(name.c_str()).split(QRegExp(QStringLiteral("[/\\\\]")), Qt::SkipEmptyParts)) {
        if (part != QLatin1String(".") && part != QLatin1String(".."))
            parts << part;
    }
    if (parts.isEmpty())
        parts << QStringLiteral("settings");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/')
        + parts.join(QLatin1Char('/')) + QStringLiteral(".ini");
}

QString SettingsManager::FilePath() const
{
    return m_impl->settings.fileName();
}

void SettingsManager::SetBool(const std::string& key, bool value)
{
    m_impl->set(key, value);
    m_impl->tell([&](ISettingsManagerObserver* o) { o->SettingChangedBool(key, value, std::nullopt); });
}

void SettingsManager::SetInt(const std::string& key, int value)
{
    m_impl->set(key, value);
    m_impl->tell([&](ISettingsManagerObserver* o) { o->SettingChangedInt(key, value, std::nullopt); });
}

void SettingsManager::SetString(const std::string& key, const std::string& utf8)
{
    // Valid UTF-8 stays readable in the file; other bytes are kept exactly as a byte array.
    const QByteArray bytes(utf8.data(), int(utf8.size()));
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() == bytes)
        m_impl->set(key, text);
    else
        m_impl->set(key, bytes);
    m_impl->tell([&](ISettingsManagerObserver* o) { o->SettingChangedString(key, utf8, std::nullopt); });
}

void SettingsManager::SetVectorByte(const std::string& key, const std::vector<unsigned char>& value)
{
    m_impl->set(key, QByteArray(reinterpret_cast<const char*>(value.data()), int(value.size())));
    m_impl->tell([&](ISettingsManagerObserver* o) { o->SettingChangedByteArray(key, value, std::nullopt); });
}

bool SettingsManager::GetBool(const std::string& key, bool defaultValue) const
{
    const QVariant v = m_impl->get(key);
    if (!v.isValid())
        return defaultValue;
    // INI files hand back "true"/"false" as text.
    const QString text = v.toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return defaultValue;
}

int SettingsManager::GetInt(const std::string& key, int defaultValue) const
{
    const QVariant v = m_impl->get(key);
    if (!v.isValid())
        return defaultValue;
    bool ok = false;
    const int value = v.toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

std::string SettingsManager::GetString(const std::string& key, const std::string& defaultValue) const
{
    const QVariant v = m_impl->get(key);
    if (!v.isValid())
        return defaultValue;
    const QByteArray bytes = v.type() == QVariant::ByteArray ? v.toByteArray() : v.toString().toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

std::vector<unsigned char> SettingsManager::GetVectorByte(
    const std::string& key, const std::vector<unsigned char>& defaultValue) const
{
    const QVariant v = m_impl->get(key);
    if (!v.isValid())
        return defaultValue;
    const QByteArray bytes = v.toByteArray();
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

bool SettingsManager::HasKey(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->settings.contains(keyOf(key));
}

void SettingsManager::Remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    m_impl->settings.remove(keyOf(key));
    m_impl->settings.sync();
}

void SettingsManager::RegisterObserver(ISettingsManagerObserver* observer)
{
    if (!observer)
        return;
    std::lock_guard<std::mutex> lock(m_impl->observersMutex);
    if (std::find(m_impl->observers.begin(), m_impl->observers.end(), observer) == m_impl->observers.end())
        m_impl->observers.push_back(observer);
}

void SettingsManager::UnregisterObserver(ISettingsManagerObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_impl->observersMutex);
    m_impl->observers.erase(
        std::remove(m_impl->observers.begin(), m_impl->observers.end(), observer), m_impl->observers.end());
}

} // namespace Vorlix::App
