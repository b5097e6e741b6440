#include "mediaclient/ClientAPI.h"

#include <mediahub/MediaFile.h>

namespace Vorlix::ClientAPI {

RefPtr<Proc::IStreamReader> OpenSource(const std::string& path)
{
    return Proc::OpenMediaFile(path);
}

} // namespace Vorlix::ClientAPI
