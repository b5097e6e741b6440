#include "mediaclient/PresetStorage.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <formatconf/IFormatFile.h>
#include <glog/logging.h>
#include <mediahub/ExportServices.h>
#include <nlohmann/json.hpp>

namespace Vorlix::ClientAPI {

using Json = nlohmann::json;

BitrateRange& BitrateRange::operator*=(double factor)
{
    lower = static_cast<long long>(std::llround(static_cast<double>(lower) * factor));
    upper = static_cast<long long>(std::llround(static_cast<double>(upper) * factor));
    return *this;
}

BitrateRange& BitrateRange::operator+=(const BitrateRange& other)
{
    lower += other.lower;
    upper += other.upper;
    return *this;
}

namespace {

bool readJson(const ioPath& path, Json& json)
{
    std::ifstream file(path.string(), std::ios::binary);
    if (!file)
        return false;
    json = Json::parse(file, nullptr, false);
    return !json.is_discarded();
}

// JSON values become property values; a text "n/d" is a ratio (frame rates).
Core::Property toProperty(const std::string& name, const Json& value)
{
    static const std::regex ratio("^(-?[0-9]+)/([0-9]+)$");
    Core::Property property(name);
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it)
            property[it.key()] = toProperty(it.key(), it.value());
    } else if (value.is_boolean()) {
        property.SetValue(value.get<bool>());
    } else if (value.is_number_integer()) {
        property.SetValue(value.get<long long>());
    } else if (value.is_number()) {
        property.SetValue(value.get<double>());
    } else if (value.is_string()) {
        const std::string text = value.get<std::string>();
        std::smatch match;
        if (std::regex_match(text, match, ratio))
            property.SetValue(Core::Ratio {std::stoll(match[1]), std::stoll(match[2])});
        else
            property.SetValue(text);
    }
    return property;
}

RefPtr<Conf::IPreset> presetOf(const Json& entry)
{
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string())
        return nullptr;
    std::vector<std::string> tags;
    if (entry.contains("tags") && entry["tags"].is_array()) {
        for (const Json& tag : entry["tags"])
            if (tag.is_string())
                tags.push_back(tag.get<std::string>());
    }
    const Core::Property format = entry.contains("format") ? toProperty(Conf::IPreset::KEY_FORMAT, entry["format"])
                                                           : Core::Property(Conf::IPreset::KEY_FORMAT);
    std::vector<Core::Property> streams;
    if (entry.contains("streams") && entry["streams"].is_array()) {
        for (const Json& stream : entry["streams"])
            streams.push_back(toProperty("stream", stream));
    }
    bool disabled = entry.value("disabled", false);
    // A preset this build cannot write is disabled.
    const Core::Property* container = format.FindChild(Conf::IFormatFile::TAG_CONTAINER);
    if (!container || !Core::GetMuxerFactory()->HasMuxer(container->GetString().value_or(std::string())))
        disabled = true;
    for (const Core::Property& stream : streams) {
        for (const char* key : {Conf::IPreset::KEY_FILTER_VIDEO_CODEC, Conf::IPreset::KEY_FILTER_AUDIO_CODEC}) {
            const Core::Property* codec = stream.FindChild(key);
            if (!codec)
                continue;
            const Core::Property* encoder = codec->FindChild("encoder");
            const Core::Property* id = codec->FindChild(Conf::IFormatCodec::TAG_CODEC_ID);
            const Core::Property* name = encoder ? encoder : id;
            if (!name || !Core::GetEncoderFactory()->HasEncoder(name->GetString().value_or(std::string())))
                disabled = true;
        }
    }
    return Conf::IPreset::Create(entry["name"].get<std::string>(), entry.value("extension", std::string()),
        std::move(tags), disabled, format, std::move(streams));
}

} // namespace

