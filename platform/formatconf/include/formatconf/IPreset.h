#pragma once

#include <string>
#include <vector>

#include <corebase/RefCountable.h>
#include <formatconf/Property.h>

namespace Vorlix::Conf {

// One export preset: a container with its settings and a list of stream entries. A stream entry is a
// property tree: its KEY_TYPE_ID child names the stream type, KEY_FILTER_VIDEO_CODEC or
// KEY_FILTER_AUDIO_CODEC holds the encoder settings, and filter settings sit under their keys.
class IPreset : public virtual IRefCountable
{
public:
    static constexpr const char* STREAM_TYPE_VIDEO = "video";
    static constexpr const char* STREAM_TYPE_AUDIO = "audio";
    static constexpr const char* KEY_TYPE_ID = "type";
    static constexpr const char* KEY_FILTER_VIDEO_CODEC = "video_codec";
    static constexpr const char* KEY_FILTER_AUDIO_CODEC = "audio_codec";
    static constexpr const char* KEY_FORMAT = "format";
    // The list of stream entries in a description (a container's default streams).
    static constexpr const char* KEY_STREAMS = "streams";

    // The identifier the preset library finds the preset by.
    virtual std::string GetName() const = 0;
    // Extension of the output files, without the dot.
    virtual std::string GetExtension() const = 0;
    virtual std::vector<std::string> GetTags() const = 0;
    virtual bool IsDisabled() const = 0;
    virtual int GetStreamCount() const = 0;
    virtual std::vector<int> GetStreamIndices(const std::string& streamType) const = 0;
    // An empty tree for an index out of range.
    virtual Core::Property GetStream(int index) const = 0;
    // What the format file is set from: the container tag and the muxer options.
    virtual Core::Property GetFormatSettings() const = 0;
    // Holds IFormatFile::TAG_CONTAINER.
    virtual Core::Property GetContainerSettings() const = 0;

    static RefPtr<IPreset> Create(std::string name, std::string extension, std::vector<std::string> tags, bool disabled,
        Core::Property format, std::vector<Core::Property> streams);

protected:
    ~IPreset() override = default;
};

} // namespace Vorlix::Conf
