#include "tool/GenerateProjectStub.h"

#include "Bundle/DeserializeHolder.h"
#include "Bundle/ProjectBundle.h"
#include "Media/File.h"
#include "Serialize/IDeserializer.h"
#include "Serialize/ObjectStorage.h"
#include "Serialize/ReadGraph.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Types/String.h"

#include <corebase/Exception.h>
#include <corebase/IoPathQt.h>
#include <formatconf/DataHelper.h>
#include <formatconf/ExportTags.h>
#include <formatconf/FileFormats.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/IPreset.h>
#include <framealloc/DataAudioFF.h>
#include <framealloc/DataVideoFF.h>
#include <mediahub/ExportServices.h>
#include <mediahub/FakeStream.h>
#include <procbase/FirstErrorEvents.h>
#include <procbase/IProcessingEvents.h>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <glog/logging.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace Vorlix {

namespace {

namespace Tags = Conf::ExportTags;

constexpr int kMaxPictureSide = 16384;
constexpr long long kAudioBitrate = 96000;
constexpr unsigned kAudioBlockSamples = 2048;

[[noreturn]] void refuse(std::string const& reason)
{
    VORLIX_THROW(InvalidArgumentException, reason);
}

// The first failure of a run, told from the processor's thread.
class RunEvents final : public Proc::FirstErrorEvents
{
    std::exception_ptr fallback() const override
    {
        return std::make_exception_ptr(Exception("The stub writer failed"));
    }
};

// The container the project names, as the project keeps it: the picture pipe reads as its picture format.
std::string projectContainer(std::string const& format)
{
    return format == "png_pipe" ? std::string(Conf::FileFormats::FORMAT_PNG) : format;
}

// The muxer for a demuxer's name ("mov,mp4,m4a,3gp,3g2,mj2" lists several): the one the file's extension
// names when it is listed, else the first. Only muxers that write the one output file are taken, so a
// project cannot make the tool write elsewhere. Empty when there is none.
std::string muxerFor(std::string const& format, QString const& fileName)
{
    QStringList const names = QString::fromStdString(projectContainer(format)).split(',', Qt::SkipEmptyParts);
    QString const extension = QFileInfo(fileName).suffix().toLower();
    QStringList candidates;
    if (names.contains(extension))
        candidates << extension;
    candidates << names;
    for (QString const& name : candidates) {
        if (Core::IsSingleFileContainer(name.toStdString()))
            return name.toStdString();
    }
    return std::string();
}

// A free name in the folder for a file called `name`: "clip.mp4", then "clip-2.mp4", "clip-3.mp4".
QString freeName(QString const& name, QSet<QString> const& taken)
{
    if (!taken.contains(name))
        return name;
    QFileInfo const info(name);
    QString const stem = info.completeBaseName();
    QString const suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    for (int number = 2;; ++number) {
        QString const candidate = QStringLiteral("%1-%2%3").arg(stem).arg(number).arg(suffix);
        if (!taken.contains(candidate))
            return candidate;
    }
}

// What one source file becomes; checked in full before anything is written.
struct Plan
{
    QString outputPath;
    std::string muxer;
    std::vector<Media::File*> files; // every record of the source, for the project
};

void checkVideo(Media::File::Track::Video const& track, QString const& path)
{
    std::string const where = " of " + path.toStdString();
    if (track.frameRateN <= 0 || track.frameRateD <= 0)
        refuse("Frame rate " + std::to_string(track.frameRateN) + "/" + std::to_string(track.frameRateD) + where
            + " is not positive");
    if (track.width < 1 || track.width > kMaxPictureSide || track.height < 1 || track.height > kMaxPictureSide)
        refuse("Picture size " + std::to_string(track.width) + "x" + std::to_string(track.height) + where
            + " is outside 1..16384");
}

// A path as the file system resolves it, for telling whether two paths name one file.
QString sameFile(QString const& path)
{
    QFileInfo const info(path);
    QString const canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

// One plan per source path; the numbering of clashing names follows the paths' order, not the clips'.
std::vector<Plan> planFiles(Timeline::Object const& timeline, QString const& folder)
{
    std::map<QString, Plan> bySource;
    for (auto const& entry : timeline.clips) {
        Media::File const* file = entry.first ? entry.first->file : nullptr;
        if (!file)
            continue;
        QString const source = file->path ? QString(*file->path) : QString();
        bySource[source].files.push_back(const_cast<Media::File*>(file));
    }
    std::vector<Plan> plans;
    QSet<QString> taken;
    for (auto& [source, plan] : bySource) {
        QString const name = QFileInfo(source).fileName();
        if (name.isEmpty() || name == "." || name == "..")
            refuse("No file name in the media path '" + source.toStdString() + "'");
        // Every record of the source is checked: the one written stands for them all.
        for (Media::File const* file : plan.files) {
            std::string const muxer = muxerFor(file->format, name);
            if (muxer.empty())
                refuse("No single-file writer for the container '" + file->format + "' of " + source.toStdString());
            if (plan.muxer.empty())
                plan.muxer = muxer;
            for (auto const* track : file->videoTracks) {
                if (track)
                    checkVideo(*track, source);
            }
        }
        QString const unique = freeName(name, taken);
        taken.insert(unique);
        plan.outputPath = QDir(folder).filePath(unique);
        plans.push_back(std::move(plan));
    }
    // An output folder that holds the sources would have them overwritten by their stubs.
    QSet<QString> sources;
    for (auto const& entry : bySource)
        sources.insert(sameFile(entry.first));
    for (Plan const& plan : plans) {
        if (sources.contains(sameFile(plan.outputPath)))
            refuse("The stub " + plan.outputPath.toStdString() + " would overwrite a source");
    }
    return plans;
}

Core::Property codecSettings(Conf::IFormat const& format, bool globalHeader)
{
    Core::Property settings = format.GetProperty();
    settings.SetChild(Tags::TAG_BITRATE_MODE, std::string(Tags::TAG_BITRATE_MODE_CBR));
    settings.SetChild(Tags::TAG_GLOBAL_HEADER, globalHeader);
    return settings;
}

RefPtr<Proc::IEncodedStream> videoStream(
    Media::File::Track::Video& track, bool image, bool globalHeader, long long durationUs)
{
    if (!image)
        track.codecId = Conf::IFormatCodecVideo::CODEC_ID_H264;
    RefPtr<Conf::IFormatCodecVideo> format = Conf::IFormatCodecVideo::Create();
    Core::Property settings = format->GetProperty();
    settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, track.codecId);
    format->SetProperty(settings);
    format->SetFrameRate(track.frameRateN, track.frameRateD);
    format->InitByFrameAspect(unsigned(track.width), unsigned(track.height), track.aspectX > 0 ? track.aspectX : 1,
        track.aspectY > 0 ? track.aspectY : 1);
    format->SetPixelFormat(0);
    settings = codecSettings(*format, globalHeader);
    settings.SetChild(Conf::IFormatCodec::TAG_BITRATE, Conf::GetDefaultVideoBitrate(*format));
    if (track.codecId == Conf::IFormatCodecVideo::CODEC_ID_H264) {
        settings.SetChild(Tags::TAG_PROFILE, std::string(Tags::TAG_X264_PROFILE_MAIN));
        settings.SetChild(Tags::TAG_PRESET, std::string(Tags::TAG_X264_PRESET_ULTRAFAST));
        settings.SetChild(Tags::TAG_X264_TUNE, std::string(Tags::TAG_X264_TUNE_ZEROLATENCY));
    }
    format->SetProperty(settings);

    Conf::FrameInfo const info = format->GetFrameInfo();
    RefPtr<Proc::IDataVideo> frame = Proc::DataVideoFF::Create(0, info);
    frame->SetDuration(1000000LL * track.frameRateD / track.frameRateN);
    Proc::Color colour;
    colour.red = std::uint8_t(std::rand() % 100 + 100);
    colour.green = std::uint8_t(std::rand() % 100 + 100);
    colour.blue = std::uint8_t(std::rand() % 100 + 100);
    frame->Fill(colour);

    RefPtr<Proc::IStreamVideo> source(new Proc::FakeStream<Proc::IStreamVideo>(frame, format, durationUs));
    RefPtr<Proc::IEncodedStream> encoded = Core::GetEncoderFactory()->CreateEncoderVideo(source, settings);
    LOG(WARNING) << "video codec=" << track.codecId << ", fr:" << track.frameRateN << "/" << track.frameRateD
                 << ", size:" << track.width << "x" << track.height;
    return encoded;
}

RefPtr<Proc::IEncodedStream> audioStream(
    Media::File::Track::Audio& track, std::string const& muxer, bool globalHeader, long long durationUs)
{
    track.codecId = muxer == "mp3" ? Conf::IFormatCodecAudio::CODEC_ID_MP3 : Conf::IFormatCodecAudio::CODEC_ID_AAC;
    RefPtr<Conf::IFormatCodecAudio> format = Conf::IFormatCodecAudio::Create();
    Core::Property settings = format->GetProperty();
    settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, track.codecId);
    settings.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, track.sampleRate);
    format->SetProperty(settings);
    format->SetSampleFormat(track.sampleFormat);
    format->SetChannelLayout(track.channelLayout);
    settings = codecSettings(*format, globalHeader);
    settings.SetChild(Conf::IFormatCodec::TAG_BITRATE, kAudioBitrate);
    format->SetProperty(settings);

    RefPtr<Proc::IDataAudio> block
        = Proc::DataAudioFF::CreateBySampleCount(format->GetSampleInfo(), kAudioBlockSamples);
    block->Clear();
    RefPtr<Proc::IStreamAudio> source(new Proc::FakeStream<Proc::IStreamAudio>(block, format, durationUs));
    RefPtr<Proc::IEncodedStream> encoded = Core::GetEncoderFactory()->CreateEncoderAudio(source, settings);
    LOG(WARNING) << "audio codec=" << track.codecId;
    return encoded;
}

