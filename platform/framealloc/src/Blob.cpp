#include "framealloc/Blob.h"

namespace Vorlix::Proc {

RefPtr<Blob> Blob::Create(std::size_t size)
{
    return new Blob(size);
}

} // namespace Vorlix::Proc
