#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libTWInt/InstanceRegistry.h>
#include <libTWUtilCommon/DeviceMonitor.h>
#include <libVQtUtil/FileSystemQueries.h>
#include <procbase/MuxerException.h>

#include "Capture/CaptureController.h"
#include "Capture/CaptureMonitor.h"
#include "Capture/CaptureSource/CaptureSourceBase.h"
#include "Capture/CaptureSource/CaptureSourceRegistry.h"
#include "Capture/DeferredCaptureController.h"
#include "Capture/FolderProject.h"
#include "RecordingSupport.h"

using namespace Vorlix;
using namespace Vorlix::Tarnwell;
using namespace Vorlix::Tarnwell::Testing;

namespace {

// Writes down what it is asked in order, into one shared journal.
struct Journal
{
    std::vector<std::string> entries;
    void add(const std::string& entry) { entries.push_back(entry); }
};

class FakeSource final : public RefCountImpl<CaptureSourceBase<IAudioCaptureSource>>
{
public:
    FakeSource(Journal& journal, std::string name, bool failStart = false)
        : m_journal(journal)
        , m_name(std::move(name))
        , m_failStart(failStart)
    { }
    void StartCapture() override
    {
        m_journal.add("start " + m_name);
        if (m_failStart)
            throw ICaptureSource::InitializationException(ICaptureSource::AudioSource, "cannot start");
        m_capturing = true;
    }
    void StopCapture() override
    {
        m_journal.add("stop " + m_name);
        m_capturing = false;
    }
    bool IsCapturing() const override { return m_capturing; }
    void SetSettings(const CaptureSettings&, const Provider&) override { }
    long long GetDuration() const override { return 0; }
    RefPtr<Proc::IDataAudio> Read() override { return nullptr; }
    RefPtr<const Conf::IFormatCodecAudio> GetFormatCodec() const override { return nullptr; }

private:
    Journal& m_journal;
    std::string m_name;
    bool m_failStart;
    bool m_capturing = false;
};

class FakeProcessor final : public RefCountImpl<Proc::IStreamProcessor>
{
public:
    FakeProcessor(Journal& journal, std::string name, bool failStart = false)
        : m_journal(journal)
        , m_name(std::move(name))
        , m_failStart(failStart)
    { }
    void Start() override
    {
        m_journal.add("start " + m_name);
        if (m_failStart)
            throw std::runtime_error("cannot start");
    }
    void Pause() override { }
    void Resume() override { }
    void Stop() override { m_journal.add("stop " + m_name); }
    void WaitUntilStopped() override { m_journal.add("wait " + m_name); }
    bool IsRunning() const override { return false; }
    int GetProgress() const override { return -1; }
    long long GetPosition() const override { return 0; }
    void SetEventsHandler(Proc::IProcessingEvents* handler) override { events = handler; }

    Proc::IProcessingEvents* events = nullptr;

private:
    Journal& m_journal;
    std::string m_name;
    bool m_failStart;
};

// Builders of two sources and one processor; a failing start where asked.
class FakeBuilders : public ICaptureGraphBuilderFactory
{
public:
    class Builder : public ICaptureGraphBuilder
    {
    public:
        explicit Builder(FakeBuilders& owner)
            : m_owner(owner)
        { }
        void BuildCaptureGraph(const Context& context) override
        {
            if (m_owner.buildFailure)
                std::rethrow_exception(m_owner.buildFailure);
            m_sources = {new FakeSource(m_owner.journal, "a"), new FakeSource(m_owner.journal, "b", m_owner.failSourceB)};
            SP<FakeProcessor> processor(new FakeProcessor(m_owner.journal, "p", m_owner.failProcessor));
            processor->SetEventsHandler(context.events);
            m_owner.events = context.events;
            m_processors = {processor};
        }
        void Cleanup() override
        {
            m_sources.clear();
            m_processors.clear();
        }
        std::vector<SP<ICaptureSource>> GetCaptureSourceList() const override { return m_sources; }
        std::vector<RefPtr<Proc::IStreamProcessor>> GetStreamProcessorList() const override { return m_processors; }

    private:
        FakeBuilders& m_owner;
        std::vector<SP<ICaptureSource>> m_sources;
        std::vector<RefPtr<Proc::IStreamProcessor>> m_processors;
    };

    std::shared_ptr<ICaptureGraphBuilder> CreateGraphBuilder() override { return std::make_shared<Builder>(*this); }

