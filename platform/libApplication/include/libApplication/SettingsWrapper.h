#pragma once

#include <libApplication/ISettingsManager.h>

#include <corebase/NotNull.h>

#include <QByteArray>
#include <QRect>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Vorlix::App {

// How a value type is kept in an ISettingsManager.
template <class T> struct SettingsCodec;

template <> struct SettingsCodec<bool> {
    static bool Read(const ISettingsManager& s, const std::string& key, bool fallback)
    {
        return s.GetBool(key, fallback);
    }
    static void Write(ISettingsManager& s, const std::string& key, bool value) { s.SetBool(key, value); }
};

template <> struct SettingsCodec<int> {
    static int Read(const ISettingsManager& s, const std::string& key, int fallback) { return s.GetInt(key, fallback); }
    static void Write(ISettingsManager& s, const std::string& key, int value) { s.SetInt(key, value); }
};

template <> struct SettingsCodec<std::string> {
    static std::string Read(const ISettingsManager& s, const std::string& key, const std::string& fallback)
    {
        return s.GetString(key, fallback);
    }
    static void Write(ISettingsManager& s, const std::string& key, const std::string& value)
    {
        s.SetString(key, value);
    }
};

template <> struct SettingsCodec<QString> {
    static QString Read(const ISettingsManager& s, const std::string& key, const QString& fallback)
    {
        return s.HasKey(key) ? QString::fromStdString(s.GetString(key, std::string())) : fallback;
    }
    static void Write(ISettingsManager& s, const std::string& key, const QString& value)
    {
        s.SetString(key, value.toStdString());
    }
};

template <> struct SettingsCodec<std::vector<unsigned char>> {
    static std::vector<unsigned char> Read(
        const ISettingsManager& s, const std::string& key, const std::vector<unsigned char>& fallback)
    {
        return s.GetVectorByte(key, fallback);
    }
    static void Write(ISettingsManager& s, const std::string& key, const std::vector<unsigned char>& value)
    {
        s.SetVectorByte(key, value);
    }
};

template <> struct SettingsCodec<QByteArray> {
    static QByteArray Read(const ISettingsManager& s, const std::string& key, const QByteArray& fallback);
    static void Write(ISettingsManager& s, const std::string& key, const QByteArray& value);
};

// Kept as bytes; a stored value that does not read back as a rectangle gives the default.
template <> struct SettingsCodec<QRect> {
    static QRect Read(const ISettingsManager& s, const std::string& key, const QRect& fallback);
    static void Write(ISettingsManager& s, const std::string& key, const QRect& value);
};

// One typed value of a settings store: its key and the default read while the key has no entry.
template <class T> class SettingsWrapper
{
public:
    SettingsWrapper(const std::shared_ptr<ISettingsManager>& manager, std::string key, T defaultValue)
        : m_manager(manager)
        , m_key(std::move(key))
        , m_default(std::move(defaultValue))
    {
    }

    T Get() const { return SettingsCodec<T>::Read(*m_manager, m_key, m_default); }
    void Set(const T& value) const { SettingsCodec<T>::Write(*m_manager, m_key, value); }
    const std::string& Key() const { return m_key; }
    const T& Default() const { return m_default; }

private:
    NotNull<std::shared_ptr<ISettingsManager>> m_manager;
    std::string m_key;
    T m_default;
};

} // namespace Vorlix::App
