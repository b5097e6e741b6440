#include "Serialize/FormatterQDS.h"

#include "Serialize/IContentReceiver.h"
#include "Serialize/XmlArchive.h"
#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace {

QByteArray const& archiveName()
{
    static QByteArray const name("Archive");
    return name;
}
QByteArray const& rootObjectName()
{
    static QByteArray const name("RootObject");
    return name;
}
QByteArray const& rootRefName()
{
    static QByteArray const name("RootRef");
    return name;
}
QByteArray const& itemName()
{
    static QByteArray const name("Item");
    return name;
}
QByteArray const& noName()
{
    static QByteArray const name;
    return name;
}

#define KW_ATTR(text) text, int(sizeof(text) - 1)

bool isAscii(char const* text, size_t size)
{
    for (size_t i = 0; i < size; ++i) {
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    }
    return true;
}

// Names go out unescaped; text that is not plain ASCII takes the UTF-8 round trip through
// QString, so invalid sequences become replacement characters as always.
QByteArray nameBytes(char const* text)
{
    size_t const size = std::strlen(text);
    if (isAscii(text, size))
        return QByteArray(text, int(size));
    return QString::fromUtf8(text).toUtf8();
}

// Appends the escaped form of one UTF-16 unit or ASCII byte; characters not allowed in XML
// (other controls, U+FFFE, U+FFFF) are left out.
inline char* escapeUnit(char* out, char16_t c)
{
    switch (c) {
    case u'<':
        std::memcpy(out, "&lt;", 4);
        return out + 4;
    case u'>':
        std::memcpy(out, "&gt;", 4);
        return out + 4;
    case u'&':
        std::memcpy(out, "&amp;", 5);
        return out + 5;
    case u'"':
        std::memcpy(out, "&quot;", 6);
        return out + 6;
    case u'\t':
        std::memcpy(out, "&#9;", 4);
        return out + 4;
    case u'\n':
        std::memcpy(out, "&#10;", 5);
        return out + 5;
    case u'\r':
        std::memcpy(out, "&#13;", 5);
        return out + 5;
    default:
        break;
    }
    if (c < 0x20 || c >= 0xFFFE)
        return out;
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

inline bool isHigh(char16_t c)
{
    return c >= 0xD800 && c < 0xDC00;
}
inline bool isLow(char16_t c)
{
    return c >= 0xDC00 && c < 0xE000;
}

template <class T> int numberText(char* buffer, T value)
{
    auto const result = std::to_chars(buffer, buffer + 32, value);
    return int(result.ptr - buffer);
}

// Whether value lies exactly halfway between two six-digit decimals.
bool isSixDigitTie(double value)
{
    // Forty digits hold the expansion far beyond where a double can differ from such a tie.
    char digits[64];
    auto const result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 40);
    char const* p = digits;
    if (*p == '-')
        ++p;
    // "d.ddddd5000...e..": the seventh significant digit is the first to be dropped.
    p += 7;
    if (*p != '5')
        return false;
    for (++p; p < result.ptr && *p != 'e'; ++p) {
        if (*p != '0')
            return false;
    }
    return true;
}

// Six significant digits like %g in the C locale, the way the archive has always had them: ties
// round away from zero and negative zero is "0".
int doubleText(char* buffer, double value)
{
    if (!std::isfinite(value)) {
        QByteArray const text = XMLHelper::Value2String(value).toLatin1();
        std::memcpy(buffer, text.constData(), size_t(text.size()));
        return text.size();
    }
    if (value == 0.0) {
        buffer[0] = '0';
        return 1;
    }
    if (isSixDigitTie(value))
        value = std::nextafter(value, value > 0 ? HUGE_VAL : -HUGE_VAL);
    auto const result = std::to_chars(buffer, buffer + 32, value, std::chars_format::general, 6);
    return int(result.ptr - buffer);
}

// Base64 of the eight bytes in big-endian order.
int binaryText(char* buffer, double value)
{
    static char const alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    unsigned long long bits;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[9];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    bytes[8] = 0;
    char* out = buffer;
    for (int i = 0; i < 9; i += 3) {
        unsigned const triple = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        *out++ = alphabet[(triple >> 18) & 0x3F];
        *out++ = alphabet[(triple >> 12) & 0x3F];
        *out++ = alphabet[(triple >> 6) & 0x3F];
        *out++ = alphabet[triple & 0x3F];
    }
    buffer[11] = '=';
    return 12;
}

} // namespace

