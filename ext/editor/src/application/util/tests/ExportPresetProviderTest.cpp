#include <QSignalSpy>

#include <gtest/gtest.h>

#include <libSettings/ExportResize.h>

#include "ExportJobFixture.h"
#include "Settings.h"

using namespace ExportTest;
using Export::PresetProvider;

using ExportPresetProvider = ExportJob;

TEST_F(ExportPresetProvider, LoadStartsAtTheFirstTagsDefaultAndRestoresWhatWasCommitted)
{
    {
        PresetProvider provider;
        QSignalSpy tags(&provider, &PresetProvider::tagChanged);
        provider.load();
        EXPECT_EQ(tags.count(), 1);
        EXPECT_EQ(provider.currentTag(), "format_general_video");
        EXPECT_EQ(provider.currentPresetId(), "MP4 H.264 / AAC");
        EXPECT_EQ(provider.model()->item(0)->data(PresetProvider::IdRole).toString(), "MP4 H.264 / AAC");
        provider.selectTag("device_tvs");
        provider.selectPreset(1);
        provider.commit();
    }
    EXPECT_EQ(Settings::lastUsedPresetGroup(), "device_tvs");
    EXPECT_EQ(Settings::lastUsedPresetId(), "TV 1080p MKV");
    PresetProvider provider;
    provider.load();
    EXPECT_EQ(provider.currentTag(), "device_tvs");
    EXPECT_EQ(provider.currentPresetId(), "TV 1080p MKV");
}

TEST_F(ExportPresetProvider, TagsRememberTheirRowsAndTheCurrentTagChangesNothing)
{
    PresetProvider provider;
    provider.load();
    provider.selectPreset(2);
    QSignalSpy tags(&provider, &PresetProvider::tagChanged);
    QSignalSpy presets(&provider, qOverload<int>(&PresetProvider::presetChanged));
    provider.selectTag("format_general_video");
    EXPECT_EQ(tags.count() + presets.count(), 0);

    provider.selectTag("device_mobile");
    EXPECT_EQ(provider.currentPresetId(), "Phone 720p");
    provider.selectPreset(1);
    provider.selectTag("format_general_video");
    EXPECT_EQ(provider.model()->rowCount(), 6);
    EXPECT_EQ(
        provider.currentPresetId(), provider.model()->item(2)->data(PresetProvider::IdRole).toString().toStdString());
    provider.selectTag("device_mobile");
    EXPECT_EQ(provider.currentPresetId(), "Phone 480p");

    const std::string before = provider.currentPresetId();
    presets.clear();
    for (int row : {-1, 99})
        provider.selectPreset(row);
    EXPECT_EQ(presets.count(), 0);
    EXPECT_EQ(provider.currentPresetId(), before);
}

TEST_F(ExportPresetProvider, CommitWithoutPresetWritesNothing)
{
    Settings::setLastUsedPresetGroup("kept");
    PresetProvider provider;
    provider.commit();
    EXPECT_EQ(Settings::lastUsedPresetGroup(), "kept");
}

TEST_F(ExportPresetProvider, FrameRateSizeAndSoundFollowThePresetOrTheSource)
{
    PresetProvider provider;
    provider.load();
    CompositionOwner owner;
    describe(owner, 1280, 720, 25);
    owner.video.frameRateN = 30000;
    owner.video.frameRateD = 1001;
    struct Case
    {
        const char* preset;
        Vorlix::Core::Ratio fps;
        unsigned width, height;
        int sampleRate, layout;
        bool sai;
    } cases[] = {
        {"MP4 H.264 / AAC", {30000, 1001}, 1280, 720, 48000, Vorlix::Conf::ChannelLayoutStereo, true},
        {"Phone 480p", {30, 1}, 854, 480, 44100, Vorlix::Conf::ChannelLayoutMono, false},
        {"Test keep size", {30000, 1001}, 1280, 720, 0, 0, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(choose(provider, c.preset));
        EXPECT_EQ(provider.frameRate(&owner.video), c.fps) << c.preset;
        const auto frame = provider.frameInfo(&owner.video);
        EXPECT_EQ(frame.width, c.width) << c.preset;
        EXPECT_EQ(frame.height, c.height) << c.preset;
        EXPECT_EQ(provider.presetHasSAISettings(), c.sai) << c.preset;
        if (provider.audioExists(&owner.audio)) {
            const auto info = provider.sampleInfo(&owner.audio);
            EXPECT_EQ(info.GetFrequency(), c.sampleRate) << c.preset;
            EXPECT_EQ(info.GetChannelLayout(), c.layout) << c.preset;
        }
    }
    ASSERT_TRUE(choose(provider, "WAV PCM 16-bit"));
    EXPECT_FALSE(provider.videoExists(&owner.video));
    EXPECT_TRUE(provider.presetHasSAISettings());
    EXPECT_EQ(provider.sampleInfo(&owner.audio).GetFrequency(), 44100);
    EXPECT_EQ(provider.bitrate(&owner.video), Vorlix::ClientAPI::BitrateRange());
    EXPECT_EQ(provider.bitrate(&owner.audio), Vorlix::ClientAPI::BitrateRange(44100 * 2 * 16, 44100 * 2 * 16));
}
