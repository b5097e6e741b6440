#include "formatconf/FileFormats.h"

#include <map>

namespace Vorlix::Conf {

namespace {

struct Group
{
    std::vector<std::string> extensions;
    std::string tip;
    std::string name;
};

const std::map<std::string, Group>& groups()
{
    // vob is a video container but stays out of the editor with the rest of the DVD files.
    static const std::map<std::string, Group> all = {
        {FileFormats::GROUP_ALL_VIDEO,
            {{"mp4", "m4v", "mov", "avi", "mkv", "webm", "wmv", "flv", "mpg", "mpeg", "m2ts", "mts", "ts", "3gp", "vob",
                 "ogv", "dv"},
                "*.mp4;*.avi;*.mov;...", "Video Files"}},
        {FileFormats::GROUP_ALL_IMAGES,
            {{"jpg", "jpeg", "png", "bmp", "gif", "tif", "tiff", "webp"}, "*.jpeg;*.png;*.bmp;...", "Image Files"}},
        {FileFormats::GROUP_ALL_AUDIO,
            {{"mp3", "wav", "m4a", "aac", "flac", "ogg", "oga", "opus", "wma", "aif", "aiff"}, "*.mp3;*.wav;*.m4a;...",
                "Audio Files"}},
        {FileFormats::GROUP_DVD, {{"vob", "ifo", "bup"}, "", "DVD Files"}},
    };
    return all;
}

} // namespace

std::vector<std::string> GetSupportedFormatExtensions(const std::string& group)
{
    auto it = groups().find(group);
    return it != groups().end() ? it->second.extensions : std::vector<std::string>();
}

std::string GetFormatExtentionTip(const std::string& group)
{
    auto it = groups().find(group);
    return it != groups().end() ? it->second.tip : std::string();
}

bool IsImageContainer(const std::string& container)
{
    // The picture demuxers are the sequence reader and one "<format>_pipe" each; their muxers go by the
    // picture format's name.
    static const std::vector<std::string> pictures
        = {"image2", "image2pipe", "png", "jpg", "jpeg", "bmp", "tif", "tiff", "webp"};
    const std::string suffix = "_pipe";
    if (container.size() > suffix.size()
        && container.compare(container.size() - suffix.size(), suffix.size(), suffix) == 0)
        return true;
    for (const std::string& picture : pictures) {
        if (container == picture)
            return true;
    }
    return false;
}

std::string GetFormatGroupName(const std::string& group)
{
    auto it = groups().find(group);
    return it != groups().end() ? it->second.name : group;
}

} // namespace Vorlix::Conf