    Journal journal;
    bool failSourceB = false;
    bool failProcessor = false;
    std::exception_ptr buildFailure;
    Proc::IProcessingEvents* events = nullptr;
};

class Recorder : public ICaptureControllerObserver
{
public:
    void BeforeCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings&,
        const std::vector<Provider>& providers) override
    {
        add("BeforeCaptureStarted", project, providers.size());
    }
    void BeforeCapturePaused() override { calls.push_back("BeforeCapturePaused"); }
    void BeforeCaptureResumed() override { calls.push_back("BeforeCaptureResumed"); }
    void BeforeCaptureStopped(const std::shared_ptr<IProject>& project) override { add("BeforeCaptureStopped", project, 0); }
    void AfterCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings&,
        const std::vector<Provider>& providers) override
    {
        add("AfterCaptureStarted", project, providers.size());
    }
    void AfterCapturePaused() override { calls.push_back("AfterCapturePaused"); }
    void AfterCaptureResumed() override { calls.push_back("AfterCaptureResumed"); }
    void AfterCaptureStopped(const std::shared_ptr<IProject>& project) override { add("AfterCaptureStopped", project, 0); }
    void OnCaptureError(const std::exception_ptr& error) override { errors.push_back(error); }

    std::vector<std::string> calls;
    std::vector<std::exception_ptr> errors;

private:
    void add(const char* name, const std::shared_ptr<IProject>& project, std::size_t providers)
    {
        calls.push_back(std::string(name) + (project ? " project" : "") + (providers ? " " + std::to_string(providers) : ""));
    }
};

class Controller : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        project = std::make_shared<FolderProject>(ioPath(dir.path().toStdString()), "mkv");
        controller.RegisterEventHandler(&recorder);
        // Twice: still heard once.
        controller.RegisterEventHandler(&recorder);
    }
    void TearDown() override { controller.UnregisterEventHandler(&recorder); }

    const std::vector<Provider> providers {screenProvider("Screen", 320, 240)};
    QTemporaryDir dir;
    std::shared_ptr<FolderProject> project;
    std::shared_ptr<FakeBuilders> builders = std::make_shared<FakeBuilders>();
    CaptureController controller {builders};
    Recorder recorder;
};

} // namespace

TEST_F(Controller, StartingWithoutInitializeThrowsAfterTheBeforeNotification)
{
    try {
        controller.StartCapture();
        FAIL() << "started";
    } catch (const std::logic_error& e) {
        EXPECT_EQ(std::string(e.what()).rfind("StartCapture has been called without Initialize call!\n", 0), 0u);
    }
    EXPECT_EQ(recorder.calls, std::vector<std::string> {"BeforeCaptureStarted"});
    EXPECT_FALSE(controller.IsCapturing());
}

TEST_F(Controller, RunsARecordingThroughItsStatesAndIgnoresRedundantCalls)
{
    controller.Initialize(project, CaptureSettings(), providers);
    controller.StartCapture();
    controller.StartCapture();
    EXPECT_TRUE(controller.IsCapturing());
    controller.PauseCapture();
    controller.PauseCapture();
    EXPECT_TRUE(controller.IsPaused());
    controller.ResumeCapture();
    controller.ResumeCapture();
    controller.PauseCapture();
    controller.StopCapture();
    controller.StopCapture();
    EXPECT_FALSE(controller.IsCapturing());
    EXPECT_FALSE(controller.IsPaused());
    EXPECT_EQ(controller.GetCaptureSourceRegistry().GetSource<ICaptureSource>("WEBCAMERA"), nullptr);
    const std::vector<std::string> expected {"BeforeCaptureStarted project 1", "AfterCaptureStarted project 1",
        "BeforeCapturePaused", "AfterCapturePaused", "BeforeCaptureResumed", "AfterCaptureResumed",
        "BeforeCapturePaused", "AfterCapturePaused", "BeforeCaptureStopped project", "AfterCaptureStopped project"};
    EXPECT_EQ(recorder.calls, expected);
    const std::vector<std::string> work {"start a", "start b", "start p", "stop a", "stop b", "wait p"};
    EXPECT_EQ(builders->journal.entries, work);
    // Stopped means empty: the next start needs another Initialize.
    EXPECT_THROW(controller.StartCapture(), std::logic_error);
}

