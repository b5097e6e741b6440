#pragma once

#include <map>
#include <string>
#include <vector>

#include <corebase/IoPath.h>
#include <corebase/RefCountable.h>
#include <formatconf/IPreset.h>

namespace Vorlix::ClientAPI {

// A lower and an upper bitrate, bits per second.
struct BitrateRange
{
    long long lower = 0;
    long long upper = 0;

    BitrateRange() = default;
    BitrateRange(long long lower, long long upper)
        : lower(lower)
        , upper(upper)
    { }
    BitrateRange& operator*=(double factor);
    BitrateRange& operator+=(const BitrateRange& other);
    bool operator==(const BitrateRange& other) const { return lower == other.lower && upper == other.upper; }
};

// The order of the preset tags and the default preset of each tag, read from the order file:
// {"tags": [tag, ...], "defaults": {tag: preset name, ...}}. A file that cannot be read orders nothing.
class PresetOrderer : public RefCountImpl<IRefCountable>
{
public:
    static RefPtr<PresetOrderer> Create(const ioPath& path);

    // Listed tags first, in the file's order; the others after them, as they were.
    void Arrange(std::vector<std::string>& tags) const;
    // Empty when the tag has none.
    std::string GetDefaultPreset(const std::string& tag) const;

private:
    PresetOrderer() = default;

    std::vector<std::string> m_tags;
    std::map<std::string, std::string> m_defaults;
};

// The export presets of the preset file (JSON, {"presets": [...]}; see the shipped file). Presets the
// file marks disabled, or whose encoders or muxer this build lacks, are disabled; with filtering on they
// are left out.
class PresetStorage : public RefCountImpl<IRefCountable>
{
public:
    using PresetPtr = RefPtr<const Conf::IPreset>;

    static RefPtr<PresetStorage> Create();

    void SetFilterDisabledPresets(bool filter);
    // Reads the presets of `path`, then those of `second` when it is not empty (a later preset of the
    // same name replaces an earlier one). False when a file cannot be read; what was read stays.
    bool LoadPresets(const ioPath& path, const ioPath& second);
    void SetPresetOrderer(const RefPtr<PresetOrderer>& orderer);

    // All tags of the presets kept, in the orderer's order.
    std::vector<std::string> GetTags() const;
    void GetPresetsByTag(const std::string& tag, std::vector<PresetPtr>& presets) const;
    // Null when there is none of that name.
    PresetPtr GetPreset(const std::string& name) const;

    // A preset's tree from one JSON entry of the preset file; null for an entry without a name.
    static RefPtr<Conf::IPreset> PresetFromJson(const std::string& jsonText);

private:
    PresetStorage() = default;
    bool loadFile(const ioPath& path);
    bool kept(const PresetPtr& preset) const;

    bool m_filter = false;
    std::vector<PresetPtr> m_presets;
    RefPtr<PresetOrderer> m_orderer;
};

} // namespace Vorlix::ClientAPI
