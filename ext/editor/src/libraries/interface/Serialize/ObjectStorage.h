#pragma once

#include "Types/Forward.h"

#include <cstddef>
#include <memory>

namespace Serialize {

// Owns the strings, images and blobs created while an archive is read. It must outlive every
// record that points into it.
class ObjectStorage
{
public:
    ObjectStorage();
    ~ObjectStorage();
    ObjectStorage(ObjectStorage const&) = delete;
    ObjectStorage& operator=(ObjectStorage const&) = delete;

    // Takes ownership; null is ignored.
    void Obtain(Types::String const* string);
    void Obtain(Types::Image const* image);
    void Obtain(Types::Blob const* blob);

    // Number of objects held.
    std::size_t count() const;

private:
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Serialize