TEST_F(Controller, RefusesAnEmptyAreaAndAMissingFolderKeepingTheOldProject)
{
    const Provider wide0 = screenProvider("Screen", 0, 240);
    Provider window = screenProvider("Window", 1, 1);
    window.type = DeviceType::Window;
    Provider audioWithoutArea = audioProvider(DeviceType::Microphone, "mic", "Mic");
    EXPECT_THROW(controller.Initialize(project, CaptureSettings(), {wide0}), ICaptureControllerEx::InvalidAreaSizeException);
    try {
        controller.Initialize(project, CaptureSettings(), {window, audioWithoutArea});
    } catch (...) {
        ADD_FAILURE() << "a 1x1 window and an audio input are fine";
    }
    auto missing = std::make_shared<FolderProject>(ioPath((dir.path() + "/missing").toStdString()), "mkv");
    try {
        controller.Initialize(missing, CaptureSettings(), providers);
        FAIL() << "initialized";
    } catch (const ICaptureControllerEx::CanNotCreateOutputFileException& e) {
        EXPECT_EQ(e.GetStreamKind(), ICaptureInfo::NoStream);
    }
    controller.StartCapture();
    EXPECT_EQ(recorder.calls.front(), "BeforeCaptureStarted project 2");
    controller.StopCapture();
}

TEST_F(Controller, AFailingStartStopsWhatWasStartedAndKeepsTheFlags)
{
    for (const bool failProcessor : {false, true}) {
        builders->journal.entries.clear();
        builders->failSourceB = !failProcessor;
        builders->failProcessor = failProcessor;
        controller.Initialize(project, CaptureSettings(), providers);
        EXPECT_ANY_THROW(controller.StartCapture());
        EXPECT_FALSE(controller.IsCapturing());
        const std::vector<std::string> sourceFails {"start a", "start b", "stop a"};
        const std::vector<std::string> processorFails {"start a", "start b", "start p", "stop a", "stop b", "stop p", "wait p"};
        EXPECT_EQ(builders->journal.entries, failProcessor ? processorFails : sourceFails);
        controller.Cleanup();
    }
}

TEST_F(Controller, TranslatesSourceInitializationFailures)
{
    const struct
    {
        std::exception_ptr failure;
        bool camera;
        std::int32_t kind;
    } cases[] = {
        {std::make_exception_ptr(CameraInitializationException(ICaptureSource::VideoSource)), true, ICaptureInfo::VideoStream},
        {std::make_exception_ptr(ICaptureSource::InitializationException(ICaptureSource::AudioSource)), false,
            ICaptureInfo::AudioStream},
        {std::make_exception_ptr(ICaptureSource::InitializationException(ICaptureSource::VideoSource)), false,
            ICaptureInfo::VideoStream},
        {std::make_exception_ptr(ICaptureSource::InitializationException(7)), false, ICaptureInfo::NoStream},
    };
    for (const auto& c : cases) {
        builders->buildFailure = c.failure;
        try {
            controller.Initialize(project, CaptureSettings(), providers);
            ADD_FAILURE() << "initialized";
        } catch (const ICaptureControllerEx::CameraCaptureInitException& e) {
            EXPECT_TRUE(c.camera);
            EXPECT_EQ(e.GetStreamKind(), c.kind);
        } catch (const ICaptureControllerEx::InitException& e) {
            EXPECT_FALSE(c.camera);
            EXPECT_EQ(e.GetStreamKind(), c.kind);
        }
    }
}

TEST_F(Controller, HandsProcessorFailuresToObserversTranslated)
{
    controller.Initialize(project, CaptureSettings(), providers);
    ASSERT_TRUE(builders->events);
    auto muxerFailure = [](int code) {
        return std::make_exception_ptr(Proc::MuxerException() << ErrorTranscodingCode(code));
    };
    builders->events->OnException(muxerFailure(Proc::NoSpaceLeft));
    builders->events->OnException(muxerFailure(Proc::OutputNotCreatable));
    builders->events->OnException(muxerFailure(23));
    builders->events->OnException(std::make_exception_ptr(ICaptureSource::ReadException(ICaptureSource::AudioSource)));
    builders->events->OnException(std::make_exception_ptr(std::runtime_error("other")));
    ASSERT_EQ(recorder.errors.size(), 5u);

    auto writeReason = [](const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const ICaptureInfo::WriteException& e) {
            EXPECT_EQ(e.GetStreamKind(), ICaptureInfo::NoStream);
            return e.GetWriteReason();
        } catch (...) {
            return -1;
        }
    };
    EXPECT_EQ(writeReason(recorder.errors[0]), ICaptureInfo::WriteException::NoDiskSpace);
    EXPECT_EQ(writeReason(recorder.errors[1]), ICaptureInfo::WriteException::CanNotWrite);
    EXPECT_THROW(std::rethrow_exception(recorder.errors[2]), Proc::MuxerException);
    try {
        std::rethrow_exception(recorder.errors[3]);
    } catch (const ICaptureInfo::ReadException& e) {
        EXPECT_EQ(e.GetStreamKind(), ICaptureInfo::AudioStream);
    } catch (...) {
        ADD_FAILURE() << "not a read failure";
    }
    EXPECT_THROW(std::rethrow_exception(recorder.errors[4]), std::runtime_error);
    EXPECT_FALSE(controller.IsCapturing());
}

