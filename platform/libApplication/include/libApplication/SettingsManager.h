#pragma once

#include <libApplication/ISettingsManager.h>

#include <QString>

#include <memory>

namespace Vorlix::App {

// A settings store kept as an INI file named after the store in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config). Every write is flushed to disk at once.
class SettingsManager : public ISettingsManager
{
public:
    explicit SettingsManager(const std::string& name);
    // A store at an explicit file path.
    static std::shared_ptr<SettingsManager> AtPath(const QString& filePath);
    ~SettingsManager() override;

    // Where the store of that name lives.
    static QString FilePathForName(const std::string& name);
    QString FilePath() const;

    void SetBool(const std::string& key, bool value) override;
    void SetInt(const std::string& key, int value) override;
    void SetString(const std::string& key, const std::string& utf8) override;
    void SetVectorByte(const std::string& key, const std::vector<unsigned char>& value) override;

    bool GetBool(const std::string& key, bool defaultValue) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    std::vector<unsigned char> GetVectorByte(
        const std::string& key, const std::vector<unsigned char>& defaultValue) const override;

    bool HasKey(const std::string& key) const override;
    void Remove(const std::string& key) override;

    void RegisterObserver(ISettingsManagerObserver* observer) override;
    void UnregisterObserver(ISettingsManagerObserver* observer) override;

private:
    struct PathTag
    {
    };
    SettingsManager(PathTag, const QString& filePath);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::App
