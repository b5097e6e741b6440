#include "Capture/Controller.h"

#include "Capture/AudioSystemEventHandler.h"
#include "Error/TranscodingErrorText.h"
#include "Types/String.h"

#include <GeneratedFile.h>
#include <Settings.h>

#include <corebase/IoPathQt.h>
#include <formatconf/ExportTags.h>
#include <formatconf/IFormatCodecAudio.h>
#include <formatconf/IFormatFile.h>
#include <libVorlixAudIO/AudioDeviceManager.h>
#include <libVorlixAudIO/AudioReader.h>
#include <libVorlixAudIO/RecordingStream.h>
#include <mediahub/ExportServices.h>
#include <procbase/IProcessingEvents.h>
#include <procbase/ProcessingError.h>
#include <timekit/Clock.h>

#include <QCoreApplication>
#include <QTimerEvent>

#include <glog/logging.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Capture {

using Vorlix::AudIO::AudioDeviceInfo;
using Vorlix::AudIO::AudioDeviceManager;
using Vorlix::AudIO::AudioReader;
using Vorlix::AudIO::RecordingStream;

namespace {

constexpr int kDefaultQuality = 5;
// Code of the processing errors for an output that cannot be created.
constexpr int kCannotCreateOutput = 33;

QString savingFailureText(std::exception_ptr error)
{
    const Vorlix::Proc::ProcessingError failure = Vorlix::Proc::ProcessingError::MakeProcessingErrorFromException(error);
    return QCoreApplication::translate("Capture::Controller", "Error was encountered while saving captured audio. Details:\n%1")
        .arg(Error::describeTranscodingError(failure, Error::CaptureContext));
}

std::string diagnosticOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (Vorlix::Exception const& failure) {
        return failure.description() + "\n" + failure.callStack();
    } catch (std::exception const& failure) {
        return failure.what();
    } catch (...) {
        return "unknown failure";
    }
}

// Keeps a finished run's reader and processor until the event loop's next turn.
class Leftovers : public QObject
{
public:
    Leftovers(QObject* parent, std::shared_ptr<AudioReader> reader, Vorlix::RefPtr<Vorlix::Proc::IStreamProcessor> processor)
        : QObject(parent)
        , m_reader(std::move(reader))
        , m_processor(std::move(processor))
    { }

private:
    std::shared_ptr<AudioReader> m_reader;
    Vorlix::RefPtr<Vorlix::Proc::IStreamProcessor> m_processor;
};

} // namespace

// ---------------------------------------------------------------------------------------------

// The recording machinery of one record.
class Controller::Engine : public Vorlix::Proc::IProcessingEvents
{
public:
    explicit Engine(QObject* owner)
        : m_owner(owner)
    { }
    ~Engine() override { stop(); }

    void OnException(std::exception_ptr error) override;
    void OnProgress(int, long long, long long, int, int) override { }
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }

    void configure(Capture::Audio const& next);
    void prepare(Capture::Audio& next);
    void start(Capture::Audio& next);
    // Ends a run. A run that failed meanwhile leaves the record failed, with the failure's text.
    void stop(Capture::Audio& next);
    void stop();
    bool failed() const;
    bool isRecording() const { return m_reader || m_processor; }
    long long elapsedMs() const { return m_chronometer ? m_chronometer->GetCurrentTimeStamp() / 1000 : 0; }

    // The record's filePath and errorString point at these.
    Types::String filePath;
    Types::String errorText;

private:
    bool deviceMissing(Capture::Audio& next);
    void generateFilePath();
    void startRecording(Vorlix::RefPtr<RecordingStream> const& stream);
    void removeFile();
    void release();

    std::shared_ptr<AudioReader> m_reader;
    Vorlix::RefPtr<Vorlix::Proc::IStreamProcessor> m_processor;
    std::shared_ptr<Vorlix::Time::IChronometer> m_chronometer;

    QObject* m_owner;
    // Set by the processing thread, read on the GUI thread, which words it.
    mutable std::mutex m_failureMutex;
    std::exception_ptr m_failure;
};

void Controller::Engine::configure(Capture::Audio const& next)
{
    errorText.clear();
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    const AudioDeviceInfo device = manager->FindDeviceByUid(next.deviceId);
    if (device.IsValid())
        manager->SetInputMasterVolume(device.uid, static_cast<float>(next.volume) / 100.f);
}

bool Controller::Engine::deviceMissing(Capture::Audio& next)
{
    if (AudioDeviceManager::Instance()->FindDeviceByUid(next.deviceId).IsValid())
        return false;
    errorText = QCoreApplication::translate("QObject", "Can't find a device");
    LOG(ERROR) << errorText.toStdString() << " UID: " << next.deviceId;
    next.state = Capture::Audio::Failed;
    return true;
}

void Controller::Engine::prepare(Capture::Audio& next)
{
    deviceMissing(next);
}

