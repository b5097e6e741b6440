#pragma once

#include <cmath>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThread>

#include <libApplication/Application.h>
#include <libApplication/SettingsManager.h>
#include <testsupport/TempDir.h>
#include <testsupport/TestMedia.h>

#include "Export/PresetProvider.h"
#include "Export/Transcoder.h"
#include "ExportTestSupport.h"

namespace ExportTest {

// Presets of the tests only, next to the shipped ones.
inline const char* const testPresets = R"([
  {"name": "Test letterbox", "tags": ["test_only"], "extension": "mp4", "format": {"container": "mp4"},
   "streams": [{"type": "video", "video_codec": {"codec_id": "h264", "bitrate_mode": "quality", "quality": 16,
                "preset": "ultrafast"}, "resize": {"mode": 4, "fit": 3, "width": 640, "height": 360},
                "framerate": {"fps": "0/0"}}]},
  {"name": "Test stretch", "tags": ["test_only"], "extension": "mp4", "format": {"container": "mp4"},
   "streams": [{"type": "video", "video_codec": {"codec_id": "h264", "bitrate_mode": "quality", "quality": 16,
                "preset": "ultrafast"}, "resize": {"mode": 4, "fit": 1, "width": 640, "height": 360},
                "framerate": {"fps": "0/0"}}]},
  {"name": "Test crop", "tags": ["test_only"], "extension": "mp4", "format": {"container": "mp4"},
   "streams": [{"type": "video", "video_codec": {"codec_id": "h264", "bitrate_mode": "quality", "quality": 16,
                "preset": "ultrafast"}, "resize": {"mode": 4, "fit": 4, "width": 640, "height": 360},
                "framerate": {"fps": "0/0"}}]},
  {"name": "Test keep size", "tags": ["test_only"], "extension": "mp4", "format": {"container": "mp4"},
   "streams": [{"type": "video", "video_codec": {"codec_id": "h264", "bitrate_mode": "quality", "quality": 16,
                "preset": "ultrafast"}, "resize": {"mode": 4, "fit": 5, "width": 640, "height": 360},
                "framerate": {"fps": "0/0"}}]},
  {"name": "Test fixed bitrate", "tags": ["test_only"], "extension": "mkv", "format": {"container": "matroska"},
   "streams": [{"type": "video", "video_codec": {"codec_id": "h264", "bitrate_mode": "cbr", "bitrate": 400000,
                "preset": "ultrafast"}, "resize": {"mode": 0, "fit": 5}, "framerate": {"fps": "0/0"}},
               {"type": "audio", "audio_codec": {"codec_id": "aac", "bitrate": 96000},
                "resample": {"resampler": {"sample_rate": 32000, "layout": "mono"}}}]},
  {"name": "Test audio only", "tags": ["test_only"], "extension": "wav", "format": {"container": "wav"},
   "streams": [{"type": "audio", "audio_codec": {"codec_id": "pcm_s16le"},
                "resample": {"resampler": {"sample_rate": -1, "layout": "unknown"}}}]},
  {"name": "Test no streams", "tags": ["test_only"], "extension": "mp4", "format": {"container": "mp4"},
   "streams": []}
])";

// Frame `frame` of the file at `path` as an 80 x 60 grey picture.
inline QByteArray thumbnail(const QString& path, int frame)
{
    return decode(path,
        {"-vf", QString("select=eq(n\\,%1),scale=80:60").arg(frame), "-vsync", "0", "-frames:v", "1", "-f", "rawvideo",
            "-pix_fmt", "gray"});
}

// The mean difference of two grey pictures, per pixel; huge when their sizes differ or they are empty.
inline double difference(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double sum = 0;
    for (int i = 0; i < a.size(); ++i)
        sum += std::abs(int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i])));
    return sum / a.size();
}

class ExportJob : public Klipwerk::Test::TempDir
{
protected:
    struct Run
    {
        bool initialized = false;
        QString initError;
        QStringList events;
        QList<int> percents;
        bool allOnGuiThread = true;
        Vorlix::Proc::ProcessingError error;
        QString output;
        Media::Video outputVideo;
        Media::Audio outputAudio;
        int videoRequests = 0;
        int audioRequests = 0;
        int videosInComposition = 0;
    };

