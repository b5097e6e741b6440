#include "Stabilization/FileStabilizerImpl.h"

#include "Stabilization/FileStabilizerEncoding.h"
#include "Stabilization/Object.h"

#include <GeneratedFile.h>
#include <Settings.h>

#include <corebase/DataInput.h>
#include <corebase/Exception.h>
#include <corebase/IoPathQt.h>
#include <corebase/MD5.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <formatconf/PixFmt.h>
#include <libSettings/SettingsClip.h>
#include <libSettings/SettingsEffects.h>
#include <libSettings/SettingsFilters.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/FilterException.h>
#include <procbase/ImplNames.h>
#include <procbase/ProcessingError.h>
#include <procbase/TimeToProgress.h>
#include <procbase/TranscodingErrors.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

extern "C" {
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <map>
#include <thread>

namespace Stabilization {

namespace Conf = Vorlix::Conf;
namespace Core = Vorlix::Core;
namespace Proc = Vorlix::Proc;
namespace PixFmt = Vorlix::PixFmt;
using Vorlix::RefPtr;

namespace {

// Processing error codes of the failures found here.
constexpr int kStabilizedPathUnusable = 43;
constexpr int kInputUnusable = 36;
// How often a worker waiting for the encoding asks whether its task was cancelled.
constexpr int kCancelPollMs = 50;

char const* const kOutputExtension = "mp4";
char const* const kMotionExtension = "txt";

// Our pixel format codes by the decoder library's names, which are stable where its numbers are not.
int bitsPerPixel(int format)
{
    struct Name
    {
        int format;
        char const* name;
    };
    static constexpr Name names[] = {
        {PixFmt::YUV420P, "yuv420p"},
        {PixFmt::YUYV422, "yuyv422"},
        {PixFmt::RGB24, "rgb24"},
        {PixFmt::BGR24, "bgr24"},
        {PixFmt::YUV422P, "yuv422p"},
        {PixFmt::YUV444P, "yuv444p"},
        {PixFmt::YUV410P, "yuv410p"},
        {PixFmt::YUV411P, "yuv411p"},
        {PixFmt::GRAY8, "gray"},
        {PixFmt::MONOWHITE, "monow"},
        {PixFmt::MONOBLACK, "monob"},
        {PixFmt::PAL8, "pal8"},
        {PixFmt::YUVJ420P, "yuvj420p"},
        {PixFmt::YUVJ422P, "yuvj422p"},
        {PixFmt::YUVJ444P, "yuvj444p"},
        {PixFmt::UYVY422, "uyvy422"},
        {PixFmt::NV12, "nv12"},
        {PixFmt::NV21, "nv21"},
        {PixFmt::ARGB, "argb"},
        {PixFmt::RGBA, "rgba"},
        {PixFmt::ABGR, "abgr"},
        {PixFmt::BGRA, "bgra"},
    };
    for (Name const& entry : names) {
        if (entry.format != format)
            continue;
        AVPixFmtDescriptor const* descriptor = av_pix_fmt_desc_get(av_get_pix_fmt(entry.name));
        return descriptor ? av_get_bits_per_pixel(descriptor) : -1;
    }
    return -1;
}

// The formats the stabilizer takes as they come; everything else is converted to YUV 4:2:0 first.
bool stabilizerTakes(int format)
{
    if (format == PixFmt::RGB24 || format == PixFmt::BGR24 || format == PixFmt::RGBA)
        return true;
    int const bits = bitsPerPixel(format);
    return bits >= 8 && bits <= 15;
}

std::string textOf(Core::Property const& tree, char const* tag)
{
    Core::Property const* child = tree.FindChild(tag);
    return child ? child->GetString().value_or(std::string()) : std::string();
}

long long intOf(Core::Property const& tree, char const* tag)
{
    Core::Property const* child = tree.FindChild(tag);
    return child ? child->GetInt().value_or(0) : 0;
}

Vorlix::ioPath ioPathOf(QString const& path)
{
    Vorlix::ioPath io;
    return Vorlix::innerFrom(io, path);
}

// Whether a file opens with a video stream that gives a picture.
bool opensWithVideo(Core::CoreManager& core, QString const& path)
{
    try {
        RefPtr<Proc::IStreamReader> reader = Vorlix::ClientAPI::OpenSource(path.toUtf8().toStdString());
        for (int i = 0; i < reader->GetStreamCount(); ++i) {
            RefPtr<Proc::IStreamRaw> raw = reader->GetStream(i);
            if (!raw || raw->GetMediaType() != Proc::IStreamRaw::MediaVideo)
                continue;
            RefPtr<Proc::IStreamVideo> video = core.GetCodecFactory()->CreateDecoderVideo(raw);
            return video && video->Read();
        }
    } catch (std::exception const& error) {
        LOG(WARNING) << "The stabilized file " << path.toStdString() << " does not open: " << error.what();
    }
    return false;
}

// An earlier output of the same digest that still opens; damaged ones are removed, to be made again.
QString reusableOutput(Core::CoreManager& core, QString const& folder, QString const& digest)
{
    QRegularExpression const own(QStringLiteral("^%1-(\\d+)\\.%2$").arg(digest, kOutputExtension));
    std::map<long long, QString> byNumber;
    for (QString const& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QRegularExpressionMatch const match = own.match(name);
        if (match.hasMatch())
            byNumber.emplace(match.captured(1).toLongLong(), QDir(folder).filePath(name));
    }
    for (auto const& candidate : byNumber) {
        if (opensWithVideo(core, candidate.second))
            return candidate.second;
        Core::RemoveFile(ioPathOf(candidate.second));
    }
    return QString();
}

RefPtr<Proc::IStreamVideo> applyResizer(Core::CoreManager& core, RefPtr<Proc::IStreamVideo> const& video)
{
    RefPtr<Conf::IFormatCodecVideo const> codec = video->GetFormatCodec();
    if (!codec)
        return video;
    Conf::FrameInfo const frame = codec->GetFrameInfo();
    int const right = static_cast<int>(frame.width % 2);
    int const bottom = static_cast<int>(frame.height % 2);
    if (right == 0 && bottom == 0)
        return video;
    RefPtr<Proc::IStreamVideo> resized = core.GetFilterFactory()->CreateClipFilterVideo(
        video, Proc::SettingsResizer(Proc::ImplNames::FFMPEG, 0, right, 0, bottom, 0), Proc::ImplNames::DEFAULT);
    return resized ? resized : video;
}

// The stabilizer over the video, behind a converter when it cannot take the video's pixel format.
RefPtr<Proc::IStreamVideo> applyStabilizerTwoPass(
    Core::CoreManager& core, RefPtr<Proc::IStreamVideo> const& video, Proc::SettingsEffectStabilizer const& settings)
{
    RefPtr<Proc::IEffectVideo> const stabilizer = core.GetEffectFactory()->CreateEffectVideo(
        Proc::SettingsEffectStabilizer::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    RefPtr<Proc::IClipEffectsVideo> const filter
        = core.GetFilterFactory()->CreateClipEffectsVideo(video, Proc::ImplNames::DEFAULT);
    if (!stabilizer || !filter)
        VORLIX_THROW_CODE(
            Proc::ProcessingError, "The stabilizer effect is not available", Proc::TranscodingErrors::CodecUnavailable);

    RefPtr<Conf::IFormatCodecVideo const> const codec = video->GetFormatCodec();
    if (!stabilizerTakes(codec ? codec->GetPixelFormat() : -1)) {
        RefPtr<Proc::IEffectVideo> const converter = core.GetEffectFactory()->CreateEffectVideo(
            Proc::SettingsColorspaceConverter::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
        if (converter) {
            converter->SetSettings(Proc::SettingsColorspaceConverter(PixFmt::YUV420P, true));
            filter->AddEffect(converter);
        }
    }
    // Values outside the filters' ranges (a hand-edited project) are refused here, before any frame.
    stabilizer->SetSettings(settings);
    stabilizer->SetProgress(Proc::TimeToProgress(0, filter->GetDuration(), Proc::TimeToProgress::Linear));
    filter->AddEffect(stabilizer);
    return filter;
}

Core::Property videoCodecOf(Proc::IStreamVideo const& video, bool globalHeader)
{
    namespace Tags = Conf::ExportTags;
    RefPtr<Conf::IFormatCodecVideo const> own = video.GetFormatCodec();
    Core::Property codec = own ? own->Clone()->GetProperty() : Conf::IFormatCodecVideo::Create()->GetProperty();
    codec.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(Conf::IFormatCodecVideo::CODEC_ID_H264));
    Core::Property& encode = codec[Tags::TAG_CODEC_OPTIONS_ENCODE];
    encode.SetChild(Tags::TAG_PROFILE, std::string(Tags::TAG_X264_PROFILE_MAIN));
    encode.SetChild(Tags::TAG_PRESET, std::string(Tags::TAG_X264_PRESET_FAST));
    encode.SetChild(Tags::TAG_X264_TUNE, std::string(Tags::TAG_X264_TUNE_FILM));
    codec.SetChild(Tags::TAG_GLOBAL_HEADER, globalHeader);
    return codec;
}

Core::Property audioCodecOf(Proc::IStreamAudio const& audio, bool globalHeader)
{
    RefPtr<Conf::IFormatCodecAudio const> own = audio.GetFormatCodec();
    Core::Property codec = own ? own->Clone()->GetProperty() : Conf::IFormatCodecAudio::Create()->GetProperty();
    codec.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(Conf::IFormatCodecAudio::CODEC_ID_AAC));
    codec.SetChild(Conf::ExportTags::TAG_GLOBAL_HEADER, globalHeader);
    return codec;
}

} // namespace

// The streams of one pass.
struct FileStabilizerImpl::Chain
{
    RefPtr<Proc::IStreamVideo> video;
    std::vector<RefPtr<Proc::IStreamAudio>> audios;
};

FileStabilizerImpl::FileStabilizerImpl(Core::CoreManager& core, Types::String const& path, int videoStream,
    int audioStream, Stabilization::Object const* parameters, long long durationMs)
    : m_source(path)
    , m_videoStream(videoStream)
    , m_audioStream(audioStream)
    , m_core(core)
    , m_reportScheduler(this, &FileStabilizerImpl::reportProgress, 100)
    , m_parameters(parameters
              ? std::optional<Parameters>(Parameters {parameters->shakiness, parameters->accuracy, parameters->stepsize,
                  parameters->smoothing, parameters->optzoom, parameters->sourcePositionOriginal})
              : std::nullopt)
    , m_durationMs(durationMs)
{ }

FileStabilizerImpl::~FileStabilizerImpl() = default;

int FileStabilizerImpl::errorCode() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errorCode;
}

Types::String const& FileStabilizerImpl::filePathOutput() const
{
    return m_output;
}

int FileStabilizerImpl::result() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_result;
}

