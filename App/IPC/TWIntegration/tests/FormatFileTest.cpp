#include <cmath>
#include <limits>
#include <mutex>
#include <string>
#include <vector>

#include <QStringList>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <TWIntegration/FormatFile.h>
#include <mediaclient/ClientAPI.h>
#include <testsupport/TestMedia.h>

using namespace Vorlix;
using Vorlix::Tarnwell::FormatFile::StreamInfo;
namespace FormatFile = Vorlix::Tarnwell::FormatFile;

namespace {

// Collects the warnings logged while it lives.
class WarningCatcher : public google::LogSink
{
public:
    WarningCatcher() { google::AddLogSink(this); }
    ~WarningCatcher() override { google::RemoveLogSink(this); }
    void send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
        const char* message, size_t length) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (severity == google::GLOG_WARNING)
            warnings.emplace_back(message, length);
    }
    std::vector<std::string> warnings;

private:
    std::mutex m_mutex;
};

RefPtr<const Conf::IFormatFile> formatWith(const std::string& text)
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Core::Property tree = format->GetProperty();
    if (!text.empty())
        tree.SetChild(Conf::IFormatFile::TAG_VORLIX_SPECIFIC, text);
    format->SetProperty(tree);
    return format;
}

StreamInfo info(
    int type, std::string group, std::string name, double scale = 1.0, std::string corner = {}, double pipScale = 0.2)
{
    StreamInfo result;
    result.type = type;
    result.group = std::move(group);
    result.name = std::move(name);
    result.scaleFactor = scale;
    result.pipPosition = std::move(corner);
    result.pipScale = pipScale;
    return result;
}

const std::vector<StreamInfo> fourStreams = {
    info(StreamInfo::Video, "primary", "Screen"),
    info(StreamInfo::Video, "pip", "Camera", 1.0, "BottomLeft", 0.25),
    info(StreamInfo::Audio, "primary", "System Sound"),
    info(StreamInfo::Audio, "pip", "Camera Microphone"),
};

const char* const fourStreamsText
    = R"({"twmp":{"stream_infos":[{"group":"primary","name":"Screen","scale_factor":1.0,"type":"video"},)"
      R"({"group":"pip","name":"Camera","pip_position":"BottomLeft","pip_scale":0.25,"scale_factor":1.0,"type":"video"},)"
      R"({"group":"primary","name":"System Sound","type":"audio"},)"
      R"({"group":"pip","name":"Camera Microphone","type":"audio"}],"version":"1.0"}})";

} // namespace

TEST(FormatFileTest, WriterIsCompactWithSortedKeys)
{
    EXPECT_EQ(FormatFile::GenerateMetadata(fourStreams), fourStreamsText);
    EXPECT_EQ(FormatFile::GenerateMetadata({}), R"({"twmp":{"version":"1.0"}})");
    EXPECT_EQ(FormatFile::GenerateMetadata({info(1, "pip", "Cam", 1.0, "TopRight", 0.2)}),
        R"({"twmp":{"stream_infos":[{"group":"pip","name":"Cam","pip_position":"TopRight","pip_scale":0.2,)"
        R"("scale_factor":1.0,"type":"video"}],"version":"1.0"}})");
    EXPECT_EQ(FormatFile::GenerateMetadata({info(2, "pip", "Cam", 1.0, "TopRight", 0.2)}),
        R"({"twmp":{"stream_infos":[{"group":"pip","name":"Cam","type":"audio"}],"version":"1.0"}})");
    EXPECT_EQ(FormatFile::GenerateMetadata({info(1, "primary", "S", std::numeric_limits<double>::infinity())}),
        R"({"twmp":{"stream_infos":[{"group":"primary","name":"S","scale_factor":null,"type":"video"}],"version":"1.0"}})");
}

TEST(FormatFileTest, ReaderRoundTripsTheWriter)
{
    const std::vector<StreamInfo> read = FormatFile::GetStreamInfo(formatWith(fourStreamsText));
    ASSERT_EQ(read.size(), 4u);
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].index, static_cast<int>(i));
        EXPECT_EQ(read[i].type, fourStreams[i].type);
        EXPECT_EQ(read[i].group, fourStreams[i].group);
        EXPECT_EQ(read[i].name, fourStreams[i].name);
        EXPECT_EQ(read[i].pipPosition, fourStreams[i].pipPosition);
        EXPECT_DOUBLE_EQ(read[i].pipScale, fourStreams[i].pipScale);
    }
}

