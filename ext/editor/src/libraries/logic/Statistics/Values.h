#pragma once

#include "Types/String.h"

#include <QString>

#include <string>

namespace Statistics {

// Event values as UTF-8 text, through a pattern ("%1" unless given).
template <class T> struct S;

template <> struct S<int>
{
    static std::string text(int v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v).toStdString();
    }
};
template <> struct S<long long>
{
    static std::string text(long long v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v).toStdString();
    }
};
template <> struct S<unsigned long>
{
    static std::string text(unsigned long v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v).toStdString();
    }
};
// Only the beat-detection flag is sent as 0/1; the other flags are yesNo.
template <> struct S<bool>
{
    static std::string text(bool v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v ? 1 : 0).toStdString();
    }
};
template <> struct S<double>
{
    static std::string text(double v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v, 0, 'g').toStdString();
    }
};
template <> struct S<char const*>
{
    static std::string text(char const* v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(QString::fromUtf8(v ? v : "")).toStdString();
    }
};
template <> struct S<QString>
{
    static std::string text(QString const& v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(v).toStdString();
    }
};
template <> struct S<Types::String>
{
    static std::string text(Types::String const& v, QString const& pattern = QStringLiteral("%1"))
    {
        return pattern.arg(static_cast<QString const&>(v)).toStdString();
    }
};

inline std::string yesNo(bool v)
{
    return v ? "YES" : "NO";
}

// A text of a table by value; outside the table the empty text.
template <std::size_t N> std::string choice(int value, char const* const (&table)[N])
{
    return value >= 0 && std::size_t(value) < N ? table[value] : "";
}

inline std::string sizeText(long long width, long long height)
{
    return QStringLiteral("%1x%2").arg(width).arg(height).toStdString();
}

} // namespace Statistics