namespace {

class ManualCondition : public DeferredCaptureController::ICaptureCondition
{
public:
    void SetOnReady(std::function<void()> callback) override { onReady = std::move(callback); }
    void Initialize(const std::shared_ptr<IProject>& p, const CaptureSettings& s, const std::vector<Provider>& list) override
    {
        project = p;
        settings = s;
        providers = list;
    }
    void Reset() override { ready = false; }
    bool IsReady() const override { return ready; }
    std::shared_ptr<IProject> GetProject() const override { return project; }
    CaptureSettings GetSettings() const override { return settings; }
    std::vector<Provider> GetProviders() const override { return providers; }

    void Fire()
    {
        ready = true;
        onReady();
    }

    std::function<void()> onReady;
    bool ready = false;
    std::shared_ptr<IProject> project;
    CaptureSettings settings;
    std::vector<Provider> providers;
};

} // namespace

TEST_F(Controller, DeferredControllerStartsOnceTheConditionFires)
{
    controller.UnregisterEventHandler(&recorder);
    auto wrapped = std::shared_ptr<CaptureController>(&controller, [](CaptureController*) { });
    auto condition = std::make_shared<ManualCondition>();
    DeferredCaptureController deferred(wrapped, condition);
    Recorder forwarded;
    deferred.RegisterEventHandler(&forwarded);

    deferred.Initialize(project, CaptureSettings(), providers);
    deferred.StartCapture();
    EXPECT_FALSE(controller.IsCapturing());
    condition->Fire();
    EXPECT_TRUE(deferred.IsCapturing());
    // Already capturing: not started again.
    deferred.StartCapture();
    EXPECT_EQ(forwarded.calls, (std::vector<std::string> {"BeforeCaptureStarted project 1", "AfterCaptureStarted project 1"}));

    deferred.StopCapture();
    EXPECT_FALSE(condition->ready);
    EXPECT_FALSE(deferred.IsCapturing());
    // After the stop a firing only initializes.
    condition->Fire();
    EXPECT_FALSE(deferred.IsCapturing());
    EXPECT_EQ(forwarded.calls.size(), 4u);
    // A start with the condition met starts the initialized controller at once.
    deferred.StartCapture();
    EXPECT_TRUE(deferred.IsCapturing());
    deferred.StopCapture();
    deferred.UnregisterEventHandler(&forwarded);
}

TEST(RecorderRegistry, LiveControllersAndMonitorsCanBeFoundByInterface)
{
    {
        CaptureController controller(std::make_shared<FakeBuilders>());
        EXPECT_EQ(InstanceRegistry::Get<ICaptureInfo>(), &controller);
        CaptureMonitor monitor(std::make_shared<DeviceMonitor>(), BasicSize<long long, std::ratio<1, 1>>(0));
        EXPECT_EQ(InstanceRegistry::Get<ICaptureMonitor>(), &monitor);
    }
    EXPECT_EQ(InstanceRegistry::Get<ICaptureInfo>(), nullptr);
    EXPECT_EQ(InstanceRegistry::Get<ICaptureMonitor>(), nullptr);
    EXPECT_EQ(InstanceRegistry::Demangle(typeid(ICaptureInfo).name()), "Vorlix::Tarnwell::ICaptureInfo");
}

TEST(RecorderFileSystem, TellsWhetherAFileCanBeMadeAndHowMuchSpaceIsLeft)
{
    QTemporaryDir dir;
    const ioPath folder(dir.path().toStdString());
    EXPECT_TRUE(Util::CanCreateFileIn(folder));
    EXPECT_FALSE(Util::CanCreateFileIn(folder / "missing"));
    QFile file(dir.path() + "/plain");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(Util::CanCreateFileIn(folder / "plain"));
    // The probe leaves nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    EXPECT_GT(Util::GetAvailableDiskSpace(folder), 0);
    // A path not made yet is asked of the folder that will hold it.
    EXPECT_GT(Util::GetAvailableDiskSpace(folder / "missing" / "project.twp"), 0);
}
