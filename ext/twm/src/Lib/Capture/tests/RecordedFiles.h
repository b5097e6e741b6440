#pragma once

// Encodes the first seconds of a started capture chain through the export road, for tests that
// look at the file the way a player would.

#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include <formatconf/ExportTags.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <formatconf/IFormatFile.h>
#include <mediahub/CoreManager.h>
#include <mediahub/ExportServices.h>
#include <procbase/IProcessingEvents.h>
#include <procbase/ProcessingError.h>

#include "Capture/CaptureSource/ICaptureSource.h"

namespace CaptureTest {

using namespace Vorlix;
using namespace Vorlix::Tarnwell;

// A started chain as a stream that ends (and stops the chain) at the first packet stamped at or past
// `lengthUs`, and reports that length as its duration.
template <class I, class Stream> class FirstSeconds final : public RefCountImpl<Stream>
{
public:
    using Data = CaptureDataOf<I>;

    FirstSeconds(SP<I> chain, long long lengthUs)
        : m_chain(std::move(chain))
        , m_length(lengthUs)
    { }

    void Initialize(const Core::Property&) override { }
    Core::Property GetSettings() const override { return {}; }
    long long GetDuration() const override { return m_length; }
    long long GetPosition() override { return 0; }
    RefPtr<Proc::IData> ReadStream() override { return Read(); }
    void RequestSeek(long long, const RefPtr<Proc::IStream>&) override { }
    void DoSeek() override { }
    bool GetSeekResult() override { return false; }
    RefPtr<const Conf::IFormatCodec> GetFormatCodecBase() const override { return m_chain->GetFormatCodec(); }
    Core::Property GetStatistic() override { return {}; }
    void Terminate() override { end(); }
    bool IsTerminated() const override { return m_ended; }
    void ReleaseInternalData() override { }
    RefPtr<Data> Read() override
    {
        if (m_ended)
            return nullptr;
        RefPtr<Data> packet = m_chain->Read();
        if (!packet || packet->GetTimeStamp() >= m_length) {
            end();
            return nullptr;
        }
        return packet;
    }
    auto GetFormatCodec() const -> decltype(std::declval<const I&>().GetFormatCodec()) override
    {
        return m_chain->GetFormatCodec();
    }

private:
    void end()
    {
        if (m_ended)
            return;
        m_ended = true;
        m_chain->StopCapture();
        while (m_chain->Read()) { }
    }

    SP<I> m_chain;
    const long long m_length;
    bool m_ended = false;
};

class NoEvents final : public Proc::IProcessingEvents
{
public:
    void OnException(std::exception_ptr) override { failed = true; }
    void OnProgress(int, long long, long long, int, int) override { }
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }
    bool failed = false;
};

inline Core::Property codecSettings(const char* id)
{
    Core::Property settings("codec");
    settings.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, std::string(id));
    settings.SetChild(Conf::ExportTags::TAG_GLOBAL_HEADER, true);
    return settings;
}

// Encodes the streams into a Matroska file; false when the run failed.
inline bool encodeToMatroska(const std::vector<RefPtr<Proc::IEncodedStream>>& streams, const std::string& path)
{
    RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Core::Property settings("format");
    settings.SetChild(Conf::IFormatFile::TAG_CONTAINER, std::string("matroska"));
    format->SetProperty(settings);
    RefPtr<Proc::IMuxer> muxer = Core::GetMuxerFactory()->CreateMuxer(format, Core::DataOutputFF::Create(ioPath(path)));
    RefPtr<Proc::IStreamProcessor> processor = Proc::CreateStreamProcessor(streams, muxer);
    NoEvents events;
    processor->SetEventsHandler(&events);
    processor->Start();
    processor->WaitUntilStopped();
    return !events.failed;
}

// The sound input once the audio layer lists it, waiting up to 10 s; invalid when it never comes.
inline AudIO::AudioDeviceInfo waitForInput(const std::string& uid)
{
    QDeadlineTimer deadline(10000);
    AudIO::AudioDeviceInfo info;
    while (!(info = AudIO::AudioDeviceManager::Instance()->FindDeviceByUid(uid)).IsValid() && !deadline.hasExpired())
        QThread::msleep(10);
    return info;
}

inline QJsonObject probeFile(const QString& path)
{
    QProcess process;
    process.start("ffprobe", {"-v", "error", "-print_format", "json", "-count_frames", "-show_streams", path});
    process.waitForFinished(60000);
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// The decoded file as raw data of the ffmpeg output arguments (such as "-f", "rawvideo").
inline QByteArray decodeFile(const QString& path, const QStringList& output)
{
    QProcess process;
    process.start("ffmpeg", QStringList {"-v", "error", "-i", path} + output + QStringList {"-"});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}

} // namespace CaptureTest
