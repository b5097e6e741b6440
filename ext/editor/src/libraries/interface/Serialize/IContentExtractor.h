#pragma once

#include "Types/Forward.h"

class QString;

namespace Serialize {

// Where a reader gets images and blobs by name. Results are new objects (or null) owned by the caller.
class IContentExtractor
{
public:
    virtual Types::Image* GetImage(QString const& name) = 0;
    virtual Types::Blob* GetBlob(QString const& name) = 0;
    virtual ~IContentExtractor();
};

} // namespace Serialize
