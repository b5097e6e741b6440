#pragma once

#include <cstddef>
#include <string>

namespace Vorlix::Core {

// Bytes handed to a digest or a writer in one piece.
class DataInput
{
public:
    virtual ~DataInput();
    virtual const char* Data() const = 0;
    virtual std::size_t Size() const = 0;
};

// The bytes of a string, held by the input.
class DataInputString final : public DataInput
{
public:
    explicit DataInputString(std::string bytes)
        : m_bytes(std::move(bytes))
    { }
    const char* Data() const override { return m_bytes.data(); }
    std::size_t Size() const override { return m_bytes.size(); }

private:
    std::string m_bytes;
};

} // namespace Vorlix::Core
