#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <corebase/RefCountable.h>

namespace Vorlix::Proc {

// A reference-counted block of bytes.
class Blob final : public RefCountImpl<IRefCountable>
{
public:
    // Zero-filled.
    static RefPtr<Blob> Create(std::size_t size);

    std::uint8_t* GetData() { return m_bytes.data(); }
    const std::uint8_t* GetData() const { return m_bytes.data(); }
    std::size_t GetSize() const { return m_bytes.size(); }

private:
    explicit Blob(std::size_t size)
        : m_bytes(size, 0)
    { }

    std::vector<std::uint8_t> m_bytes;
};

} // namespace Vorlix::Proc
