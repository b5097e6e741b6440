#include "Export/Transcoder.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPixmap>
#include <QPointer>
#include <QThread>

#include <Util/Scheduler.h>
#include <corebase/Exception.h>
#include <corebase/IoPathQt.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatCodecVideo.h>
#include <formatconf/IFormatFile.h>
#include <libApplication/Application.h>
#include <libApplication/ILookAndFeelManager.h>
#include <libSettings/ExportResize.h>
#include <mediahub/ExportServices.h>

#include "Composition/Object.h"
#include "Export/BrandingController.h"
#include "libVQtUtil/FunctorExecutionForwarder.h"
#include "Export/PresetProvider.h"

namespace Export {

using namespace Vorlix;
namespace Tags = Conf::ExportTags;

namespace {

QString text(char const* message)
{
    return QCoreApplication::translate("Export::Transcoder", message);
}

Core::Property childOf(Core::Property const& root, char const* name)
{
    Core::Property const* child = root.FindChild(name);
    return child ? *child : Core::Property(name);
}

bool isCbrAuto(Core::Property const& codec)
{
    Core::Property const* mode = codec.FindChild(Tags::TAG_BITRATE_MODE);
    return mode && mode->GetString().value_or(std::string()) == Tags::TAG_BITRATE_MODE_CBR_AUTO;
}

} // namespace

Transcoder::Transcoder(QObject* parent)
    : PubSub::Agent("Transcoder")
    , QObject(parent)
    , m_forwarder(new Util::FunctorExecutionForwarder(this))
{
    qRegisterMetaType<Proc::ProcessingError>("Vorlix::Proc::ProcessingError");
}

Transcoder::~Transcoder()
{
    if (m_processor) {
        // A run that outlives its job has nobody to report to and nothing to write for.
        m_processor->SetEventsHandler(nullptr);
        m_processor->Stop();
    }
    if (m_composition && Composition::CompositionView::knows(m_composition)) {
        if (m_composition->videos.count(&m_video)) {
            auto chain = Composition::CompositionView::change(m_composition);
            chain->videos.erase(&m_video);
        }
        if (m_composition->audios.count(&m_audio)) {
            auto chain = Composition::CompositionView::change(m_composition);
            chain->audios.erase(&m_audio);
        }
        Composition::CompositionView::forget(m_composition);
    }
    if (VideoView::knows(&m_videoRequest))
        VideoView::doRemove(&m_videoRequest);
    if (AudioView::knows(&m_audioRequest))
        AudioView::doRemove(&m_audioRequest);
    m_scheduler.reset();
    m_processor.reset();
}

bool Transcoder::initialize(Data data, QString& error)
{
    if (!data.composition) {
        error = text("No composition provided");
        return false;
    }
    if (!data.composition->video) {
        error = text("No video provided");
        return false;
    }
    if (!data.composition->audio) {
        error = text("No audio provided");
        return false;
    }
    RefPtr<Conf::IPreset const> preset;
    if (data.presetProvider && !data.presetProvider->currentPresetId().empty())
        preset = data.presetProvider->preset();
    // A preset without any stream would never start.
    if (!preset
        || (preset->GetStreamIndices(Conf::IPreset::STREAM_TYPE_VIDEO).empty()
            && preset->GetStreamIndices(Conf::IPreset::STREAM_TYPE_AUDIO).empty())) {
        error = text("No export preset provided");
        return false;
    }

    innerFrom(m_outputPath, data.outputPath);
    m_presetProvider = data.presetProvider;
    m_composition = data.composition;
    m_scheduler = std::make_unique<Util::Scheduler<Transcoder>>(this, &Transcoder::tryToStart, 0);
    Composition::CompositionView::observe(m_composition);
    if (configureVideo()) {
        m_videoRequest.source = &m_video;
        VideoView::doAdd(&m_videoRequest, false);
    }
    if (configureAudio()) {
        m_audioRequest.source = &m_audio;
        AudioView::doAdd(&m_audioRequest, false);
    }
    return true;
}

bool Transcoder::configureVideo()
{
    Media::Video const* source = m_composition->video;
    if (!m_presetProvider->videoExists(source))
        return false;
    m_video.width = source->width;
    m_video.height = source->height;
    m_video.frameRateN = source->frameRateN;
    m_video.frameRateD = source->frameRateD;
    m_video.aspectX = source->aspectX;
    m_video.aspectY = source->aspectY;
    m_video.resizeMode = source->resizeMode;
    m_video.forExport = source->forExport;

    const Proc::SettingsResizer resizer = Proc::IFilterResize::Property2Settings(
        childOf(m_presetProvider->presetVideoStream(), Proc::IFilterResize::CLASS_ID));
    const int mode = Proc::ResizerMode(resizer);
    if (mode != 0) {
        const Conf::FrameInfo frame = Proc::GetOutputFrameSize(resizer,
            Conf::FrameInfo(static_cast<unsigned>(std::max(0, m_video.width)),
                static_cast<unsigned>(std::max(0, m_video.height)), m_video.aspectX, m_video.aspectY));
        m_video.width = static_cast<int>(frame.width);
        m_video.height = static_cast<int>(frame.height);
        m_video.aspectX = frame.aspectX;
        m_video.aspectY = frame.aspectY;
        const int fit = Proc::ResizerFit(resizer);
        if (mode == 4 && fit == 1)
            m_video.resizeMode = Media::Video::Stretch;
        else if (mode == 4 && fit == 4)
            m_video.resizeMode = Media::Video::Crop;
        else
            m_video.resizeMode = Media::Video::Letterbox;
    }
    const Core::Ratio fps = m_presetProvider->frameRate(&m_video);
    if (fps.num > 0 && fps.den > 0) {
        m_video.frameRateN = static_cast<int>(fps.num);
        m_video.frameRateD = static_cast<int>(fps.den);
    }
    m_video.forExport = true;
    auto chain = Composition::CompositionView::change(m_composition);
    chain->videos.insert(&m_video);
    return true;
}

bool Transcoder::configureAudio()
{
    Media::Audio const* source = m_composition->audio;
    if (!m_presetProvider->audioExists(source))
        return false;
    m_audio.channelLayout = source->channelLayout;
    m_audio.sampleRate = source->sampleRate;
    m_audio.sampleFormat = source->sampleFormat;
    const Conf::SampleInfo info = m_presetProvider->sampleInfo(&m_audio);
    m_audio.channelLayout = static_cast<Media::Audio::ChannelLayout>(info.GetChannelLayout());
    m_audio.sampleFormat = static_cast<Media::Audio::SampleFormat>(info.GetSampleFormat());
    m_audio.sampleRate = info.GetFrequency();
    auto chain = Composition::CompositionView::change(m_composition);
    chain->audios.insert(&m_audio);
    return true;
}

bool Transcoder::videoPresent() const
{
    return VideoView::knows(&m_videoRequest) && m_videoRequest.source;
}

bool Transcoder::audioPresent() const
{
    return AudioView::knows(&m_audioRequest) && m_audioRequest.source;
}

bool Transcoder::videoNeeded() const
{
    return videoPresent();
}

bool Transcoder::audioNeeded() const
{
    return audioPresent();
}

void Transcoder::changed(VideoRequest const* stream, VideoRequest const* before, VideoRequest const* after)
{
    VideoView::changed(stream, before, after);
    if (m_scheduler)
        m_scheduler->schedule();
}

void Transcoder::changed(AudioRequest const* stream, AudioRequest const* before, AudioRequest const* after)
{
    AudioView::changed(stream, before, after);
    if (m_scheduler)
        m_scheduler->schedule();
}

void Transcoder::tryToStart()
{
    const bool video = videoPresent();
    const bool audio = audioPresent();
    if (!video && !audio)
        return;
    if ((video && !m_videoRequest.isAvailable) || (audio && !m_audioRequest.isAvailable))
        return;
    if ((video && m_videoRequest.isUsing) || (audio && m_audioRequest.isUsing))
        return;
    if (video) {
        auto chain = VideoView::change(&m_videoRequest);
        chain->isUsing = true;
    }
    if (audio) {
        auto chain = AudioView::change(&m_audioRequest);
        chain->isUsing = true;
    }

    RefPtr<Proc::IEncoderFactory> codecs = Core::GetEncoderFactory();
    RefPtr<Proc::IStreamVideo> videoStream = video ? m_videoRequest.impl : nullptr;
    RefPtr<Proc::IStreamAudio> audioStream = audio ? m_audioRequest.impl : nullptr;

    BrandingController branding;
    const auto lookAndFeel = App::Application::GetLookAndFeel();
    const QString language = lookAndFeel ? QString::fromStdString(lookAndFeel->GetLocale()) : QString();
    branding.outro = QPixmap(QStringLiteral(":/BrandingOutro/%1/outro.png").arg(language));
    videoStream = branding.addBranding(videoStream);
    audioStream = branding.addBranding(audioStream);

    RefPtr<Conf::IPreset const> preset = m_presetProvider->preset();
    try {
        if (!preset)
            VORLIX_THROW(Proc::ProcessingError, "The export preset is gone");
        RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
        format->SetProperty(preset->GetFormatSettings());
        RefPtr<Proc::IDataOutput> output = Core::DataOutputFF::Create(m_outputPath);
        RefPtr<Proc::IMuxer> muxer = Core::GetMuxerFactory()->CreateMuxer(format, output);
        const bool globalHeader = muxer->NeedsGlobalHeader();
        std::vector<RefPtr<Proc::IEncodedStream>> streams;
        if (video) {
            Core::Property settings
                = childOf(m_presetProvider->presetVideoStream(), Conf::IPreset::KEY_FILTER_VIDEO_CODEC);
            if (isCbrAuto(settings)) {
                settings.SetChild(Tags::TAG_BITRATE_MODE, std::string(Tags::TAG_BITRATE_MODE_CBR));
                settings.SetChild(Conf::IFormatCodec::TAG_BITRATE, m_presetProvider->bitrate(&m_video).upper);
            }
            settings.SetChild(Tags::TAG_GLOBAL_HEADER, globalHeader);
            // The encoder is told the output picture, whatever the rendered stream reports.
            settings.SetChild(Conf::IFormatCodecVideo::TAG_WIDTH, static_cast<long long>(m_video.width));
            settings.SetChild(Conf::IFormatCodecVideo::TAG_HEIGHT, static_cast<long long>(m_video.height));
            settings.SetChild(Conf::IFormatCodecVideo::TAG_ASPECTX, static_cast<long long>(m_video.aspectX));
            settings.SetChild(Conf::IFormatCodecVideo::TAG_ASPECTY, static_cast<long long>(m_video.aspectY));
            settings.SetChild(Conf::IFormatCodecVideo::TAG_FPS, Core::Ratio {m_video.frameRateN, m_video.frameRateD});
            streams.push_back(codecs->CreateEncoderVideo(videoStream, settings));
        }
        if (audio) {
            Core::Property settings
                = childOf(m_presetProvider->presetAudioStream(), Conf::IPreset::KEY_FILTER_AUDIO_CODEC);
            settings.SetChild(Tags::TAG_GLOBAL_HEADER, globalHeader);
            if (settings.HasChild(Tags::TAG_BITRATE_MODE) && isCbrAuto(settings)) {
                settings.SetChild(Tags::TAG_BITRATE_MODE, std::string(Tags::TAG_BITRATE_MODE_CBR));
                settings.SetChild(Conf::IFormatCodec::TAG_BITRATE, m_presetProvider->bitrate(&m_audio).upper);
            }
            settings.SetChild(Conf::IFormatCodecAudio::TAG_SAMPLE_RATE, static_cast<long long>(m_audio.sampleRate));
            settings.SetChild(Conf::IFormatCodecAudio::TAG_LAYOUT, static_cast<long long>(m_audio.channelLayout));
            streams.push_back(codecs->CreateEncoderAudio(audioStream, settings));
        }
        RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(streams, muxer);
        m_processor = processor;
        processor->SetEventsHandler(this);
        processor->Start();
    } catch (...) {
        const Proc::ProcessingError error
            = Proc::ProcessingError::MakeProcessingErrorFromException(std::current_exception());
        if (m_processor)
            m_processor->SetEventsHandler(nullptr);
        m_processor.reset();
        emit failed(error);
        emit stopped();
    }
}

void Transcoder::stop()
{
    if (!m_processor)
        return;
    RefPtr<Proc::IStreamProcessor> processor = m_processor;
    processor->Stop();
    // Work of the run may wait for this thread (overlays are drawn here): keep serving it meanwhile,
    // so that the wait always ends. A listener may delete the job on its signals.
    QPointer<Transcoder> alive(this);
    while (processor->IsRunning()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        if (!alive)
            return;
        QThread::msleep(2);
    }
    processor->WaitUntilStopped();
}

void Transcoder::OnException(std::exception_ptr error)
{
    m_forwarder->Forward([this, error] {
        const Proc::ProcessingError processingError = Proc::ProcessingError::MakeProcessingErrorFromException(error);
        emit failed(processingError);
        emit stopped();
        Core::RemoveFile(m_outputPath);
    });
}

void Transcoder::OnProgress(int percent, long long, long long, int, int remaining)
{
    m_forwarder->Forward([this, percent, remaining] { emit progressChanged(percent, remaining); });
}

void Transcoder::OnStart()
{
    m_forwarder->Forward([this] { emit started(); });
}

void Transcoder::OnPause()
{ }

void Transcoder::OnResume()
{ }

void Transcoder::OnStop()
{
    m_forwarder->Forward([this] { emit stopped(); });
}

} // namespace Export