// Whether the container keeps the codecs' headers once: its description says so, else its muxer does.
bool globalHeaderOf(std::string const& muxer, RefPtr<Proc::IMuxer> const& writer)
{
    Core::Property const defaults = Conf::CreateDataHelper(Conf::IPreset::KEY_FORMAT, muxer)->GetDescription();
    if (Core::Property const* flag = defaults.FindChild(Tags::TAG_GLOBAL_HEADER)) {
        if (auto const value = flag->GetBool())
            return *value;
    }
    return writer->NeedsGlobalHeader();
}

void writeStub(Plan& plan, Serialize::ObjectStorage& storage)
{
    Media::File& file = *plan.files.front();
    std::string const container = projectContainer(file.format);
    auto* path = new Types::String(plan.outputPath);
    storage.Obtain(path);
    for (Media::File* record : plan.files) {
        record->path = path;
        record->format = container;
        record->length = file.length;
    }

    LOG(WARNING) << "----------";
    LOG(WARNING) << QFileInfo(plan.outputPath).fileName().toStdString() << " duration:" << file.length
                 << ", format:" << container;
    bool const image = Conf::IsImageContainer(container);

    RefPtr<Conf::IFormatFile> description = Conf::IFormatFile::Create();
    Core::Property tree = description->GetProperty();
    tree.SetChild(Conf::IFormatFile::TAG_FILENAME, plan.outputPath.toStdString());
    tree.SetChild(Conf::IFormatFile::TAG_CONTAINER, plan.muxer);
    description->SetProperty(tree);
    ioPath output;
    innerFrom(output, plan.outputPath);
    RefPtr<Proc::IMuxer> muxer = Core::GetMuxerFactory()->CreateMuxer(description, Core::DataOutputFF::Create(output));
    bool const globalHeader = globalHeaderOf(plan.muxer, muxer);

    long long const durationUs = file.length * 1000;
    std::vector<RefPtr<Proc::IEncodedStream>> streams;
    for (auto* track : file.videoTracks) {
        if (track)
            streams.push_back(videoStream(*track, image, globalHeader, durationUs));
    }
    for (auto* track : file.audioTracks) {
        if (track)
            streams.push_back(audioStream(*track, plan.muxer, globalHeader, durationUs));
    }
    // The other records of the source take the first one's tracks' new codecs.
    for (Media::File* record : plan.files) {
        for (std::size_t i = 0; record != &file && i < record->videoTracks.size() && i < file.videoTracks.size(); ++i)
            if (record->videoTracks[i] && file.videoTracks[i])
                record->videoTracks[i]->codecId = file.videoTracks[i]->codecId;
        for (std::size_t i = 0; record != &file && i < record->audioTracks.size() && i < file.audioTracks.size(); ++i)
            if (record->audioTracks[i] && file.audioTracks[i])
                record->audioTracks[i]->codecId = file.audioTracks[i]->codecId;
    }

    RunEvents events;
    RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(streams, muxer);
    processor->SetEventsHandler(&events);
    processor->Start();
    processor->WaitUntilStopped();
    processor->SetEventsHandler(nullptr);
    if (std::exception_ptr const error = events.error())
        std::rethrow_exception(error);
}

} // namespace

