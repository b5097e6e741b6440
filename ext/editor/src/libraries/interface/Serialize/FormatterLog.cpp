#include "Serialize/FormatterLog.h"

#include "Types/String.h"

#include <cstdint>
#include <ostream>

namespace Serialize {

std::string FormatterLog::hash(unsigned long long value)
{
    if (value == 0)
        return "NULL";
    std::uint64_t h = 0xDEADBABEull;
    for (int round = 0; round < 4; ++round) {
        std::uint64_t rest = value;
        do {
            std::uint64_t const x = rest & 0xF;
            std::uint64_t const d = h >> 28;
            h = (d & 0xF) | ((((d ^ x) & 0xF) ^ h) << 4);
            rest >>= 4;
        } while (rest != 0);
    }
    std::string text(4, 'A');
    text[0] = static_cast<char>('A' + ((h >> 24) & 0xF));
    text[1] = static_cast<char>('A' + ((h >> 16) & 0xF));
    text[2] = static_cast<char>('A' + ((h >> 8) & 0xF));
    text[3] = static_cast<char>('A' + (h & 0xF));
    return text;
}

namespace {
unsigned long long address(void const* pointer)
{
    return static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(pointer));
}
} // namespace

// A logger without a stream prints nothing.
#define KW_LOG_STREAM                                                                                                  \
    if (!m_stream)                                                                                                     \
        return;                                                                                                        \
    std::ostream& out = *m_stream

void FormatterLog::write(void const* pointer)
{
    KW_LOG_STREAM;
    out << " ?" << hash(address(pointer));
}

void FormatterLog::write(bool const& value)
{
    KW_LOG_STREAM;
    out << (value ? " Y" : " N");
}

void FormatterLog::write(int const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(unsigned int const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(long long const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(unsigned long long const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(double const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(std::string const& value)
{
    KW_LOG_STREAM;
    out << ' ' << value;
}

void FormatterLog::write(Types::String const* value)
{
    KW_LOG_STREAM;
    if (!value)
        out << " <NULL>";
    else
        out << ' ' << value->toUtf8().constData();
}

void FormatterLog::write(Types::Image const* value)
{
    KW_LOG_STREAM;
    out << " &" << hash(address(value));
}

void FormatterLog::write(Types::Blob const* value)
{
    KW_LOG_STREAM;
    out << " &" << hash(address(value));
}

void FormatterLog::write(Name const& name)
{
    KW_LOG_STREAM;
    out << ' ' << name.key << ':';
}

void FormatterLog::write(BodyStart const& start)
{
    KW_LOG_STREAM;
    out << " { <" << start.typeName << " oid=" << *start.id << '>';
}

void FormatterLog::write(BodyEnd const& end)
{
    KW_LOG_STREAM;
    out << " /<" << end.start->typeName << "> }";
}

void FormatterLog::write(ObjectRef const& ref)
{
    KW_LOG_STREAM;
    out << " #" << hash(ref.id);
}

void FormatterLog::write(ArrayStart const& start)
{
    KW_LOG_STREAM;
    out << " [(" << start.size << ')';
}

void FormatterLog::write(ArrayEnd const&)
{
    KW_LOG_STREAM;
    out << " ]";
}

void FormatterLog::write(ItemStart const&)
{ }

void FormatterLog::write(ItemEnd const&)
{
    KW_LOG_STREAM;
    out << ", ";
}

#undef KW_LOG_STREAM

} // namespace Serialize
