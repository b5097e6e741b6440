#pragma once

#include "Serialize/IFormatter.h"

#include <iosfwd>
#include <string>

namespace Serialize {

// Appends the one-line text log of record bodies to a stream.
class FormatterLog : public IFormatter
{
public:
    FormatterLog() = default;
    explicit FormatterLog(std::ostream& stream)
        : m_stream(&stream)
    { }

    void setStream(std::ostream& stream) { m_stream = &stream; }

    // Four capital letters standing for a 64-bit value; "NULL" for 0.
    static std::string hash(unsigned long long value);

    void write(void const* pointer) override;
    void write(bool const& value) override;
    void write(int const& value) override;
    void write(unsigned int const& value) override;
    void write(long long const& value) override;
    void write(unsigned long long const& value) override;
    void write(double const& value) override;
    void write(std::string const& value) override;
    void write(Types::String const* value) override;
    void write(Types::Image const* value) override;
    void write(Types::Blob const* value) override;
    void write(Name const& name) override;
    void write(BodyStart const& start) override;
    void write(BodyEnd const& end) override;
    void write(ObjectRef const& ref) override;
    void write(ArrayStart const& start) override;
    void write(ArrayEnd const& end) override;
    void write(ItemStart const& start) override;
    void write(ItemEnd const& end) override;

private:
    std::ostream* m_stream = nullptr;
};

} // namespace Serialize