bool FileStabilizerImpl::isCancelled()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_result == Cancelled)
        return true;
    // Asked here too, not only by the reports on the GUI thread: a task controller going away cancels its
    // tasks and waits for their workers while its GUI thread delivers nothing.
    if (m_reporter) {
        try {
            m_reporter->report(-1.0);
        } catch (Task::Object::Cancel const&) {
            m_result = Cancelled;
            return true;
        }
    }
    return false;
}

void FileStabilizerImpl::execute(Task::Object::Reporter* reporter)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reporter = reporter;
        m_pass = 0;
    }
    try {
        for (int pass = 0; pass < 2; ++pass) {
            int const now = result();
            if (now == Cancelled || now == Failed || now == Reused) {
                cleanup();
                break;
            }
            {
                // Each pass has a chain of its own: the analysis completes its motion file only when its
                // chain is gone, before the transform opens it.
                Chain chain;
                createSourceStreams(chain, pass == 0);
                scheduleReport();
                if (isCancelled()) {
                    cleanup();
                    break;
                }
                if (result() != Reused) {
                    if (!chain.video)
                        VORLIX_THROW_CODE(
                            Proc::ProcessingError, "The source has no usable video stream", kInputUnusable);
                    if (pass == 0) {
                        analyse(chain);
                    } else {
                        startStabilizing(chain);
                        chain = Chain();
                        cleanup();
                    }
                }
            }
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_pass;
        }
    } catch (std::exception const& error) {
        std::exception_ptr const failure = std::current_exception();
        LOG(ERROR) << "Stabilization of " << m_source.toStdString()
                   << " failed: " << boost::diagnostic_information(error);
        cleanup();
        int const code = Proc::ProcessingError::MakeProcessingErrorFromException(failure).code();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_output.clear();
        m_errorCode = code;
        m_result = Failed;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    // A run that ended short of its end left no file behind; nobody may take the path for one.
    if (m_result != Succeeded && m_result != Reused)
        m_output.clear();
    m_reporter = nullptr;
}

