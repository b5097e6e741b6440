#pragma once

#include <memory>

#include <QMetaType>
#include <QObject>
#include <QString>

#include <corebase/IoPath.h>
#include <procbase/IProcessingEvents.h>
#include <procbase/IStreamAudio.h>
#include <procbase/IStreamProcessor.h>
#include <procbase/IStreamVideo.h>
#include <procbase/ProcessingError.h>

#include "Composition/View.h"
#include "Media/Audio.h"
#include "Media/Video.h"
#include "Stream/View.h"

namespace Vorlix::Util {
template <class T> class Scheduler;
class FunctorExecutionForwarder;
} // namespace Vorlix::Util

namespace Export {

class PresetProvider;

// The export job: renders one composition into one file as the provider's current preset says. It
// adds its output settings to the composition, requests the rendered streams, and once they are
// available runs them through encoders and a muxer on the stream processor. Everything but the
// processing runs on the GUI thread, and every signal is emitted there.
class Transcoder : public QObject,
                   public Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>,
                   public Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>,
                   public Composition::View,
                   public Vorlix::Proc::IProcessingEvents
{
    Q_OBJECT
public:
    using VideoView = Stream::View<Media::Video, Vorlix::Proc::IStreamVideo>;
    using AudioView = Stream::View<Media::Audio, Vorlix::Proc::IStreamAudio>;
    using VideoRequest = Stream::Object<Media::Video, Vorlix::Proc::IStreamVideo>;
    using AudioRequest = Stream::Object<Media::Audio, Vorlix::Proc::IStreamAudio>;

    struct Data
    {
        Composition::Object const* composition = nullptr;
        QString outputPath;
        PresetProvider* presetProvider = nullptr;
    };

    explicit Transcoder(QObject* parent = nullptr);
    ~Transcoder() override;

    // Translated error texts (context "Export::Transcoder") on failure.
    bool initialize(Data data, QString& error);
    // Ends a running export and waits for it, serving the GUI thread's events meanwhile.
    void stop();
    bool videoNeeded() const;
    bool audioNeeded() const;

    Media::Video const& outputVideo() const { return m_video; }
    Media::Audio const& outputAudio() const { return m_audio; }

signals:
    void started();
    void progressChanged(int percent, int remaining);
    void stopped();
    void failed(Vorlix::Proc::ProcessingError error);

protected:
    using AudioView::changed;
    using Composition::View::changed;
    using VideoView::changed;
    void changed(VideoRequest const* stream, VideoRequest const* before, VideoRequest const* after) override;
    void changed(AudioRequest const* stream, AudioRequest const* before, AudioRequest const* after) override;

    void OnException(std::exception_ptr error) override;
    void OnProgress(int percent, long long position, long long duration, int value, int remaining) override;
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnStop() override;

private:
    bool configureVideo();
    bool configureAudio();
    void tryToStart();
    bool videoPresent() const;
    bool audioPresent() const;

    VideoRequest m_videoRequest;
    AudioRequest m_audioRequest;
    Media::Video m_video;
    Media::Audio m_audio;
    Composition::Object const* m_composition = nullptr;
    std::unique_ptr<Vorlix::Util::Scheduler<Transcoder>> m_scheduler;
    Vorlix::RefPtr<Vorlix::Proc::IStreamProcessor> m_processor;
    Vorlix::ioPath m_outputPath;
    PresetProvider* m_presetProvider = nullptr;
    Vorlix::Util::FunctorExecutionForwarder* m_forwarder;
};

} // namespace Export

Q_DECLARE_METATYPE(Vorlix::Proc::ProcessingError)
