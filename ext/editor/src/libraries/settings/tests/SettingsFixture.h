#pragma once

#include <libApplication/Application.h>
#include <libApplication/CustomizationManager.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace Klipwerk::Test {

// Gives each test its own home, configuration and data folders (so that no case sees another's
// values, nor the real user's), XDG user folders with names of their own, fresh application and
// product stores and a customization.
class SettingsFixture : public TempDir
{
protected:
    void SetUp() override
    {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "KLIPWERK_RESOURCES"})
            m_savedEnv.emplace_back(name, qgetenv(name), qEnvironmentVariableIsSet(name));
        QDir(path()).mkpath(QStringLiteral("config"));
        QDir(path()).mkpath(QStringLiteral("data"));
        qputenv("HOME", path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (path() + QStringLiteral("/config")).toUtf8());
        qputenv("XDG_DATA_HOME", (path() + QStringLiteral("/data")).toUtf8());
        qputenv("KLIPWERK_RESOURCES", (path() + QStringLiteral("/res")).toUtf8());
        setUserDirs(QStringLiteral("Filme"), QStringLiteral("Musik"), QStringLiteral("Bilder"));

        appStore = Vorlix::App::SettingsManager::AtPath(path() + QStringLiteral("/config/app.ini"));
        productStore = Vorlix::App::SettingsManager::AtPath(path() + QStringLiteral("/config/product.ini"));
        Vorlix::App::Application::SetSettingsManager(appStore);
        Vorlix::App::Application::SetProductSettingsManager(productStore);
        setCustomization({});
    }

    void TearDown() override
    {
        Vorlix::App::Application::SetSettingsManager(nullptr);
        Vorlix::App::Application::SetProductSettingsManager(nullptr);
        Vorlix::App::Application::SetCustomizationManager(nullptr);
        for (const auto& [name, value, wasSet] : m_savedEnv) {
            if (wasSet)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
    }

    // The user's videos, music and pictures folders, relative to the test's home.
    void setUserDirs(const QString& videos, const QString& music, const QString& pictures)
    {
        QFile file(path() + QStringLiteral("/config/user-dirs.dirs"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QTextStream out(&file);
        out << "XDG_VIDEOS_DIR=\"$HOME/" << videos << "\"\n";
        out << "XDG_MUSIC_DIR=\"$HOME/" << music << "\"\n";
        out << "XDG_PICTURES_DIR=\"$HOME/" << pictures << "\"\n";
        for (const QString& folder : {videos, music, pictures})
            QDir(path()).mkpath(folder);
    }

    void setCustomization(const std::map<std::string, std::string>& values)
    {
        Vorlix::App::Application::SetCustomizationManager(std::make_shared<Vorlix::App::CustomizationManager>(values));
    }

    QString home() const { return path(); }

    std::shared_ptr<Vorlix::App::SettingsManager> appStore;
    std::shared_ptr<Vorlix::App::SettingsManager> productStore;

private:
    std::vector<std::tuple<const char*, QByteArray, bool>> m_savedEnv;
};

} // namespace Klipwerk::Test