void FileStabilizerImpl::createSourceStreams(Chain& chain, bool firstPass)
{
    RefPtr<Proc::ICodecFactory> const codecs = m_core.GetCodecFactory();
    RefPtr<Proc::IFilterFactory> const filters = m_core.GetFilterFactory();
    RefPtr<Proc::IStreamReader> const reader = Vorlix::ClientAPI::OpenSource(m_source.toUtf8().toStdString());
    scheduleReport();
    if (isCancelled())
        return;

    long long const startMs = m_parameters ? m_parameters->sourcePositionOriginal : 0;
    RefPtr<Proc::ICutController> const cut = filters->CreateCutController(
        Proc::SettingsFilterCutController(startMs * 1000, (startMs + m_durationMs) * 1000, LLONG_MIN, false),
        Proc::ImplNames::DEFAULT);
    if (!cut)
        VORLIX_THROW(Proc::ProcessingError, "The media layer has no cut controller");

    for (int i = 0; i < reader->GetStreamCount(); ++i) {
        RefPtr<Proc::IStreamRaw> const raw = reader->GetStream(i);
        if (!raw)
            continue;
        int const type = raw->GetMediaType();
        if (type != Proc::IStreamRaw::MediaVideo && type != Proc::IStreamRaw::MediaAudio)
            continue;
        bool named = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            named = !m_motionPath.isEmpty();
        }
        if (!named) {
            OutputKey key;
            if (RefPtr<Conf::IFormatFile const> format = reader->GetFormatFile())
                key.container = textOf(format->GetProperty(), Conf::IFormatFile::TAG_CONTAINER);
            key.streamDuration = raw->GetDuration();
            if (RefPtr<Conf::IFormatCodec const> codec = raw->GetFormatCodec()) {
                Core::Property const description = codec->GetProperty();
                key.bitrate = intOf(description, Conf::IFormatCodec::TAG_BITRATE);
                key.codecId = textOf(description, Conf::IFormatCodec::TAG_CODEC_ID);
            }
            if (generateOutputPath(key))
                return;
        }

        if (type == Proc::IStreamRaw::MediaVideo) {
            if (chain.video || (i != m_videoStream && m_videoStream != -1))
                continue;
            RefPtr<Proc::IStreamVideo> video = codecs->CreateDecoderVideo(raw);
            if (!video)
                continue;
            // Nothing else decodes for this task, and the analysis pass waits for every frame.
            Vorlix::Core::Property decoding = video->GetSettings();
            decoding.SetChild(
                Proc::ICodecFactory::DECODER_THREADS_KEY, static_cast<long long>(std::max(2, QThread::idealThreadCount())));
            video->Initialize(decoding);
            if (RefPtr<Proc::IStreamVideo> deinterlaced
                = filters->CreateFilterVideo(video, Proc::SettingsDeinterlace(0, 1), Proc::ImplNames::DEFAULT))
                video = deinterlaced;
            video = applyResizer(m_core, cut->Apply(video));
            scheduleReport();
            if (isCancelled())
                return;
            QString motion;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                motion = m_motionPath;
            }
            video = applyStabilizerTwoPass(m_core, video, stabilizerSettings(firstPass, motion.toUtf8().toStdString()));
            scheduleReport();
            if (isCancelled())
                return;
            chain.video = applyResizer(m_core, video);
        } else {
            if (i != m_audioStream && m_audioStream != -1)
                continue;
            RefPtr<Proc::IStreamAudio> audio = codecs->CreateDecoderAudio(raw);
            if (!audio)
                continue;
            audio = cut->Apply(audio);
            scheduleReport();
            if (isCancelled())
                return;
            if (audio)
                chain.audios.push_back(audio);
        }
    }
}