FormatterQDS::FormatterQDS(QByteArray& bytes, Serialize::IContentReceiver& receiver)
    : m_bytes(bytes)
    , m_receiver(receiver)
{
    m_bytes.clear();
    m_open.reserve(32);
    m_bytes.append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    startElement(archiveName(), false);
}

FormatterQDS::~FormatterQDS()
{
    while (!m_open.empty())
        endElement();
    m_bytes.append('\n');
}

QByteArray FormatterQDS::takeName(QByteArray const& fallback)
{
    if (m_pendingKey.isEmpty())
        return fallback;
    QByteArray name;
    name.swap(m_pendingKey);
    return name;
}

void FormatterQDS::indent(int level)
{
    int const size = m_bytes.size();
    m_bytes.resize(size + 1 + 4 * level);
    char* out = m_bytes.data() + size;
    *out = '\n';
    std::memset(out + 1, ' ', size_t(4 * level));
}

void FormatterQDS::closeStartTag()
{
    if (!m_inStartTag)
        return;
    if (m_inEmptyElement) {
        m_bytes.append("/>", 2);
        m_open.pop_back();
        m_lastWasStart = false;
    } else {
        m_bytes.append('>');
    }
    m_inStartTag = m_inEmptyElement = false;
}

void FormatterQDS::startElement(QByteArray const& name, bool empty)
{
    closeStartTag();
    indent(int(m_open.size()));
    m_open.push_back(name);
    m_bytes.append('<');
    m_bytes.append(name);
    m_inStartTag = m_lastWasStart = true;
    m_inEmptyElement = empty;
}

void FormatterQDS::endElement()
{
    if (m_open.empty())
        return;
    // Nothing written inside: closed as an empty tag.
    if (m_inStartTag && !m_inEmptyElement) {
        m_bytes.append("/>", 2);
        m_lastWasStart = m_inStartTag = false;
        m_open.pop_back();
        return;
    }
    closeStartTag();
    if (!m_lastWasStart)
        indent(int(m_open.size()) - 1);
    if (m_open.empty())
        return;
    m_lastWasStart = false;
    m_bytes.append("</", 2);
    m_bytes.append(m_open.back());
    m_bytes.append('>');
    m_open.pop_back();
}

void FormatterQDS::attribute(char const* name, int nameSize, char const* value, int valueSize)
{
    int const size = m_bytes.size();
    m_bytes.resize(size + nameSize + valueSize + 4);
    char* out = m_bytes.data() + size;
    *out++ = ' ';
    std::memcpy(out, name, size_t(nameSize));
    out += nameSize;
    *out++ = '=';
    *out++ = '"';
    std::memcpy(out, value, size_t(valueSize));
    out += valueSize;
    *out = '"';
}

void FormatterQDS::escapedAttribute(char const* name, int nameSize, QString const& value)
{
    int const count = value.size();
    int const size = m_bytes.size();
    // At most six bytes per unit ("&quot;"); a pair of units is four bytes of UTF-8.
    m_bytes.resize(size + nameSize + 4 + 6 * count);
    char* out = m_bytes.data() + size;
    *out++ = ' ';
    std::memcpy(out, name, size_t(nameSize));
    out += nameSize;
    *out++ = '=';
    *out++ = '"';
    char16_t const* units = reinterpret_cast<char16_t const*>(value.utf16());
    for (int i = 0; i < count; ++i) {
        char16_t const c = units[i];
        if (c >= 0x20 && c < 0x80 && c != u'<' && c != u'>' && c != u'&' && c != u'"') {
            *out++ = char(c);
            continue;
        }
        if (isHigh(c) && i + 1 < count && isLow(units[i + 1])) {
            char32_t const code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(units[i + 1]) - 0xDC00);
            *out++ = char(0xF0 | (code >> 18));
            *out++ = char(0x80 | ((code >> 12) & 0x3F));
            *out++ = char(0x80 | ((code >> 6) & 0x3F));
            *out++ = char(0x80 | (code & 0x3F));
            ++i;
            continue;
        }
        // An unpaired surrogate would be invalid UTF-8: the replacement character stands in.
        out = escapeUnit(out, isHigh(c) || isLow(c) ? char16_t(0xFFFD) : c);
    }
    *out++ = '"';
    m_bytes.resize(int(out - m_bytes.constData()));
}

