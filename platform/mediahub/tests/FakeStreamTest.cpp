#include <gtest/gtest.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/SampleInfo.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>
#include <mediahub/ExportServices.h>
#include <mediahub/FakeStream.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using namespace Vorlix;

namespace {

TEST(FakeStream, VideoRepeatsStampedCopiesOfItsFrameUntilTheDuration)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(0, Conf::FrameInfo(16, 8));
    frame->SetDuration(33366);
    frame->Fill(Proc::Color {120, 130, 140, 255});
    RefPtr<Conf::IFormatCodecVideo> format = Conf::IFormatCodecVideo::Create();
    RefPtr<Proc::FakeStream<Proc::IStreamVideo>> stream(
        new Proc::FakeStream<Proc::IStreamVideo>(frame, format, 100000));

    EXPECT_EQ(stream->GetDuration(), 100000);
    EXPECT_EQ(stream->GetFormatCodec(), format);
    EXPECT_EQ(stream->GetFormatCodecBase(), format);
    const std::uint8_t luma = frame->GetPlaneData(0)[0];
    std::vector<long long> times;
    while (RefPtr<Proc::IDataVideo> read = stream->Read()) {
        EXPECT_NE(read, frame);
        EXPECT_EQ(read->GetDuration(), 33366);
        EXPECT_EQ(read->GetWidth(), 16u);
        times.push_back(read->GetTimeStamp());
        read->Fill(Proc::Color {}); // a copy: the template keeps its colour
        EXPECT_EQ(stream->GetPosition(), times.back() + 33366);
    }
    // A picture stays whole: the last one may reach past the end.
    EXPECT_EQ(times, (std::vector<long long> {0, 33366, 66732}));
    EXPECT_EQ(stream->GetPosition(), 100098);
    EXPECT_EQ(frame->GetPlaneData(0)[0], luma);
    // Seeking does nothing: the end stays the end.
    stream->RequestSeek(0, nullptr);
    stream->DoSeek();
    EXPECT_TRUE(stream->GetSeekResult());
    EXPECT_EQ(stream->ReadStream(), nullptr);
    EXPECT_FALSE(stream->IsTerminated());
    EXPECT_EQ(stream->GetStatistic().GetName(), "");
}

TEST(FakeStream, AudioEndsWithABlockCutAtTheDuration)
{
    RefPtr<Conf::IFormatCodecAudio> format = Conf::IFormatCodecAudio::Create();
    const Conf::SampleInfo info(Conf::SampleFormatFloatPlanar, 48000, Conf::ChannelLayoutStereo);
    format->SetSampleInfo(info);
    RefPtr<Proc::IDataAudio> block = Proc::DataAudioFF::CreateBySampleCount(info, 2048);
    block->Clear();
    RefPtr<Proc::IStreamAudio> stream(new Proc::FakeStream<Proc::IStreamAudio>(block, format, 100000));

    unsigned samples = 0;
    long long next = 0;
    while (RefPtr<Proc::IDataAudio> read = stream->Read()) {
        EXPECT_EQ(read->GetTimeStamp(), next);
        next += read->GetDuration();
        samples += read->GetSampleCount();
    }
    EXPECT_NEAR(samples, 4800u, 1u); // 100 ms, to a sample of the blocks' whole-microsecond durations
    EXPECT_EQ(stream->GetPosition(), 100000);
    EXPECT_EQ(block->GetSampleCount(), 2048u);
}

TEST(FakeStream, TakesNoSettings)
{
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(0, Conf::FrameInfo(2, 2));
    RefPtr<Proc::IStreamVideo> stream(
        new Proc::FakeStream<Proc::IStreamVideo>(frame, Conf::IFormatCodecVideo::Create(), 0));
    for (auto call : {+[](Proc::IStreamVideo& s) { s.Initialize(Core::Property("settings")); },
             +[](Proc::IStreamVideo& s) { (void)s.GetSettings(); }}) {
        try {
            call(*stream);
            ADD_FAILURE() << "no exception";
        } catch (const LogicException& error) {
            EXPECT_EQ(error.description(), "Method not implemented");
            EXPECT_NE(error.methodName().find("FakeStream"), std::string::npos) << error.methodName();
        }
    }
    EXPECT_EQ(stream->Read(), nullptr); // no duration, no data
}

TEST(ExportContainers, OnlyMuxersThatWriteTheirOneFileCount)
{
    const std::vector<std::pair<std::string, bool>> cases = {{"mp4", true}, {"mov", true}, {"matroska", true},
        {"mp3", true}, {"png", true}, {"wav", true}, {"tee", false}, {"segment", false}, {"hls", false},
        {"dash", false}, {"image2", false}, {"null", false}, {"no-such-container", false}, {"", false}};
    for (const auto& [container, single] : cases)
        EXPECT_EQ(Core::IsSingleFileContainer(container), single) << container;
}

} // namespace