QList<QCommandLineOption> ProjectStubOptions()
{
    return {QCommandLineOption(QStringLiteral("generate-stub-project"), QString(), QStringLiteral("/path/")),
        QCommandLineOption(QStringLiteral("generate-stub-out"), QString(), QStringLiteral("/path/"))};
}

bool GenerateProjectStub(QStringList const& arguments)
{
    QCommandLineParser parser;
    QList<QCommandLineOption> const options = ProjectStubOptions();
    parser.addOptions(options);
    // The rest of the command line belongs to the editor.
    (void)parser.parse(arguments);
    if (!parser.isSet(options[0]) || !parser.isSet(options[1]))
        return false;
    QString const projectPath = parser.value(options[0]);
    QString const folder = QDir(parser.value(options[1])).absolutePath();

    Serialize::ObjectStorage storage;
    Serialize::ISerializable* root = nullptr;
    {
        State::DeserializeHolder holder(projectPath, storage);
        static_cast<Serialize::IDeserializer&>(holder) & root;
    }
    std::unique_ptr<Serialize::ISerializable, void (*)(Serialize::ISerializable*)> graph(
        root, Serialize::DestroyReadGraph);
    auto* timeline = dynamic_cast<Timeline::Object*>(root);
    if (!timeline)
        throw std::bad_cast();

    std::vector<Plan> plans = planFiles(*timeline, folder);
    if (!QDir().mkpath(folder))
        refuse("Cannot create the folder " + folder.toStdString());
    for (Plan& plan : plans)
        writeStub(plan, storage);

    QString const project = QDir(folder).filePath(QStringLiteral("out.klwp"));
    if (!State::WriteBundle(project, timeline))
        VORLIX_THROW(RuntimeException, "Cannot write the project " + project.toStdString());
    return true;
}

} // namespace Vorlix