bool FileStabilizerImpl::generateOutputPath(OutputKey key)
{
    key.videoStream = m_videoStream;
    key.audioStream = m_audioStream;
    QFileInfo const source(m_source);
    key.fileName = source.fileName();
    key.fileSize = source.size();
    key.modifiedMs = source.lastModified().toMSecsSinceEpoch();
    if (m_parameters) {
        key.hasParameters = true;
        key.shakiness = m_parameters->shakiness;
        key.accuracy = m_parameters->accuracy;
        key.stepsize = m_parameters->stepsize;
        key.smoothing = m_parameters->smoothing;
        key.optzoom = m_parameters->optzoom;
        key.sourcePositionMs = m_parameters->sourcePositionOriginal;
        key.durationMs = m_durationMs;
    }
    QString const digest = outputDigest(outputKeyText(key));

    // Names are numbered anew every time, so an earlier output is looked for by its digest.
    QString const reused = reusableOutput(m_core, Settings::stabilizedFilePath(), digest);
    if (!reused.isEmpty()) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_result == Running) {
            m_output = reused;
            m_result = Reused;
            m_progress = 100;
        }
        return true;
    }

    // The motion file is made exclusively and the output takes its number: two runs of the same work at once
    // (two clips of one file) would otherwise be handed the same names and write into each other's files.
    QString why;
    QString const motion = GeneratedFile::createExclusively(
        [&digest] { return Settings::generateStabilizedFilePath(digest, kMotionExtension); }, 100, &why);
    if (motion.isEmpty()) {
        LOG(ERROR) << "Cannot write a motion data file in " << Settings::stabilizedFilePath().toStdString() << ": "
                   << why.toStdString();
        VORLIX_THROW_CODE(Proc::FilterException, "Path to stabilized files could not be used", kStabilizedPathUnusable);
    }
    QString const output = motion.left(motion.size() - int(qstrlen(kMotionExtension))) + kOutputExtension;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_output = output;
    m_motionPath = motion;
    return false;
}