void FormatterQDS::escapedAttribute(char const* name, int nameSize, std::string const& value)
{
    // The text up to its first NUL byte.
    size_t const length = std::strlen(value.c_str());
    if (!isAscii(value.c_str(), length)) {
        escapedAttribute(name, nameSize, QString::fromUtf8(value.c_str()));
        return;
    }
    int const size = m_bytes.size();
    m_bytes.resize(size + nameSize + 4 + 6 * int(length));
    char* out = m_bytes.data() + size;
    *out++ = ' ';
    std::memcpy(out, name, size_t(nameSize));
    out += nameSize;
    *out++ = '=';
    *out++ = '"';
    char const* text = value.c_str();
    for (size_t i = 0; i < length; ++i) {
        char16_t const c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != u'<' && c != u'>' && c != u'&' && c != u'"')
            *out++ = char(c);
        else
            out = escapeUnit(out, c);
    }
    *out++ = '"';
    m_bytes.resize(int(out - m_bytes.constData()));
}

template <class T> void FormatterQDS::scalar(char const* type, int typeSize, T value)
{
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), type, typeSize);
    char buffer[32];
    attribute(KW_ATTR("value"), buffer, numberText(buffer, value));
}

void FormatterQDS::write(void const*)
{
    throw std::logic_error("this method can not be called");
}

void FormatterQDS::write(bool const& value)
{
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("bool"));
    attribute(KW_ATTR("value"), value ? "1" : "0", 1);
}

void FormatterQDS::write(int const& value)
{
    scalar(KW_ATTR("int32_t"), value);
}

void FormatterQDS::write(unsigned int const& value)
{
    scalar(KW_ATTR("uint32_t"), value);
}

void FormatterQDS::write(long long const& value)
{
    scalar(KW_ATTR("int64_t"), value);
}

void FormatterQDS::write(unsigned long long const& value)
{
    scalar(KW_ATTR("uint64_t"), value);
}

void FormatterQDS::write(double const& value)
{
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("double"));
    char buffer[40];
    attribute(KW_ATTR("value"), buffer, doubleText(buffer, value));
    attribute(KW_ATTR("binaryData"), buffer, binaryText(buffer, value));
}

void FormatterQDS::write(std::string const& value)
{
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("String"));
    escapedAttribute(KW_ATTR("value"), value);
}

void FormatterQDS::write(Types::String const* value)
{
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("StringPtr"));
    attribute(KW_ATTR("isNull"), value ? "0" : "1", 1);
    if (value)
        escapedAttribute(KW_ATTR("value"), static_cast<QString const&>(*value));
}

void FormatterQDS::write(Types::Image const* value)
{
    QString const& ref = m_receiver.PutImage(value);
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("ImageRef"));
    escapedAttribute(KW_ATTR("ref"), ref);
}

void FormatterQDS::write(Types::Blob const* value)
{
    QString const& ref = m_receiver.PutBlob(value);
    startElement(takeName(noName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("BlobRef"));
    escapedAttribute(KW_ATTR("ref"), ref);
}

void FormatterQDS::write(Serialize::Name const& name)
{
    m_pendingKey = m_keys.get(name.key, [](char const* key) { return nameBytes(key); });
}

void FormatterQDS::write(Serialize::BodyStart const& start)
{
    startElement(takeName(rootObjectName()), false);
    QByteArray const type = nameBytes(start.typeName);
    attribute(KW_ATTR("type"), type.constData(), type.size());
    char buffer[32];
    attribute(KW_ATTR("objectId"), buffer, numberText(buffer, *start.id));
}

void FormatterQDS::write(Serialize::BodyEnd const&)
{
    endElement();
}

void FormatterQDS::write(Serialize::ObjectRef const& ref)
{
    startElement(takeName(rootRefName()), true);
    attribute(KW_ATTR("type"), KW_ATTR("ObjectRef"));
    char buffer[32];
    attribute(KW_ATTR("value"), buffer, numberText(buffer, ref.id));
}

void FormatterQDS::write(Serialize::ArrayStart const& start)
{
    startElement(takeName(noName()), false);
    attribute(KW_ATTR("type"), KW_ATTR("Array"));
    char buffer[32];
    attribute(KW_ATTR("size"), buffer, numberText(buffer, start.size));
}

void FormatterQDS::write(Serialize::ArrayEnd const&)
{
    endElement();
}

void FormatterQDS::write(Serialize::ItemStart const& start)
{
    m_pendingKey.clear();
    startElement(itemName(), false);
    attribute(KW_ATTR("type"), KW_ATTR("Item"));
    char buffer[32];
    attribute(KW_ATTR("index"), buffer, numberText(buffer, start.index));
}

void FormatterQDS::write(Serialize::ItemEnd const&)
{
    endElement();
}

namespace Serialize {

IFormatter* MakeFormatter(QByteArray& bytes, IContentReceiver& receiver)
{
    return new FormatterQDS(bytes, receiver);
}

} // namespace Serialize
