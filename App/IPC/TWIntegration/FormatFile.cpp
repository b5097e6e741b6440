#include "TWIntegration/FormatFile.h"

#include <cmath>
#include <stdexcept>

#include <glog/logging.h>
#include <nlohmann/json.hpp>

#include <corebase/AddStack.h>
#include <corebase/VersionUtil.h>

namespace Vorlix::Tarnwell::FormatFile {

namespace {

using Json = nlohmann::json;

constexpr const char* rootKey = "twmp";
constexpr const char* versionKey = "version";
constexpr const char* streamsKey = "stream_infos";
constexpr const char* typeKey = "type";
constexpr const char* groupKey = "group";
constexpr const char* nameKey = "name";
constexpr const char* scaleKey = "scale_factor";
constexpr const char* pipPositionKey = "pip_position";
constexpr const char* pipScaleKey = "pip_scale";

const Core::Version supportedVersion(1, -1, -1, -1);

// A number, or the default where the writer stored null for a value JSON cannot hold.
double numberOr(const Json& value, double fallback)
{
    if (value.is_null())
        return fallback;
    return value.get<double>();
}

StreamInfo readStream(const Json& element, int index)
{
    StreamInfo info;
    info.index = index;
    const std::string type = element.at(typeKey).get<std::string>();
    if (type == "audio")
        info.type = StreamInfo::Audio;
    else if (type == "video")
        info.type = StreamInfo::Video;
    else
        VORLIX_THROW_STD(std::domain_error("Description error: unsupported stream type"));
    info.group = element.at(groupKey).get<std::string>();
    info.name = element.at(nameKey).get<std::string>();
    if (info.type == StreamInfo::Video) {
        info.scaleFactor = numberOr(element.at(scaleKey), 1.0);
        if (element.contains(pipPositionKey) && element.contains(pipScaleKey)) {
            info.pipPosition = element.at(pipPositionKey).get<std::string>();
            info.pipScale = numberOr(element.at(pipScaleKey), 0.2);
        }
    }
    return info;
}

std::vector<StreamInfo> readDocument(const std::string& text)
{
    const Json document = Json::parse(text);
    const Json& root = document.at(rootKey);
    const Core::Version version
        = Core::Util::ShrinkVersion(Core::Util::VersionFromString(root.at(versionKey).get<std::string>(), "."), 1);
    if (version != supportedVersion)
        VORLIX_THROW_STD(std::domain_error("Unsupported TWM Project version"));

    std::vector<StreamInfo> streams;
    if (!root.contains(streamsKey))
        return streams;
    const Json& list = root.at(streamsKey);
    if (!list.is_array())
        throw std::domain_error("Description error: stream list is not an array");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Json& element = list.at(i);
        if (!element.is_object())
            throw std::domain_error("Description error: stream description is not an object");
        streams.push_back(readStream(element, static_cast<int>(i)));
    }
    return streams;
}

} // namespace

std::vector<StreamInfo> GetStreamInfo(const RefPtr<const Conf::IFormatFile>& format)
{
    try {
        if (!format)
            return {};
        const std::string text = format->GetVorlixSpecificMetadata();
        if (text.empty())
            return {};
        return readDocument(text);
    } catch (...) {
        LOG(WARNING) << "Deprecated or invalid TWM Project.";
        return {};
    }
}

std::string GenerateMetadata(const std::vector<StreamInfo>& streams)
{
    Json root = Json::object();
    root[versionKey] = Core::Util::VersionToShortString(Core::Version(1, 0, -1, -1), ".");
    for (const StreamInfo& info : streams) {
        Json element = Json::object();
        element[typeKey] = info.type == StreamInfo::Audio ? "audio" : "video";
        element[groupKey] = info.group;
        element[nameKey] = info.name;
        if (info.type == StreamInfo::Video) {
            element[scaleKey] = info.scaleFactor;
            if (info.group == "pip") {
                element[pipScaleKey] = info.pipScale;
                element[pipPositionKey] = info.pipPosition;
            }
        }
        root[streamsKey].push_back(element);
    }
    Json document = Json::object();
    document[rootKey] = root;
    // Objects keep their keys sorted; non-finite numbers print as null.
    return document.dump();
}

} // namespace Vorlix::Tarnwell::FormatFile