Vorlix::Proc::SettingsEffectStabilizer FileStabilizerImpl::stabilizerSettings(
    bool firstPass, std::string const& motionPath) const
{
    Parameters const defaults {5, 15, 6, 15, Stabilization::Object::ZoomStatic, 0};
    Parameters const& p = m_parameters ? *m_parameters : defaults;
    return Proc::SettingsEffectStabilizer(
        true, firstPass, motionPath, p.shakiness, p.smoothing, p.accuracy, p.stepsize, 0, 25, 1, p.optzoom, 1, 2);
}

void FileStabilizerImpl::analyse(Chain& chain)
{
    chain.video->RequestSeek(0, nullptr);
    for (auto const& audio : chain.audios)
        audio->RequestSeek(0, nullptr);
    chain.video->DoSeek();
    for (auto const& audio : chain.audios)
        audio->DoSeek();

    long long const total = chain.video->GetDuration();
    long long sum = 0;
    for (;;) {
        setProgress(total > 0 ? std::min(50, static_cast<int>(static_cast<double>(sum) / total * 50 + 0.5)) : 0);
        RefPtr<Proc::IDataVideo> const frame = chain.video->Read();
        if (!frame)
            break;
        scheduleReport();
        if (isCancelled())
            break;
        sum += frame->GetDuration();
    }
}

void FileStabilizerImpl::startStabilizing(Chain& chain)
{
    scheduleReport();
    if (isCancelled())
        return;
    QString temp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outputTemp = QStringLiteral("%1.%2").arg(m_output, TEMP_EXTENSION);
        temp = m_outputTemp;
    }
    auto encoding = std::make_unique<Encoding>();
    encoding->outputPath = temp.toUtf8().toStdString();
    RefPtr<Conf::IFormatFile> const format = Conf::IFormatFile::Create();
    Core::Property container = format->GetProperty();
    container.SetChild(Conf::IFormatFile::TAG_CONTAINER, std::string(kOutputExtension));
    format->SetProperty(container);
    encoding->muxer = Core::GetMuxerFactory()->CreateMuxer(format, Core::DataOutputFF::Create(ioPathOf(temp)));
    bool const globalHeader = encoding->muxer->NeedsGlobalHeader();

    encoding->video = chain.video;
    encoding->audios = chain.audios;
    encoding->encoded.push_back(
        Core::GetEncoderFactory()->CreateEncoderVideo(chain.video, videoCodecOf(*chain.video, globalHeader)));
    for (auto const& audio : chain.audios)
        encoding->encoded.push_back(
            Core::GetEncoderFactory()->CreateEncoderAudio(audio, audioCodecOf(*audio, globalHeader)));

    scheduleReport();
    if (isCancelled())
        return;
    createProcessor(*encoding);
    if (!encoding->processor)
        VORLIX_THROW(Proc::ProcessingError, "No processor for the stabilized file");
    RefPtr<Proc::IStreamProcessor> const processor = encoding->processor;
    processor->SetEventsHandler(this);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_encoding = std::move(encoding);
    }
    processor->Start();
    // A cancel that came before the start found nothing to stop.
    if (isCancelled())
        processor->Stop();
}

void FileStabilizerImpl::createProcessor(Encoding& encoding)
{
    encoding.processor = Proc::CreateStreamProcessor(encoding.encoded, encoding.muxer);
}

