#pragma once

#include "Serialize/Markers.h"
#include "Types/Forward.h"

#include <QString>

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>

// Maps value kinds to their archive texts; shared by the XML formatter and parser.
namespace XMLHelper {

// The "type" attribute text of a value kind.
template <class T> QString const& Type2TypeName();

QString Value2String(bool value);
QString Value2String(int value);
QString Value2String(unsigned int value);
QString Value2String(long long value);
QString Value2String(unsigned long long value);
// Six significant digits, the shorter of fixed and exponent notation (as %g writes it).
QString Value2String(double value);
// The text up to its first NUL byte.
QString Value2String(std::string const& value);

// Base64 of the double's eight bytes in big-endian order.
QString DoubleToBinary(double value);
// The inverse; fewer than eight decoded bytes give 0.0.
double BinaryToDouble(QStringRef text);

// Structural kinds open an element that later reads end; value kinds close their own.
template <class T> constexpr bool IsOpenTag()
{
    return std::is_same<T, Serialize::BodyStart>::value || std::is_same<T, Serialize::ArrayStart>::value
        || std::is_same<T, Serialize::ItemStart>::value;
}

// Converts record keys (UTF-8 literals, usually the same pointer each time) to QString once.
template <class Entry> class KeyCache
{
public:
    template <class Make> Entry const& get(char const* key, Make make)
    {
        auto it = m_entries.find(key);
        if (it != m_entries.end() && std::strcmp(it->second.first.c_str(), key) == 0)
            return it->second.second;
        // Keys built at run time would pile up; literals are few.
        if (m_entries.size() >= 4096)
            m_entries.clear();
        auto& slot = m_entries[key];
        slot.first = key;
        slot.second = make(key);
        return slot.second;
    }

private:
    std::unordered_map<char const*, std::pair<std::string, Entry>> m_entries;
};

} // namespace XMLHelper