RefPtr<PresetOrderer> PresetOrderer::Create(const ioPath& path)
{
    RefPtr<PresetOrderer> orderer(new PresetOrderer());
    Json json;
    if (!readJson(path, json) || !json.is_object()) {
        LOG(WARNING) << "Cannot read the preset order file " << path.string();
        return orderer;
    }
    if (json.contains("tags") && json["tags"].is_array()) {
        for (const Json& tag : json["tags"])
            if (tag.is_string())
                orderer->m_tags.push_back(tag.get<std::string>());
    }
    if (json.contains("defaults") && json["defaults"].is_object()) {
        for (auto it = json["defaults"].begin(); it != json["defaults"].end(); ++it)
            if (it.value().is_string())
                orderer->m_defaults[it.key()] = it.value().get<std::string>();
    }
    return orderer;
}

void PresetOrderer::Arrange(std::vector<std::string>& tags) const
{
    std::vector<std::string> arranged;
    for (const std::string& tag : m_tags) {
        if (std::find(tags.begin(), tags.end(), tag) != tags.end())
            arranged.push_back(tag);
    }
    for (const std::string& tag : tags) {
        if (std::find(arranged.begin(), arranged.end(), tag) == arranged.end())
            arranged.push_back(tag);
    }
    tags = std::move(arranged);
}

std::string PresetOrderer::GetDefaultPreset(const std::string& tag) const
{
    auto it = m_defaults.find(tag);
    return it == m_defaults.end() ? std::string() : it->second;
}

RefPtr<PresetStorage> PresetStorage::Create()
{
    return new PresetStorage();
}

void PresetStorage::SetFilterDisabledPresets(bool filter)
{
    m_filter = filter;
}

bool PresetStorage::LoadPresets(const ioPath& path, const ioPath& second)
{
    bool read = loadFile(path);
    if (!second.string().empty())
        read = loadFile(second) && read;
    return read;
}

bool PresetStorage::loadFile(const ioPath& path)
{
    Json json;
    if (!readJson(path, json) || !json.is_object() || !json.contains("presets") || !json["presets"].is_array()) {
        LOG(WARNING) << "Cannot read the preset file " << path.string();
        return false;
    }
    for (const Json& entry : json["presets"]) {
        RefPtr<Conf::IPreset> preset = presetOf(entry);
        if (!preset)
            continue;
        auto same = std::find_if(m_presets.begin(), m_presets.end(),
            [&](const PresetPtr& known) { return known->GetName() == preset->GetName(); });
        if (same != m_presets.end())
            *same = preset;
        else
            m_presets.push_back(preset);
    }
    return true;
}

void PresetStorage::SetPresetOrderer(const RefPtr<PresetOrderer>& orderer)
{
    m_orderer = orderer;
}

bool PresetStorage::kept(const PresetPtr& preset) const
{
    return !(m_filter && preset->IsDisabled());
}

std::vector<std::string> PresetStorage::GetTags() const
{
    std::vector<std::string> tags;
    for (const PresetPtr& preset : m_presets) {
        if (!kept(preset))
            continue;
        for (const std::string& tag : preset->GetTags()) {
            if (std::find(tags.begin(), tags.end(), tag) == tags.end())
                tags.push_back(tag);
        }
    }
    if (m_orderer)
        m_orderer->Arrange(tags);
    return tags;
}

void PresetStorage::GetPresetsByTag(const std::string& tag, std::vector<PresetPtr>& presets) const
{
    presets.clear();
    for (const PresetPtr& preset : m_presets) {
        const std::vector<std::string> tags = preset->GetTags();
        if (kept(preset) && std::find(tags.begin(), tags.end(), tag) != tags.end())
            presets.push_back(preset);
    }
}

PresetStorage::PresetPtr PresetStorage::GetPreset(const std::string& name) const
{
    for (const PresetPtr& preset : m_presets) {
        if (preset->GetName() == name && kept(preset))
            return preset;
    }
    return nullptr;
}

RefPtr<Conf::IPreset> PresetStorage::PresetFromJson(const std::string& jsonText)
{
    const Json json = Json::parse(jsonText, nullptr, false);
    return json.is_discarded() ? nullptr : presetOf(json);
}

} // namespace Vorlix::ClientAPI
