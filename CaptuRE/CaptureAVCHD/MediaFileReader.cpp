#include "MediaFileReader.h"

namespace Vorlix::CaptuRE::AVCHD {

// Stand-in until the reader lands.
bool GetStreams(const ioPath&, RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>>*,
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>>*, ICaptureSessionObservable*, const TaskStateFlag&)
{
    return false;
}

RefPtr<Proc::IDataVideo> ReadFirstPicture(const ioPath&, const TaskStateFlag&)
{
    return nullptr;
}

} // namespace Vorlix::CaptuRE::AVCHD
