#pragma once

#include <memory>

namespace Serialize {

class ISerializable;

// Owns records that a change removed until it is cleared or destroyed; nothing restores them.
class Trash
{
public:
    Trash();
    ~Trash();
    Trash(Trash const&) = delete;
    Trash& operator=(Trash const&) = delete;

    // Takes ownership. A record already held, and null, change nothing.
    void push(ISerializable const* object);
    // Destroys every record held; the trash stays usable.
    void clear();
    std::size_t size() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Serialize
