#include "Serialize/ObjectStorage.h"

#include "Types/Blob.h"
#include "Types/Image.h"
#include "Types/String.h"

#include <vector>

namespace Serialize {

class ObjectStorage::Impl
{
public:
    std::vector<std::unique_ptr<Types::String const>> strings;
    std::vector<std::unique_ptr<Types::Image const>> images;
    std::vector<std::unique_ptr<Types::Blob const>> blobs;
};

ObjectStorage::ObjectStorage()
    : d(new Impl)
{ }

ObjectStorage::~ObjectStorage() = default;

void ObjectStorage::Obtain(Types::String const* string)
{
    if (string)
        d->strings.emplace_back(string);
}

void ObjectStorage::Obtain(Types::Image const* image)
{
    if (image)
        d->images.emplace_back(image);
}

void ObjectStorage::Obtain(Types::Blob const* blob)
{
    if (blob)
        d->blobs.emplace_back(blob);
}

std::size_t ObjectStorage::count() const
{
    return d->strings.size() + d->images.size() + d->blobs.size();
}

} // namespace Serialize
