#pragma once

#include <libTWCaptureSettings/SettingsKeys.h>

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <chrono>
#include <string>
#include <type_traits>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell::Detail {

// How one value type is kept in a settings manager; a null manager keeps nothing.
template <class T, class Enable = void> struct Codec;

#define VORLIX_TW_SETTINGS_CODEC(Type)                                                                             \
    template <> struct Codec<Type>                                                                                 \
    {                                                                                                              \
        static Type Read(const App::ISettingsManager* manager, const std::string& key, const Type& fallback);      \
        static void Write(App::ISettingsManager* manager, const std::string& key, const Type& value);              \
    };
VORLIX_TW_SETTINGS_CODEC(bool)
VORLIX_TW_SETTINGS_CODEC(int)
VORLIX_TW_SETTINGS_CODEC(double)
VORLIX_TW_SETTINGS_CODEC(std::string)
VORLIX_TW_SETTINGS_CODEC(QString)
VORLIX_TW_SETTINGS_CODEC(QStringList)
VORLIX_TW_SETTINGS_CODEC(QColor)
VORLIX_TW_SETTINGS_CODEC(QSize)
VORLIX_TW_SETTINGS_CODEC(QRect)
VORLIX_TW_SETTINGS_CODEC(QByteArray)
VORLIX_TW_SETTINGS_CODEC(std::chrono::microseconds)
#undef VORLIX_TW_SETTINGS_CODEC

template <class T> struct Codec<T, std::enable_if_t<std::is_enum_v<T>>>
{
    static T Read(const App::ISettingsManager* manager, const std::string& key, const T& fallback)
    {
        return static_cast<T>(Codec<int>::Read(manager, key, static_cast<int>(fallback)));
    }
    static void Write(App::ISettingsManager* manager, const std::string& key, const T& value)
    {
        Codec<int>::Write(manager, key, static_cast<int>(value));
    }
};

// One setting: its stored value, loaded once and written through on every real change.
template <class T> class Persisted
{
public:
    Persisted(const char* key, T fallback)
        : m_key(key)
        , m_value(std::move(fallback))
    { }

    void Load(const App::ISettingsManager* manager) { m_value = Codec<T>::Read(manager, m_key, m_value); }
    const T& Get() const { return m_value; }

    // Whether the value changed (a NaN always counts as a change).
    bool Set(App::ISettingsManager* manager, const T& value)
    {
        if (m_value == value)
            return false;
        m_value = value;
        Codec<T>::Write(manager, m_key, value);
        return true;
    }

    // The same, telling every observer in `handlers` of a real change through `notify`.
    template <class Handlers, class Notify>
    bool Set(App::ISettingsManager* manager, const T& value, const Handlers& handlers, Notify notify)
    {
        if (!Set(manager, value))
            return false;
        handlers.PerformForEachEventHandler(notify, value);
        return true;
    }

private:
    std::string m_key;
    T m_value;
};

// Reads every setting of a group from the manager.
template <class... T> void LoadAll(const App::ISettingsManager* manager, Persisted<T>&... settings)
{
    (settings.Load(manager), ...);
}

} // namespace Vorlix::Tarnwell::Detail
