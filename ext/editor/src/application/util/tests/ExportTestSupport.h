#pragma once
// A composition owner and a stream provider that answers the export's requests with decoded streams
// of a media file, scaled as the request's settings say; plus ffprobe/ffmpeg helpers.

#include <functional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimer>

#include <libSettings/SettingsEffects.h>
#include <mediaclient/ClientAPI.h>
#include <mediahub/CoreManager.h>
#include <procbase/ImplNames.h>

#include "Composition/CompositionView.h"
#include "Composition/Object.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Stream/View.h"

namespace ExportTest {

using namespace Vorlix;

class CompositionOwner : public Composition::CompositionView
{
public:
    CompositionOwner()
        : PubSub::Agent("Test::CompositionOwner")
    {
        composition.video = &video;
        composition.audio = &audio;
        doAdd(&composition, true);
    }
    ~CompositionOwner() override { doRemove(&composition); }

    Composition::Object composition;
    Media::Video video;
    Media::Audio audio;
};

// Decoded streams of one file for the requests of the export.
class FakeStreamProvider : public Stream::View<Media::Video, Proc::IStreamVideo>,
                           public Stream::View<Media::Audio, Proc::IStreamAudio>
{
public:
    using VideoView = Stream::View<Media::Video, Proc::IStreamVideo>;
    using AudioView = Stream::View<Media::Audio, Proc::IStreamAudio>;
    using VideoRequest = Stream::Object<Media::Video, Proc::IStreamVideo>;
    using AudioRequest = Stream::Object<Media::Audio, Proc::IStreamAudio>;

    explicit FakeStreamProvider(QString path)
        : PubSub::Agent("Test::StreamProvider")
        , m_path(std::move(path))
    {
        VideoView::ownerAdder().subscribeAll(VideoView::objectTypeName());
        AudioView::ownerAdder().subscribeAll(AudioView::objectTypeName());
    }

    // Replaces the decoded video before it is handed out (a failing stream, for instance).
    std::function<RefPtr<Proc::IStreamVideo>(RefPtr<Proc::IStreamVideo>)> wrapVideo;
    bool answer = true;
    int videoRequests = 0;
    int audioRequests = 0;

    static RefPtr<Proc::IStreamRaw> track(const QString& path, int type)
    {
        RefPtr<Proc::IStreamReader> reader = ClientAPI::OpenSource(path.toStdString());
        for (int i = 0; i < reader->GetStreamCount(); ++i) {
            RefPtr<Proc::IStreamRaw> raw = reader->GetStream(i);
            if (raw->GetMediaType() == type)
                return raw;
        }
        return nullptr;
    }

    static RefPtr<Proc::IStreamVideo> decodedVideo(const QString& path, Media::Video const* settings)
    {
        RefPtr<Proc::IStreamRaw> raw = track(path, Proc::IStreamRaw::MediaVideo);
        RefPtr<Proc::IStreamVideo> video
            = Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderVideo(raw);
        if (!settings)
            return video;
        RefPtr<const Conf::IFormatCodecVideo> format = video->GetFormatCodec();
        if (format
            && format->GetFrameInfo()
                == Conf::FrameInfo(settings->width, settings->height, settings->aspectX, settings->aspectY))
            return video;
        const int method = settings->resizeMode == Media::Video::Stretch ? Proc::SettingsResizer::Stretch
            : settings->resizeMode == Media::Video::Crop                 ? Proc::SettingsResizer::CropFill
                                                                         : Proc::SettingsResizer::Letterbox;
        RefPtr<Proc::IFilterEffectsVideo> effects
            = Vorlix::Core::CoreManager::Instance().GetFilterFactory()->CreateEffectsVideo(
                video, Proc::ImplNames::DEFAULT);
        effects->AddEffect(Proc::SettingsResizer(static_cast<unsigned>(settings->width),
            static_cast<unsigned>(settings->height), settings->aspectX, settings->aspectY, method, 4, 0));
        return effects;
    }

    static RefPtr<Proc::IStreamAudio> decodedAudio(const QString& path)
    {
        RefPtr<Proc::IStreamRaw> raw = track(path, Proc::IStreamRaw::MediaAudio);
        return raw ? Vorlix::Core::CoreManager::Instance().GetCodecFactory()->CreateDecoderAudio(raw) : nullptr;
    }

protected:
    void addRequested(VideoRequest* request) override
    {
        VideoView::addRequested(request);
        ++videoRequests;
        if (!answer)
            return;
        QTimer::singleShot(0, [this, request] {
            auto chain = VideoView::change(request);
            RefPtr<Proc::IStreamVideo> video = decodedVideo(m_path, request->source);
            chain->impl = wrapVideo ? wrapVideo(video) : video;
            chain->isAvailable = true;
        });
    }

    void addRequested(AudioRequest* request) override
    {
        AudioView::addRequested(request);
        ++audioRequests;
        if (!answer)
            return;
        QTimer::singleShot(0, [this, request] {
            auto chain = AudioView::change(request);
            chain->impl = decodedAudio(m_path);
            chain->isAvailable = true;
        });
    }

private:
    QString m_path;
};

// A video stream that plays its input; tests override Read to slow it down or make it fail.
class ForwardingVideo : public RefCountImpl<Proc::IStreamVideo>
{
public:
    explicit ForwardingVideo(RefPtr<Proc::IStreamVideo> input)
        : m_input(std::move(input))
    { }
    void Initialize(const Vorlix::Core::Property& settings) override { m_input->Initialize(settings); }
    Vorlix::Core::Property GetSettings() const override { return m_input->GetSettings(); }
    long long GetDuration() const override { return m_input->GetDuration(); }
    long long GetPosition() override { return m_input->GetPosition(); }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long time, const RefPtr<Proc::IStream>& context) override
    {
        m_input->RequestSeek(time, context);
    }
    void DoSeek() override { m_input->DoSeek(); }
    bool GetSeekResult() override { return true; }
    RefPtr<const Vorlix::Conf::IFormatCodec> GetFormatCodecBase() const override { return GetFormatCodec(); }
    Vorlix::Core::Property GetStatistic() override { return {}; }
    void Terminate() override { m_input->Terminate(); }
    bool IsTerminated() const override { return m_input->IsTerminated(); }
    void ReleaseInternalData() override { }
    RefPtr<Proc::IDataVideo> Read() override { return m_input->Read(); }
    RefPtr<const Vorlix::Conf::IFormatCodecVideo> GetFormatCodec() const override { return m_input->GetFormatCodec(); }

private:
    RefPtr<Proc::IStreamVideo> m_input;
};

// ffprobe's description of a file (format and streams), empty when it cannot read it.
inline QJsonObject probe(const QString& path)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-print_format", "json", "-show_format", "-show_streams", path});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

inline QJsonObject streamOf(const QJsonObject& probed, const QString& type)
{
    for (const QJsonValue& stream : probed["streams"].toArray()) {
        if (stream.toObject()["codec_type"].toString() == type)
            return stream.toObject();
    }
    return {};
}

// Raw pixels or samples that ffmpeg decodes from a file with the given output options.
inline QByteArray decode(const QString& path, const QStringList& options)
{
    QProcess process;
    QStringList arguments {"-v", "error", "-i", path};
    arguments << options << "-";
    process.start("ffmpeg", arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

} // namespace ExportTest
