#pragma once

#include <string>
#include <vector>

namespace Vorlix::App {

class ISettingsManagerObserver;

// A persistent store of typed values under UTF-8 keys. A key without an entry reads as the default given.
// Implementations accept calls from any thread.
class ISettingsManager
{
public:
    // Name of the store that keeps the e-mail settings.
    static const char* const NAME_EMAIL_SETTINGS;
    // Whether usage statistics are gathered, and whether updates are looked for.
    static const char* const KEY_STATISTICS;
    static const bool DEFAULT_STATISTICS;
    static const char* const KEY_AUTOUPDATE;
    static const bool DEFAULT_AUTOUPDATE;

    virtual ~ISettingsManager() = default;

    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetString(const std::string& key, const std::string& utf8) = 0;
    virtual void SetVectorByte(const std::string& key, const std::vector<unsigned char>& value) = 0;

    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual std::vector<unsigned char> GetVectorByte(
        const std::string& key, const std::vector<unsigned char>& defaultValue) const = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void Remove(const std::string& key) = 0;

    // Observers hear of later writes, on the writing thread. Registering twice keeps one entry. Stores
    // that tell nobody keep these defaults.
    virtual void RegisterObserver(ISettingsManagerObserver* observer);
    virtual void UnregisterObserver(ISettingsManagerObserver* observer);
};

} // namespace Vorlix::App
