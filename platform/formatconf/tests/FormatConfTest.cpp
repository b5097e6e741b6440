#include <gtest/gtest.h>

#include <formatconf/DataHelper.h>
#include <formatconf/FileFormats.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IPreset.h>
#include <formatconf/Property.h>
#include <formatconf/SampleInfo.h>

#include <string>
#include <utility>
#include <vector>

using namespace Vorlix;

namespace {

TEST(FormatConfPropertyTest, TypedReadsAndChildren)
{
    Core::Property root("video");
    root.SetChild("width", 1920LL);
    root.SetChild("fps", Core::Ratio {30000, 1001});
    root["name"].SetValue(std::string("main"));
    root.SetChild("width", 1280LL); // replaces, does not append

    ASSERT_EQ(root.GetChildren().size(), 3u);
    EXPECT_EQ(root.FindChild("width")->GetInt(), 1280);
    EXPECT_EQ(root.FindChild("width")->GetDouble(), 1280.0);
    EXPECT_NEAR(*root.FindChild("fps")->GetDouble(), 29.97002997, 1e-8);
    EXPECT_FALSE(root.FindChild("fps")->GetInt()) << "a ratio is not an integer";
    EXPECT_EQ(root.FindChild("name")->GetString(), std::string("main"));
    EXPECT_FALSE(root.FindChild("name")->GetInt());
    EXPECT_EQ(root.FindChild("missing"), nullptr);
    EXPECT_FALSE(Core::Property("empty").HasValue());

    Core::Property copy = root;
    EXPECT_EQ(copy, root);
    EXPECT_TRUE(copy.RemoveChild("name"));
    EXPECT_FALSE(copy.RemoveChild("name"));
    EXPECT_NE(copy, root);
}

TEST(FormatConfSampleInfoTest, LayoutsAndFormats)
{
    struct Case
    {
        int format, frequency, layout, channels, bits;
        bool planar, valid;
    };
    const Case cases[] = {
        {1, 48000, 2, 2, 16, false, true},
        {0, 200, 1, 1, 8, false, true},
        {3, 44100, 12, 6, 32, false, true},
        {8, 44100, 2, 2, 32, true, true},
        {-1, -1, 0, 0, 0, false, false},
        {1, 48000, 7, 0, 16, false, false},
    };
    for (const Case& c : cases) {
        const Conf::SampleInfo info(c.format, c.frequency, c.layout);
        EXPECT_EQ(info.GetChannels(), c.channels) << c.layout;
        EXPECT_EQ(info.GetBitsPerSample(), c.bits) << c.format;
        EXPECT_EQ(info.IsPlanar(), c.planar) << c.format;
        EXPECT_EQ(info.IsValid(), c.valid);
    }
    const Conf::SampleInfo unset;
    EXPECT_EQ(unset.GetSampleFormat(), -1);
    EXPECT_EQ(unset.GetFrequency(), -1);
    EXPECT_EQ(unset.GetChannelLayout(), 0);
}

TEST(FormatConfCodecTest, VideoDescription)
{
    RefPtr<Conf::IFormatCodecVideo> codec = Conf::IFormatCodecVideo::Create();
    EXPECT_EQ(codec->GetFrameRate(), 0.0);
    EXPECT_EQ(codec->GetPixelFormat(), -1);
    codec->InitByFrameAspect(720, 576, 16, 15);
    codec->SetFrameRate(30000, 1001);
    EXPECT_NEAR(codec->GetFrameRate(), 29.97002997, 1e-8);
    EXPECT_EQ(codec->GetFrameInfo(), Conf::FrameInfo(720, 576, 16, 15));
    EXPECT_EQ(codec->GetProperty().FindChild(Conf::IFormatCodecVideo::TAG_WIDTH)->GetInt(), 720);

    RefPtr<Conf::IFormatCodecVideo> copy = codec->Clone();
    copy->SetFrameRate(25, 1);
    EXPECT_NEAR(codec->GetFrameRate(), 29.97002997, 1e-8) << "a clone is independent";
}

TEST(FormatConfCodecTest, AudioDescriptionRoundTrips)
{
    RefPtr<Conf::IFormatCodecAudio> codec = Conf::IFormatCodecAudio::Create();
    EXPECT_EQ(codec->GetSampleInfo(), Conf::SampleInfo());
    codec->SetSampleInfo(Conf::SampleInfo(1, 48000, 2));
    EXPECT_EQ(codec->GetSampleInfo(), Conf::SampleInfo(1, 48000, 2));
    codec->SetChannelLayout(1);
    EXPECT_EQ(codec->GetChannelLayout(), 1);
    EXPECT_EQ(codec->GetProperty().FindChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE)->GetInt(), 48000);

    Core::Property replaced = codec->GetProperty();
    replaced.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, 22050LL);
    codec->SetProperty(replaced);
    EXPECT_EQ(codec->GetSampleInfo().GetFrequency(), 22050);
}

// What a file of a container gets when nothing else is asked for: its streams' types and codecs in order.
TEST(FormatConfDataHelperTest, ContainersListTheirDefaultStreams)
{
    struct Case
    {
        const char* container;
        std::vector<std::pair<std::string, std::string>> streams; // type, codec id
    } const cases[] = {
        {"mp4", {{"video", "h264"}, {"audio", "aac"}}},
        {"wav", {{"audio", "pcm_s16le"}}},
        {"png", {{"video", "png"}}},
        {"no_such_container", {}},
    };
    for (const Case& c : cases) {
        const Core::Property description
            = Conf::CreateDataHelper(Conf::IPreset::KEY_FORMAT, c.container)->GetDescription();
        std::vector<std::pair<std::string, std::string>> streams;
        if (const Core::Property* list = description.FindChild(Conf::IPreset::KEY_STREAMS)) {
            for (const Core::Property& stream : list->GetChildren()) {
                const std::string type = stream.FindChild(Conf::IPreset::KEY_TYPE_ID)->GetString().value_or("");
                const char* key = type == Conf::IPreset::STREAM_TYPE_VIDEO ? Conf::IPreset::KEY_FILTER_VIDEO_CODEC
                                                                           : Conf::IPreset::KEY_FILTER_AUDIO_CODEC;
                const Core::Property* codec = stream.FindChild(key);
                ASSERT_NE(codec, nullptr) << c.container;
                ASSERT_FALSE(codec->GetChildren().empty()) << c.container;
                streams.emplace_back(type, codec->GetChildren().front().GetString().value_or(""));
            }
        }
        EXPECT_EQ(streams, c.streams) << c.container;
    }
}

} // namespace

TEST(FormatConfFileFormatsTest, ImageContainersAreTheStillPictureFormats)
{
    const std::vector<std::pair<std::string, bool>> cases = {{"png_pipe", true}, {"png", true}, {"jpeg_pipe", true},
        {"image2", true}, {"image2pipe", true}, {"webp", true}, {"mp3", false}, {"gif", false},
        {"mov,mp4,m4a,3gp,3g2,mj2", false}, {"matroska,webm", false}, {"_pipe", false}, {"", false}};
    for (const auto& [container, image] : cases)
        EXPECT_EQ(Vorlix::Conf::IsImageContainer(container), image) << container;
}
