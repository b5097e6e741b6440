#include "appconfig/ConfigFile.h"

#include <corebase/Exception.h>

#include <QFileInfo>
#include <QSettings>

namespace Vorlix::App {

class ConfigFile::Impl
{
public:
    explicit Impl(const QString& path)
        : settings(path, QSettings::IniFormat)
    { }
    QSettings settings;
};

ConfigFile::ConfigFile(const ioPath& path)
{
    const QString file = QString::fromUtf8(path.c_str());
    const QFileInfo info(file);
    if (file.isEmpty() || !info.isFile() || !info.isReadable())
        VORLIX_THROW(RuntimeException, "Cannot open the configuration file " + path.string());
    m_impl = std::make_unique<Impl>(file);
    if (m_impl->settings.status() != QSettings::NoError)
        VORLIX_THROW(RuntimeException, "Malformed configuration file " + path.string());
}

ConfigFile::~ConfigFile() = default;

bool ConfigFile::HasKey(const std::string& key) const
{
    return m_impl->settings.contains(QString::fromUtf8(key.c_str()));
}

std::string ConfigFile::GetValue(const std::string& key) const
{
    return m_impl->settings.value(QString::fromUtf8(key.c_str())).toString().toUtf8().toStdString();
}

} // namespace Vorlix::App
