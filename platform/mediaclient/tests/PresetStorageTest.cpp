#include <fstream>

#include <gtest/gtest.h>

#include <formatconf/IFormatFile.h>
#include <mediaclient/PresetStorage.h>
#include <testsupport/TempDir.h>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace Vorlix;
using ClientAPI::PresetOrderer;
using ClientAPI::PresetStorage;

namespace {

ioPath shipped(const char* name)
{
    return ioPath(std::string(KW_PRESET_DIR) + "/" + name);
}

RefPtr<PresetStorage> shippedStorage()
{
    RefPtr<PresetStorage> storage = PresetStorage::Create();
    storage->SetFilterDisabledPresets(true);
    EXPECT_TRUE(storage->LoadPresets(shipped("Presets-utf8-klipwerk.json"), ioPath()));
    storage->SetPresetOrderer(PresetOrderer::Create(shipped("PresetsOrder-utf8-klipwerk.json")));
    return storage;
}

class PresetFiles : public Klipwerk::Test::TempDir
{
protected:
    ioPath write(const char* name, const std::string& text)
    {
        const std::string path = filePath(name).toStdString();
        std::ofstream(path) << text;
        return ioPath(path);
    }
};

} // namespace

TEST(PresetStorageTest, ShippedPresetsCoverTheFiveTagsInOrderWithTheirDefaults)
{
    RefPtr<PresetStorage> storage = shippedStorage();
    const std::vector<std::string> expected {
        "format_general_video", "format_general_audio", "device_mobile", "device_tvs", "format_online"};
    EXPECT_EQ(storage->GetTags(), expected);
    RefPtr<PresetOrderer> orderer = PresetOrderer::Create(shipped("PresetsOrder-utf8-klipwerk.json"));
    for (const std::string& tag : expected) {
        std::vector<PresetStorage::PresetPtr> presets;
        storage->GetPresetsByTag(tag, presets);
        ASSERT_FALSE(presets.empty()) << tag;
        const std::string name = orderer->GetDefaultPreset(tag);
        EXPECT_TRUE(std::any_of(presets.begin(), presets.end(), [&](const auto& p) { return p->GetName() == name; }))
            << tag << " default " << name;
        for (const auto& preset : presets) {
            EXPECT_FALSE(preset->IsDisabled()) << preset->GetName();
            EXPECT_EQ(storage->GetPreset(preset->GetName()), preset);
        }
    }
}

TEST(PresetStorageTest, ShippedExtensionsNameTheirContainers)
{
    RefPtr<PresetStorage> storage = shippedStorage();
    for (const std::string& tag : storage->GetTags()) {
        std::vector<PresetStorage::PresetPtr> presets;
        storage->GetPresetsByTag(tag, presets);
        for (const auto& preset : presets) {
            const std::string container
                = preset->GetContainerSettings().FindChild(Conf::IFormatFile::TAG_CONTAINER)->GetString().value_or("");
            const AVOutputFormat* byName = av_guess_format(container.c_str(), nullptr, nullptr);
            const std::string file = "x." + preset->GetExtension();
            const AVOutputFormat* byFile = av_guess_format(nullptr, file.c_str(), nullptr);
            ASSERT_NE(byName, nullptr) << preset->GetName();
            ASSERT_NE(byFile, nullptr) << preset->GetName();
            // The extension's own muxer may be a sibling (mp4 for m4a); both must write the same family.
            EXPECT_TRUE(byName == byFile
                || std::string(byName->extensions ? byName->extensions : "").find(preset->GetExtension())
                    != std::string::npos)
                << preset->GetName() << ": " << byName->name << " vs " << byFile->name;
        }
    }
}