void Controller::Engine::start(Capture::Audio& next)
{
    if (deviceMissing(next))
        return;
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        m_failure = nullptr;
    }
    try {
        generateFilePath();
        m_chronometer = Vorlix::Time::ClockFactory::CreateChronometer();
        const int quality = next.quality >= 0 && next.quality <= 7 ? next.quality : kDefaultQuality;
        AudioDeviceManager* manager = AudioDeviceManager::Instance();
        m_reader = manager->CreateReader(manager->FindDeviceByUid(next.deviceId), quality, m_chronometer);
        if (!m_reader)
            throw std::runtime_error("Can not create audio reader");
        Vorlix::RefPtr<RecordingStream> stream = RecordingStream::Create(m_reader);
        stream->Start();
        startRecording(stream);
    } catch (std::exception const&) {
        const std::exception_ptr error = std::current_exception();
        LOG(ERROR) << "Voice-over recording did not start: " << diagnosticOf(error);
        stop();
        // Nothing was recorded into the file made for this run.
        removeFile();
        errorText = savingFailureText(error);
        next.state = Capture::Audio::Failed;
    }
}

// The file is made here, exclusively: a file of that name that appeared meanwhile is never overwritten.
void Controller::Engine::generateFilePath()
{
    filePath.clear();
    QString why;
    const QString path = GeneratedFile::createExclusively([] { return Settings::generateAudioRecordFilePath(); }, 100, &why);
    if (path.isEmpty()) {
        VORLIX_THROW_CODE(Vorlix::Proc::ProcessingError,
            "Cannot create a file in " + Settings::audioRecordPath().toStdString() + ": " + why.toStdString(),
            kCannotCreateOutput);
    }
    filePath = path;
}

void Controller::Engine::startRecording(Vorlix::RefPtr<RecordingStream> const& stream)
{
    namespace Conf = Vorlix::Conf;
    Vorlix::ioPath path;
    Vorlix::innerFrom(path, QString(filePath));
    Vorlix::RefPtr<Vorlix::Proc::IDataOutput> output = Vorlix::Core::DataOutputFF::Create(path);
    Vorlix::RefPtr<Conf::IFormatFile> format = Conf::IFormatFile::Create();
    Vorlix::Core::Property container = format->GetProperty();
    container.SetChild(Conf::IFormatFile::TAG_CONTAINER, Settings::audioRecordFormat());
    format->SetProperty(container);
    Vorlix::RefPtr<Vorlix::Proc::IMuxer> muxer = Vorlix::Core::GetMuxerFactory()->CreateMuxer(format, output);

    Vorlix::RefPtr<const Conf::IFormatCodecAudio> own = stream->GetFormatCodec();
    Vorlix::Core::Property codec = own ? own->Clone()->GetProperty() : Conf::IFormatCodecAudio::Create()->GetProperty();
    codec.SetChild(Conf::IFormatCodec::TAG_CODEC_ID, Settings::audioRecordCodec());
    codec.SetChild(Conf::ExportTags::TAG_GLOBAL_HEADER, muxer->NeedsGlobalHeader());
    Vorlix::RefPtr<Vorlix::Proc::IEncodedStream> encoder
        = Vorlix::Core::GetEncoderFactory()->CreateEncoderAudio(stream, codec);

    m_processor = Vorlix::Proc::CreateStreamProcessor({encoder}, muxer);
    m_processor->SetEventsHandler(this);
    m_processor->Start();
}

void Controller::Engine::OnException(std::exception_ptr error)
{
    LOG(ERROR) << "Erorr in conversion while saving captured audio: " << diagnosticOf(error);
    // The record learns of it on the GUI thread's next tick; the file goes once the run has stopped.
    std::lock_guard<std::mutex> lock(m_failureMutex);
    m_failure = error ? error : std::make_exception_ptr(std::runtime_error("The recording stopped"));
}

bool Controller::Engine::failed() const
{
    std::lock_guard<std::mutex> lock(m_failureMutex);
    return m_failure != nullptr;
}

void Controller::Engine::stop(Capture::Audio& next)
{
    stop();
    std::exception_ptr failure;
    {
        std::lock_guard<std::mutex> lock(m_failureMutex);
        failure = m_failure;
    }
    if (!failure)
        return;
    errorText = savingFailureText(failure);
    next.state = Capture::Audio::Failed;
}

void Controller::Engine::stop()
{
    if (m_reader)
        m_reader->Stop();
    if (m_processor) {
        m_processor->Stop();
        m_processor->WaitUntilStopped();
        // Past this, no event of the run reaches the engine.
        m_processor->SetEventsHandler(nullptr);
    }
    if (isRecording() && failed())
        removeFile();
    release();
}

// A failed run's file goes, and so does the record's path to it: nobody may take it for a recording.
void Controller::Engine::removeFile()
{
    if (filePath.isEmpty())
        return;
    Vorlix::ioPath path;
    Vorlix::Core::RemoveFile(Vorlix::innerFrom(path, QString(filePath)));
    filePath.clear();
}

void Controller::Engine::release()
{
    if (!isRecording())
        return;
    auto* leftovers = new Leftovers(m_owner, std::move(m_reader), std::move(m_processor));
    leftovers->deleteLater();
    m_reader.reset();
    m_processor.reset();
}

