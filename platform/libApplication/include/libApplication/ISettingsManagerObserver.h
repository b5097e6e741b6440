#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Vorlix::App {

// Hears of every value written to a settings store it is registered with. Called on the thread that
// writes, after the value is stored; `other` is unused by the stores of this library.
class ISettingsManagerObserver
{
public:
    virtual void SettingChangedBool(const std::string& key, bool value, std::optional<bool> other) = 0;
    virtual void SettingChangedInt(const std::string& key, int value, std::optional<int> other) = 0;
    virtual void SettingChangedString(
        const std::string& key, const std::string& value, std::optional<std::string> other)
        = 0;
    virtual void SettingChangedByteArray(const std::string& key, const std::vector<unsigned char>& value,
        std::optional<std::vector<unsigned char>> other)
        = 0;
    virtual void SettingChangedInt64(const std::string& key, long long value, std::optional<long long> other) = 0;
    virtual void SettingChangedDouble(const std::string& key, double value, std::optional<double> other) = 0;
    virtual ~ISettingsManagerObserver() = default;
};

} // namespace Vorlix::App
