#pragma once

namespace Vorlix::Conf {

// Name and channel count of a channel layout code (see ChannelLayout in SampleInfo.h).
struct LayoutRecord
{
    int layout;
    int channels;
    const char* name;

    // The record of a layout; an unknown layout gives a record named "unknown" with 0 channels.
    static const LayoutRecord& Find(int layout);
};

} // namespace Vorlix::Conf
