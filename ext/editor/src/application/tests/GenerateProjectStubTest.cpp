// The stub-project tool in-process: projects written here, synthetic files read back with ffprobe.
#include "tool/GenerateProjectStub.h"
#include "StubProbe.h"

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Media/File.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/ReadGraph.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <corebase/Exception.h>
#include <formatconf/FileFormats.h>
#include <testsupport/TempDir.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

using namespace Klipwerk::Test;

namespace {

struct VideoSpec
{
    int width = 320;
    int height = 240;
    int rateN = 25;
    int rateD = 1;
    std::string codec = "mpeg4";
};

struct Source
{
    QString path;
    std::string format;
    long long lengthMs = 1000;
    std::vector<VideoSpec> video;
    int audioRate = 0; // 0: no audio track
};

// A project of one clip per source (two for a source listed twice), written with the editor's bundle writer.
class Project
{
public:
    explicit Project(std::vector<Source> const& sources)
    {
        for (Source const& source : sources) {
            auto& file = *m_files.emplace_back(std::make_unique<Media::File>());
            file.path = m_paths.emplace_back(std::make_unique<Types::String>(source.path)).get();
            file.format = source.format;
            file.length = source.lengthMs;
            file.isOpened = true;
            for (VideoSpec const& spec : source.video) {
                auto& track = *m_video.emplace_back(std::make_unique<Media::File::Track::Video>());
                track.file = &file;
                track.width = spec.width;
                track.height = spec.height;
                track.frameRateN = spec.rateN;
                track.frameRateD = spec.rateD;
                track.codecId = spec.codec;
                track.isImage = Vorlix::Conf::IsImageContainer(source.format);
                file.videoTracks.push_back(&track);
            }
            if (source.audioRate > 0) {
                auto& track = *m_audio.emplace_back(std::make_unique<Media::File::Track::Audio>());
                track.file = &file;
                track.sampleRate = source.audioRate;
                track.sampleFormat = Vorlix::Conf::SampleFormatFloatPlanar;
                track.codecId = "pcm_s16le";
                file.audioTracks.push_back(&track);
            }
            auto& clip = *m_clips.emplace_back(std::make_unique<Timeline::Clip>());
            clip.timeline = &m_timeline;
            clip.type = source.video.empty() ? Timeline::Clip::AudioClip : Timeline::Clip::VideoClip;
            clip.file = &file;
            clip.sourceDuration = source.lengthMs;
            Timeline::ClipTiming timing;
            timing.track = source.video.empty() ? TrackTypes::LinkedAudio : TrackTypes::MainVideo;
            timing.timestamp = m_end;
            timing.duration = source.lengthMs;
            timing.sourceDuration = source.lengthMs;
            m_end += source.lengthMs;
            m_timeline.clips[&clip] = timing;
        }
    }

    bool write(QString const& path) const { return State::WriteBundle(path, &m_timeline); }

private:
    Timeline::Object m_timeline;
    std::vector<std::unique_ptr<Media::File>> m_files;
    std::vector<std::unique_ptr<Types::String>> m_paths;
    std::vector<std::unique_ptr<Media::File::Track::Video>> m_video;
    std::vector<std::unique_ptr<Media::File::Track::Audio>> m_audio;
    std::vector<std::unique_ptr<Timeline::Clip>> m_clips;
    long long m_end = 0;
};

// What the written project says of its files: path, container and the tracks' codecs, one entry per clip.
struct ReadFile
{
    QString path;
    std::string format;
    std::vector<std::string> videoCodecs;
    std::vector<std::string> audioCodecs;
};

std::vector<ReadFile> readProject(QString const& path)
{
    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = nullptr;
    {
        State::DeserializeHolder holder(path, storage);
        static_cast<Serialize::IDeserializer&>(holder) & root;
    }
    std::vector<ReadFile> files;
    if (auto const* timeline = dynamic_cast<Timeline::Object const*>(root)) {
        for (auto const& entry : timeline->clips) {
            Media::File const* file = entry.first->file;
            if (!file)
                continue;
            ReadFile read {file->path ? QString(*file->path) : QString(), file->format, {}, {}};
            for (auto const* track : file->videoTracks)
                read.videoCodecs.push_back(track->codecId);
            for (auto const* track : file->audioTracks)
                read.audioCodecs.push_back(track->codecId);
            files.push_back(read);
        }
    }
    Serialize::DestroyReadGraph(root);
    return files;
}

bool writeFile(QString const& path, QByteArray const& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ProjectStub : public TempDir
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("ffprobe").isEmpty())
            GTEST_SKIP() << "ffprobe is needed";
    }

    QString out() const { return filePath(QStringLiteral("stub/out")); }

    bool run(std::vector<Source> const& sources)
    {
        QString const project = filePath(QStringLiteral("in/project.klwp"));
        if (!Project(sources).write(project))
            return false;
        return Vorlix::GenerateProjectStub(
            {"klipwerk-app", "--generate-stub-project=" + project, "--generate-stub-out", out()});
    }
};