TEST(FormatFileTest, ReaderAcceptsItsVersionsAndDefaults)
{
    struct Row
    {
        const char* text;
        std::size_t count;
    };
    const Row rows[] = {
        {R"({"twmp":{"version":"1.0","stream_infos":[{"type":"video","group":"primary","name":"Screen","scale_factor":1}]}})",
            1},
        {R"({"twmp":{"version":"1","stream_infos":[{"type":"audio","group":"other","name":"Mic"}]}})", 1},
        {R"({"twmp":{"version":"1.9.2","stream_infos":[]}})", 0},
        {R"({"twmp":{"version":"1.0"},"other":true})", 0},
    };
    WarningCatcher catcher;
    for (const Row& row : rows)
        EXPECT_EQ(FormatFile::GetStreamInfo(formatWith(row.text)).size(), row.count) << row.text;
    EXPECT_TRUE(catcher.warnings.empty());

    const StreamInfo screen = FormatFile::GetStreamInfo(formatWith(rows[0].text)).front();
    EXPECT_EQ(screen.type, StreamInfo::Video);
    EXPECT_EQ(screen.index, 0);
    EXPECT_EQ(screen.name, "Screen");
    EXPECT_DOUBLE_EQ(screen.scaleFactor, 1.0);
    EXPECT_TRUE(screen.pipPosition.empty());
    EXPECT_DOUBLE_EQ(screen.pipScale, 0.2);

    // Picture-in-picture keys count only together, and only for video.
    const auto halfPip = FormatFile::GetStreamInfo(formatWith(
        R"({"twmp":{"version":"1.0","stream_infos":[{"type":"video","group":"pip","name":"C","scale_factor":2,"pip_position":"TopLeft"},)"
        R"({"type":"audio","group":"pip","name":"M","scale_factor":3,"pip_position":"TopLeft","pip_scale":0.5}]}})"));
    ASSERT_EQ(halfPip.size(), 2u);
    EXPECT_TRUE(halfPip[0].pipPosition.empty());
    EXPECT_DOUBLE_EQ(halfPip[0].pipScale, 0.2);
    EXPECT_DOUBLE_EQ(halfPip[0].scaleFactor, 2.0);
    EXPECT_TRUE(halfPip[1].pipPosition.empty());
    EXPECT_DOUBLE_EQ(halfPip[1].scaleFactor, 1.0);
}

TEST(FormatFileTest, ReaderFailuresGiveNothingAndOneWarning)
{
    const char* const rows[] = {
        R"({"twmp":{"version":"2.0","stream_infos":[]}})",
        R"({"twmp":{"version":"0.9"}})",
        R"({"twmp":{"version":1}})",
        R"({"twmp":{"stream_infos":[]}})",
        R"({"version":"1.0"})",
        R"({"twmp":{"version":"1.0","stream_infos":[{"type":"Video","group":"primary","name":"S","scale_factor":1}]}})",
        R"({"twmp":{"version":"1.0","stream_infos":[{"type":"video","group":"primary","name":"S"}]}})",
        R"({"twmp":{"version":"1.0","stream_infos":[{"type":"audio","group":"primary"}]}})",
        R"({"twmp":{"version":"1.0","stream_infos":[{"type":"audio","group":"a","name":"b"},7]}})",
        R"({"twmp":{"version":"1.0","stream_infos":{"type":"audio"}}})",
        R"([1,2,3])",
        R"({"twmp":)",
        "not json at all",
    };
    for (const char* text : rows) {
        WarningCatcher catcher;
        EXPECT_TRUE(FormatFile::GetStreamInfo(formatWith(text)).empty()) << text;
        ASSERT_EQ(catcher.warnings.size(), 1u) << text;
        EXPECT_EQ(catcher.warnings.front(), "Deprecated or invalid TWM Project.");
    }
    WarningCatcher quiet;
    EXPECT_TRUE(FormatFile::GetStreamInfo(formatWith("")).empty());
    EXPECT_TRUE(FormatFile::GetStreamInfo(nullptr).empty());
    EXPECT_TRUE(quiet.warnings.empty());
}

TEST(FormatFileTest, NullNumbersOfTheWriterReadAsDefaults)
{
    const std::string text = FormatFile::GenerateMetadata(
        {info(1, "pip", "C", std::nan(""), "TopLeft", std::numeric_limits<double>::infinity())});
    const auto read = FormatFile::GetStreamInfo(formatWith(text));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_DOUBLE_EQ(read[0].scaleFactor, 1.0);
    EXPECT_DOUBLE_EQ(read[0].pipScale, 0.2);
    EXPECT_EQ(read[0].pipPosition, "TopLeft");
}

TEST(FormatFileTest, DescriptionsSurviveMatroskaAndMp4)
{
    const QString text = QString::fromStdString(FormatFile::GenerateMetadata(fourStreams));
    const QString key = Conf::IFormatFile::VORLIX_METADATA_KEY;
    const QStringList source {"-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10:duration=1", "-f", "lavfi", "-i",
        "sine=duration=1", "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "-metadata", key + "=" + text};
    const QString mkv = Klipwerk::Test::TestMedia::generate("capture-meta.mkv", source);
    const QString mp4 = Klipwerk::Test::TestMedia::generate("capture-meta.mp4",
        QStringList(source) << "-movflags"
                            << "use_metadata_tags");
    for (const QString& path : {mkv, mp4}) {
        ASSERT_FALSE(path.isEmpty());
        RefPtr<Proc::IStreamReader> reader = ClientAPI::OpenSource(path.toStdString());
        EXPECT_EQ(reader->GetFormatFile()->GetVorlixSpecificMetadata(), text.toStdString()) << path.toStdString();
        const auto read = FormatFile::GetStreamInfo(reader->GetFormatFile());
        ASSERT_EQ(read.size(), 4u);
        EXPECT_EQ(read[1].pipPosition, "BottomLeft");
        EXPECT_DOUBLE_EQ(read[1].pipScale, 0.25);
    }
}