    void SetUp() override
    {
        const QString resources = filePath("resources");
        QDir().mkpath(resources);
        QFile order(QString(KW_PRESET_DIR) + "/PresetsOrder-utf8-klipwerk.json");
        ASSERT_TRUE(order.copy(resources + "/PresetsOrder-utf8-klipwerk.json"));
        QFile shipped(QString(KW_PRESET_DIR) + "/Presets-utf8-klipwerk.json");
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
        QJsonObject presets = QJsonDocument::fromJson(shipped.readAll()).object();
        QJsonArray list = presets["presets"].toArray();
        for (const QJsonValue& extra : QJsonDocument::fromJson(testPresets).array())
            list.append(extra);
        presets["presets"] = list;
        QFile combined(resources + "/Presets-utf8-klipwerk.json");
        ASSERT_TRUE(combined.open(QIODevice::WriteOnly));
        combined.write(QJsonDocument(presets).toJson());
        combined.close();
        qputenv("KLIPWERK_RESOURCES", resources.toUtf8());
        Vorlix::App::Application::SetSettingsManager(Vorlix::App::SettingsManager::AtPath(filePath("settings.ini")));
    }

    static bool choose(Export::PresetProvider& provider, const std::string& name)
    {
        for (const std::string& tag : provider.tags()) {
            provider.selectTag(tag);
            for (int row = 0; row < provider.model()->rowCount(); ++row) {
                if (provider.model()->item(row)->data(Export::PresetProvider::IdRole).toString().toStdString()
                    == name) {
                    provider.selectPreset(row);
                    return provider.currentPresetId() == name;
                }
            }
        }
        return false;
    }

    // Exports `composition` with the provider's current preset to its end: the job's "failed" and "stopped"
    // events in order, or why it did not start.
    static QStringList exportComposition(
        Composition::Object* composition, const QString& output, Export::PresetProvider& provider)
    {
        QStringList events;
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::failed, [&] { events << "failed"; });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { events << "stopped"; });
        QSignalSpy stopped(&job, &Export::Transcoder::stopped);
        QString initError;
        if (!job.initialize({composition, output, &provider}, initError))
            return {"not started: " + initError};
        if (stopped.isEmpty())
            stopped.wait(120000);
        return events;
    }

    static void describe(CompositionOwner& owner, int width, int height, int rate)
    {
        owner.video.width = width;
        owner.video.height = height;
        owner.video.frameRateN = rate;
        owner.video.frameRateD = 1;
        owner.audio.sampleRate = 44100;
        owner.audio.channelLayout = Vorlix::Conf::ChannelLayoutStereo;
        owner.audio.sampleFormat = Vorlix::Conf::SampleFormatS16;
    }

    // Exports `source` with the provider's current preset until the job stops (or `during` asks it
    // to, given the job, at its first progress).
    Run exportFile(Export::PresetProvider& provider, const QString& source, const QString& output,
        QSize size = QSize(320, 240), int rate = 25,
        std::function<RefPtr<Proc::IStreamVideo>(RefPtr<Proc::IStreamVideo>)> wrap = {},
        std::function<void(Export::Transcoder&)> during = {})
    {
        Run run;
        run.output = output;
        CompositionOwner owner;
        describe(owner, size.width(), size.height(), rate);
        FakeStreamProvider streams(source);
        streams.wrapVideo = std::move(wrap);
        Export::Transcoder job;
        QObject::connect(&job, &Export::Transcoder::started, [&] { record(run, "started"); });
        QObject::connect(&job, &Export::Transcoder::progressChanged, [&](int percent, int) {
            if (run.percents.isEmpty() && during)
                QTimer::singleShot(0, [&] { during(job); });
            run.percents << percent;
            if (run.events.isEmpty() || run.events.back() != "progress")
                record(run, "progress");
        });
        QObject::connect(&job, &Export::Transcoder::failed, [&](Vorlix::Proc::ProcessingError error) {
            run.error = error;
            record(run, QFile::exists(output) ? "failed" : "failed(no file)");
        });
        QObject::connect(&job, &Export::Transcoder::stopped, [&] { record(run, "stopped"); });
        QSignalSpy stopped(&job, &Export::Transcoder::stopped);
        run.initialized = job.initialize({&owner.composition, output, &provider}, run.initError);
        run.videosInComposition = static_cast<int>(owner.composition.videos.size());
        if (run.initialized && stopped.isEmpty())
            stopped.wait(120000);
        run.outputVideo = job.outputVideo();
        run.outputAudio = job.outputAudio();
        run.videoRequests = streams.videoRequests;
        run.audioRequests = streams.audioRequests;
        QCoreApplication::processEvents();
        return run;
    }

    static void record(Run& run, const QString& event)
    {
        run.events << event;
        run.allOnGuiThread = run.allOnGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
    }

    static QString source(QSize size = QSize(320, 240), double seconds = 2.0)
    {
        Klipwerk::Test::VideoSpec spec;
        spec.size = size;
        spec.durationSec = seconds;
        return Klipwerk::Test::TestMedia::video(spec);
    }
};

} // namespace ExportTest