// ---------------------------------------------------------------------------------------------

namespace {

// The chosen input's volume and level as they are now; a missing input leaves both as they were.
void readLevels(Capture::Audio& next)
{
    AudioDeviceManager* manager = AudioDeviceManager::Instance();
    for (AudioDeviceInfo const& input : manager->GetInputs()) {
        if (input.uid != next.deviceId)
            continue;
        next.volume = static_cast<int>(manager->GetInputMasterVolume(input.uid) * 100 + 0.5);
        next.peakValue = std::clamp(static_cast<double>(manager->GetInputPeakValue(input.uid)), 0.0, 1.0);
        return;
    }
}

} // namespace

Controller::Controller()
    : PubSub::Agent("Capture::Controller")
    , m_handler(new AudioSystemEventHandler)
{
    AudioDeviceManager::Instance()->RegisterObserver(m_handler);
    observerAdder().subscribeAll(objectTypeName());
    ownerAdder().subscribeAll(objectTypeName());
    PubSub::Subscriber<Capture::AudioDeviceListRequest>::subscribeAll(objectTypeName());
}

Controller::~Controller()
{
    if (m_timer)
        killTimer(m_timer);
    AudioDeviceManager::Uninitialize();
    delete m_handler;
    qDeleteAll(m_engines);
    m_engines.clear();
}

void Controller::notify(Capture::AudioDeviceListRequest const&)
{
    std::vector<AudioDeviceInfo> inputs = AudioDeviceManager::Instance()->GetInputs();
    inputs.erase(std::remove_if(inputs.begin(), inputs.end(), [](AudioDeviceInfo const& d) { return d.IsGrabber(); }),
        inputs.end());
    // Microphones of the hardware first.
    std::stable_partition(inputs.begin(), inputs.end(),
        [](AudioDeviceInfo const& d) { return !d.HasFlag(AudioDeviceInfo::FlagVirtual); });
    std::map<std::string, std::string> names;
    std::deque<std::string> ids;
    for (AudioDeviceInfo const& input : inputs) {
        names[input.uid] = input.name;
        ids.push_back(input.uid);
    }
    publish(Capture::AudioDeviceListNotification(names, ids));
}

void Controller::addRequested(Capture::Audio* audio)
{
    AudioView::addRequested(audio);
    auto* engine = new Engine(this);
    audio->filePath = &engine->filePath;
    audio->errorString = &engine->errorText;
    m_engines.insert(audio, engine);
    engine->configure(*audio);
    updateTimer();
}

void Controller::changeRequested(Capture::Audio* stored, Capture::Audio* requested)
{
    if (Engine* engine = m_engines.value(stored)) {
        // Read while nobody metered: the device's volume may have moved meanwhile, and configuring must not
        // put the old one back.
        if (!stored->metering && requested->metering)
            readLevels(*requested);
        engine->configure(*requested);
        if (stored->state != Capture::Audio::Preparing && requested->state == Capture::Audio::Preparing)
            engine->prepare(*requested);
        if (stored->state != Capture::Audio::Recording && requested->state == Capture::Audio::Recording)
            engine->start(*requested);
        if (stored->state == Capture::Audio::Recording && requested->state != Capture::Audio::Recording)
            engine->stop(*requested);
    }
    AudioView::changeRequested(stored, requested);
    updateTimer();
}

void Controller::removeRequested(Capture::Audio* audio)
{
    // A recording engine stops before it goes, so that no event of its run finds it deleted.
    Engine* engine = m_engines.take(audio);
    if (engine)
        engine->stop();
    AudioView::removeRequested(audio);
    delete engine;
    updateTimer();
}

void Controller::updateTimer()
{
    bool needed = false;
    for (auto it = m_engines.cbegin(); it != m_engines.cend() && !needed; ++it)
        needed = it.key()->metering || it.key()->state == Capture::Audio::Recording;
    if (needed && !m_timer) {
        m_timer = startTimer(100, Qt::CoarseTimer);
    } else if (!needed && m_timer) {
        killTimer(m_timer);
        m_timer = 0;
    }
}

void Controller::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_timer) {
        QObject::timerEvent(event);
        return;
    }
    if (m_engines.isEmpty())
        return;
    // Observers of a change may add or remove records: walk a copy.
    const QList<Capture::Audio const*> records = m_engines.keys();
    for (Capture::Audio const* audio : records) {
        Engine* engine = m_engines.value(audio);
        if (!engine)
            continue;
        Capture::Audio next(*audio);
        if (audio->state == Capture::Audio::Recording) {
            if (engine->failed())
                engine->stop(next);
            else
                next.duration = engine->elapsedMs();
        }
        if (audio->metering)
            readLevels(next);
        if (next.state != audio->state || next.duration != audio->duration || next.volume != audio->volume
            || next.peakValue != audio->peakValue)
            doChange(audio, &next);
    }
}

} // namespace Capture
