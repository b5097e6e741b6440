#pragma once

#include "Types/Forward.h"

class QString;

namespace Serialize {

// Where a writer puts the images and blobs it meets; the archive keeps only the returned name.
class IContentReceiver
{
public:
    virtual QString const& PutImage(Types::Image const* image) = 0;
    virtual QString const& PutBlob(Types::Blob const* blob) = 0;
    virtual ~IContentReceiver();
};

} // namespace Serialize