TEST_F(ProjectStub, WritesAFileOfEachSourcesContainerLengthSizeAndRateAndAProjectOverThem)
{
    struct Case
    {
        Source source;
        QString written; // file name in the output folder
        QString container; // what ffprobe reads there
        std::vector<std::string> videoCodecs; // in the written project, and what ffprobe reads
        std::vector<std::string> audioCodecs;
    };
    // Two different sources share the name clip.mp4: they get a file each.
    std::vector<Case> const cases = {
        {{"/media/a/clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 2000, {{320, 240, 30000, 1001}}, 44100}, "clip.mp4",
            "mov,mp4,m4a,3gp,3g2,mj2", {"h264"}, {"aac"}},
        {{"/media/b/clip.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 1000, {{160, 96, 25, 1}}, 0}, "clip-2.mp4",
            "mov,mp4,m4a,3gp,3g2,mj2", {"h264"}, {}},
        {{"/media/song.mp3", "mp3", 1500, {}, 48000}, "song.mp3", "mp3", {}, {"mp3"}},
        {{"/media/film.mkv", "matroska,webm", 1200, {{176, 144, 24, 1}}, 22050}, "film.mkv", "matroska,webm", {"h264"},
            {"aac"}},
        {{"/media/still.png", "png_pipe", 3000, {{64, 48, 25, 1, "png"}}, 0}, "still.png", "png_pipe", {"png"}, {}},
    };
    std::vector<Source> sources;
    for (Case const& c : cases)
        sources.push_back(c.source);
    ASSERT_TRUE(run(sources));

    std::vector<ReadFile> const project = readProject(QDir(out()).filePath("out.klwp"));
    ASSERT_EQ(project.size(), cases.size());
    for (Case const& c : cases) {
        SCOPED_TRACE(c.source.path.toStdString());
        QString const path = QDir(out()).filePath(c.written);
        auto const entry
            = std::find_if(project.begin(), project.end(), [&](ReadFile const& f) { return f.path == path; });
        ASSERT_NE(entry, project.end());
        EXPECT_EQ(entry->format, c.source.format == "png_pipe" ? "png" : c.source.format);
        EXPECT_EQ(entry->videoCodecs, c.videoCodecs);
        EXPECT_EQ(entry->audioCodecs, c.audioCodecs);

        Stub::Probed const probed = Stub::probe(path);
        ASSERT_TRUE(probed.ok);
        EXPECT_EQ(probed.container, c.container);
        if (!c.source.video.empty() && c.source.format != "png_pipe") {
            VideoSpec const& video = c.source.video.front();
            // Within a frame (and the audio encoder's last block) of the source's length.
            EXPECT_NEAR(probed.durationMs, c.source.lengthMs, 1000.0 * video.rateD / video.rateN + 50);
        } else if (c.source.format == "mp3") {
            EXPECT_NEAR(probed.durationMs, c.source.lengthMs, 80);
        }
        std::vector<std::string> videoCodecs;
        std::vector<std::string> audioCodecs;
        for (Stub::ProbedStream const& stream : probed.streams) {
            if (stream.type == "video") {
                videoCodecs.push_back(stream.codec.toStdString());
                VideoSpec const& video = c.source.video.at(videoCodecs.size() - 1);
                EXPECT_EQ(stream.width, video.width);
                EXPECT_EQ(stream.height, video.height);
                if (c.source.format != "png_pipe") {
                    EXPECT_EQ(stream.frameRate, QStringLiteral("%1/%2").arg(video.rateN).arg(video.rateD));
                }
            } else {
                audioCodecs.push_back(stream.codec.toStdString());
                EXPECT_EQ(stream.sampleRate, c.source.audioRate);
            }
        }
        EXPECT_EQ(videoCodecs, c.videoCodecs);
        EXPECT_EQ(audioCodecs, c.audioCodecs);
    }
}

TEST_F(ProjectStub, ClipsOfOneSourceShareItsFile)
{
    Source const source {"/media/twice.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 500, {{64, 64, 25, 1}}, 0};
    ASSERT_TRUE(run({source, source}));
    std::vector<ReadFile> const project = readProject(QDir(out()).filePath("out.klwp"));
    ASSERT_EQ(project.size(), 2u);
    EXPECT_EQ(project[0].path, QDir(out()).filePath("twice.mp4"));
    EXPECT_EQ(project[1].path, project[0].path);
    EXPECT_EQ(QDir(out()).entryList(QDir::Files).size(), 2); // twice.mp4 and out.klwp
}

TEST_F(ProjectStub, RefusesUnsafeOrUnwritableSourcesBeforeWritingAnything)
{
    Source const good {"/media/good.mp4", "mov,mp4,m4a,3gp,3g2,mj2", 500, {{64, 64, 25, 1}}, 0};
    auto with = [&](auto change) {
        Source source = good;
        source.path = "/media/bad.mp4";
        change(source);
        return source;
    };
    std::vector<std::pair<char const*, Source>> const cases = {
        {"name ..", with([](Source& s) { s.path = "/media/.."; })},
        {"name .", with([](Source& s) { s.path = "/media/."; })},
        {"no name", with([](Source& s) { s.path = "/media/"; })},
        {"empty path", with([](Source& s) { s.path.clear(); })},
        {"tee", with([](Source& s) { s.format = "tee"; })},
        {"segment", with([](Source& s) { s.format = "segment"; })},
        {"playlist", with([](Source& s) { s.format = "hls"; })},
        {"picture sequence", with([](Source& s) { s.format = "image2"; })},
        {"unknown", with([](Source& s) { s.format = "no-such-container"; })},
        {"rate 0", with([](Source& s) { s.video[0].rateN = 0; })},
        {"negative rate", with([](Source& s) { s.video[0].rateN = -25; })},
        {"denominator 0", with([](Source& s) { s.video[0].rateD = 0; })},
        {"width 0", with([](Source& s) { s.video[0].width = 0; })},
        {"height 16385", with([](Source& s) { s.video[0].height = 16385; })},
    };
    for (auto const& [label, bad] : cases) {
        SCOPED_TRACE(label);
        QDir(out()).removeRecursively();
        EXPECT_THROW(run({good, bad}), Vorlix::Exception);
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
    // Sources in the output folder would be overwritten by their stubs.
    ASSERT_TRUE(QDir().mkpath(out()));
    QString const kept = QDir(out()).filePath("kept.mp4");
    ASSERT_TRUE(writeFile(kept, "source"));
    EXPECT_THROW(run({with([&](Source& s) { s.path = kept; })}), Vorlix::Exception);
    EXPECT_EQ(readFile(kept), QByteArray("source"));
    QDir(out()).removeRecursively();

    // The largest picture side taken.
    EXPECT_NO_THROW(run({with([](Source& s) {
        s.video[0].width = 16384;
        s.video[0].height = 16;
        s.lengthMs = 40;
    })}));
}

TEST_F(ProjectStub, RunsOnlyWithBothOptionsAndOnlyOverATimeline)
{
    QString const project = filePath(QStringLiteral("project.klwp"));
    EXPECT_FALSE(Vorlix::GenerateProjectStub({"klipwerk-app", "--generate-stub-project", project}));
    EXPECT_FALSE(Vorlix::GenerateProjectStub({"klipwerk-app", "--generate-stub-out", out(), "--test-mode"}));
    EXPECT_FALSE(Vorlix::GenerateProjectStub({"klipwerk-app", project}));

    // A bundle whose root is a clip, not a timeline.
    Timeline::Clip clip;
    ASSERT_TRUE(State::WriteBundle(project, &clip));
    EXPECT_THROW(Vorlix::GenerateProjectStub({"klipwerk-app", "--generate-stub-project", project, "--generate-stub-out",
                     out(), "--unknown-option"}),
        std::bad_cast);
    EXPECT_FALSE(QFileInfo::exists(out()));
}

} // namespace