TEST_F(PresetFiles, DisabledPresetsAreFilteredOnlyWhenAsked)
{
    const ioPath path = write("p.json", R"({"presets": [
        {"name": "ok", "tags": ["t"], "extension": "wav", "format": {"container": "wav"},
         "streams": [{"type": "audio", "audio_codec": {"codec_id": "pcm_s16le"}}]},
        {"name": "off", "tags": ["t"], "extension": "wav", "disabled": true, "format": {"container": "wav"},
         "streams": [{"type": "audio", "audio_codec": {"codec_id": "pcm_s16le"}}]},
        {"name": "nocodec", "tags": ["t", "u"], "extension": "wav", "format": {"container": "wav"},
         "streams": [{"type": "audio", "audio_codec": {"codec_id": "no_such_codec"}}]},
        {"name": "nomuxer", "tags": ["t"], "extension": "x", "format": {"container": "no_such_muxer"},
         "streams": [{"type": "audio", "audio_codec": {"codec_id": "pcm_s16le"}}]},
        {"tags": ["t"]}
    ]})");
    struct Case
    {
        bool filter;
        std::vector<std::string> names;
        std::vector<std::string> tags;
    } cases[] = {
        {false, {"ok", "off", "nocodec", "nomuxer"}, {"t", "u"}},
        {true, {"ok"}, {"t"}},
    };
    for (const Case& c : cases) {
        RefPtr<PresetStorage> storage = PresetStorage::Create();
        storage->SetFilterDisabledPresets(c.filter);
        ASSERT_TRUE(storage->LoadPresets(path, ioPath()));
        std::vector<PresetStorage::PresetPtr> presets;
        storage->GetPresetsByTag("t", presets);
        std::vector<std::string> names;
        for (const auto& preset : presets)
            names.push_back(preset->GetName());
        EXPECT_EQ(names, c.names) << c.filter;
        EXPECT_EQ(storage->GetTags(), c.tags) << c.filter;
        EXPECT_EQ(storage->GetPreset("off") != nullptr, !c.filter);
        EXPECT_EQ(storage->GetPreset("missing"), nullptr);
    }
}

TEST_F(PresetFiles, SecondFileReplacesPresetsOfTheSameNameAndBadFilesReadNothing)
{
    const ioPath first = write("a.json", R"({"presets": [{"name": "p", "tags": ["t"], "extension": "wav",
        "format": {"container": "wav"}, "streams": []}]})");
    const ioPath second = write("b.json", R"({"presets": [{"name": "p", "tags": ["t"], "extension": "wave",
        "format": {"container": "wav"}, "streams": [{"type": "audio", "fps": "30000/1001"}]}]})");
    const ioPath broken = write("c.json", "{\"presets\": [");
    RefPtr<PresetStorage> storage = PresetStorage::Create();
    EXPECT_TRUE(storage->LoadPresets(first, second));
    auto preset = storage->GetPreset("p");
    ASSERT_TRUE(preset);
    EXPECT_EQ(preset->GetExtension(), "wave");
    EXPECT_EQ(preset->GetStreamIndices(Conf::IPreset::STREAM_TYPE_AUDIO), std::vector<int> {0});
    EXPECT_EQ(preset->GetStream(0).FindChild("fps")->GetRatio(), (Core::Ratio {30000, 1001}));
    EXPECT_FALSE(storage->LoadPresets(broken, ioPath()));
    EXPECT_FALSE(storage->LoadPresets(ioPath("/nonexistent/presets.json"), ioPath()));
    EXPECT_TRUE(storage->GetPreset("p"));
}

TEST_F(PresetFiles, OrdererPutsListedTagsFirstAndNamesDefaults)
{
    const ioPath path = write("o.json", R"({"tags": ["b", "a"], "defaults": {"a": "first"}})");
    RefPtr<PresetOrderer> orderer = PresetOrderer::Create(path);
    std::vector<std::string> tags {"c", "a", "b"};
    orderer->Arrange(tags);
    EXPECT_EQ(tags, (std::vector<std::string> {"b", "a", "c"}));
    EXPECT_EQ(orderer->GetDefaultPreset("a"), "first");
    EXPECT_EQ(orderer->GetDefaultPreset("b"), "");
    RefPtr<PresetOrderer> none = PresetOrderer::Create(ioPath("/nonexistent/order.json"));
    none->Arrange(tags);
    EXPECT_EQ(tags, (std::vector<std::string> {"b", "a", "c"}));
}

TEST(BitrateRangeTest, ScalesAndAddsBothBounds)
{
    ClientAPI::BitrateRange range(1000, 2000);
    range *= 5.0;
    EXPECT_EQ(range, ClientAPI::BitrateRange(5000, 10000));
    range += ClientAPI::BitrateRange(1, 2);
    EXPECT_EQ(range, ClientAPI::BitrateRange(5001, 10002));
}