void FileStabilizerImpl::cleanup()
{
    RefPtr<Proc::IStreamProcessor> processor;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_encoding)
            processor = m_encoding->processor;
    }
    if (processor) {
        while (processor->IsRunning()) {
            if (isCancelled()) {
                processor->Stop();
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(kCancelPollMs));
        }
        processor->WaitUntilStopped();
        processor->SetEventsHandler(nullptr);
    }
    std::unique_ptr<Encoding> finished;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_result == Succeeded && !m_output.isEmpty() && !m_outputTemp.isEmpty()) {
            if (QFile::rename(m_outputTemp, m_output)) {
                m_outputTemp.clear();
            } else {
                // A file that is not where the path says is no output.
                LOG(ERROR) << "Cannot move the stabilized file to " << m_output.toStdString();
                m_result = Failed;
                m_errorCode = Proc::TranscodingErrors::OutputNotCreatable;
                m_output.clear();
            }
        }
        if (!m_outputTemp.isEmpty()) {
            Core::RemoveFile(ioPathOf(m_outputTemp));
            m_outputTemp.clear();
        }
        if (!m_motionPath.isEmpty()) {
            Core::RemoveFile(ioPathOf(m_motionPath));
            m_motionPath.clear();
        }
        finished = std::move(m_encoding);
    }
}

void FileStabilizerImpl::setProgress(int percent)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_progress = percent;
}

void FileStabilizerImpl::scheduleReport()
{
    m_reportScheduler.schedule();
}

void FileStabilizerImpl::reportProgress()
{
    RefPtr<Proc::IStreamProcessor> toStop;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_reporter && m_result != Cancelled) {
            try {
                m_reporter->report(m_progress / 100.0);
            } catch (Task::Object::Cancel const&) {
                m_result = Cancelled;
                if (m_encoding)
                    toStop = m_encoding->processor;
            }
        }
    }
    // Outside the lock: the processor may be delivering a progress event that waits for it.
    if (toStop)
        toStop->Stop();
    m_reportScheduler.schedule();
}

void FileStabilizerImpl::OnProgress(int percent, long long, long long, int, int)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_progress = static_cast<int>(percent * 0.5 + 0.5) + 50 * m_pass;
    }
    scheduleReport();
}

void FileStabilizerImpl::OnStop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_progress == 100 && m_result != Cancelled && m_result != Failed)
        m_result = Succeeded;
}

void FileStabilizerImpl::OnException(std::exception_ptr error)
{
    std::string diagnostic = "unknown failure";
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (std::exception const& failure) {
        diagnostic = boost::diagnostic_information(failure);
    } catch (...) {
        diagnostic = boost::current_exception_diagnostic_information();
    }
    LOG(ERROR) << "Erorr in conversion while converting stabilized video " << diagnostic;
    int const code = Proc::ProcessingError::MakeProcessingErrorFromException(error).code();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_errorCode = code;
    m_output.clear();
    m_result = Failed;
    if (!m_outputTemp.isEmpty())
        Core::RemoveFile(ioPathOf(m_outputTemp));
}

QByteArray FileStabilizerImpl::outputKeyText(OutputKey const& key)
{
    std::string text = key.container;
    text += std::to_string(key.streamDuration);
    text += std::to_string(key.bitrate);
    text += key.codecId;
    text += std::to_string(key.videoStream);
    text += std::to_string(key.audioStream);
    text += key.fileName.toUtf8().toStdString();
    text += std::to_string(key.fileSize);
    text += std::to_string(key.modifiedMs);
    if (key.hasParameters) {
        for (int const value : {key.shakiness, key.accuracy, key.stepsize, key.smoothing, key.optzoom,
                 static_cast<int>(static_cast<std::int32_t>(key.sourcePositionMs)),
                 static_cast<int>(static_cast<std::int32_t>(key.durationMs))})
            text += std::to_string(value);
    }
    QByteArray bytes = QByteArray::fromStdString(text).trimmed();
    // Byte by byte as the C locale does it: only ASCII letters change, UTF-8 sequences stay as they are.
    for (char& byte : bytes) {
        if (byte >= 'A' && byte <= 'Z')
            byte = static_cast<char>(byte - 'A' + 'a');
    }
    return bytes;
}

QString FileStabilizerImpl::outputDigest(QByteArray const& keyText)
{
    static char const digits[] = "0123456789ABCDEF";
    Core::MD5Digest const digest
        = Core::MD5Generate(Core::DataInputString(std::string(keyText.constData(), keyText.size())), std::string());
    QString hex;
    hex.reserve(32);
    for (std::uint8_t const byte : digest) {
        hex += QLatin1Char(digits[byte >> 4]);
        hex += QLatin1Char(digits[byte & 0x0f]);
    }
    return hex;
}

} // namespace Stabilization
