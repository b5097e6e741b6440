#include "formatconf/LayoutRecord.h"

#include "formatconf/SampleInfo.h"

namespace Vorlix::Conf {

const LayoutRecord& LayoutRecord::Find(int layout)
{
    static const LayoutRecord records[] = {
        {ChannelLayoutMono, 1, "mono"},
        {ChannelLayoutStereo, 2, "stereo"},
        {ChannelLayout2_1, 3, "2.1"},
        {ChannelLayoutQuad, 4, "quad"},
        {ChannelLayout5_1, 6, "5.1"},
    };
    static const LayoutRecord unknown = {ChannelLayoutNone, 0, "unknown"};
    for (const LayoutRecord& record : records) {
        if (record.layout == layout)
            return record;
    }
    return unknown;
}

} // namespace Vorlix::Conf
