#include "Capture/CaptureController.h"

#include <mutex>

#include <QDir>
#include <QFileInfo>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <corebase/LogicError.h>
#include <libTWInt/InstanceRegistry.h>
#include <libVQtUtil/FileSystemQueries.h>
#include <procbase/MuxerException.h>

#include "Capture/CaptureSource/CaptureSourceRegistry.h"

namespace Vorlix::Tarnwell {

namespace {

std::int32_t streamKindOfSource(std::int32_t sourceKind)
{
    switch (sourceKind) {
    case ICaptureSource::AudioSource:
        return ICaptureInfo::AudioStream;
    case ICaptureSource::VideoSource:
        return ICaptureInfo::VideoStream;
    default:
        return ICaptureInfo::NoStream;
    }
}

template <class E> E withStack(E exception)
{
    exception << ErrorCallStack(CaptureCallStack(1));
    return exception;
}

bool isEmptyArea(const Provider& provider)
{
    if (provider.type != DeviceType::Screen && provider.type != DeviceType::Window)
        return false;
    const QRect& area = provider.captureArea;
    return area.right() + 1 == area.left() || area.bottom() + 1 == area.top();
}

} // namespace

class CaptureController::Impl : public Proc::IProcessingEvents
{
public:
    Impl(CaptureController& owner, const std::shared_ptr<ICaptureGraphBuilderFactory>& factory)
        : factory(factory)
        , owner(owner)
    {
        InstanceRegistry::Register<ICaptureInfo>(&owner);
    }
    ~Impl() override { InstanceRegistry::Unregister<ICaptureInfo>(&owner); }

    void OnException(std::exception_ptr error) override;
    void OnProgress(int, long long, long long, int, int) override { }
    void OnStart() override { }
    void OnPause() override { }
    void OnResume() override { }
    void OnStop() override { }

    // Stops what was started of a failed start: sources, then the processors already running.
    void Unwind(std::size_t sourcesStarted, std::size_t processorsStarted);

    std::vector<RefPtr<Proc::IStreamProcessor>> processors;
    std::vector<SP<ICaptureSource>> sources;
    bool capturing = false;
    bool paused = false;
    mutable std::mutex mutex;
    std::shared_ptr<ICaptureGraphBuilderFactory> factory;
    std::shared_ptr<CaptureClock> clock = std::make_shared<CaptureClock>();
    CaptureSourceRegistry registry;
    CaptureController& owner;
    std::shared_ptr<IProject> project;
    CaptureSettings settings;
    std::vector<Provider> providers;
};

void CaptureController::Impl::OnException(std::exception_ptr error)
{
    std::exception_ptr reported = error;
    try {
        std::rethrow_exception(error);
    } catch (const Proc::MuxerException& e) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::diagnostic_information(e);
        const int code = e.transcodingCode();
        if (code == Proc::NoSpaceLeft)
            reported = std::make_exception_ptr(withStack(ICaptureInfo::WriteException(ICaptureInfo::NoStream, ICaptureInfo::WriteException::NoDiskSpace)));
        else if (code == Proc::OutputNotCreatable)
            reported = std::make_exception_ptr(withStack(ICaptureInfo::WriteException(ICaptureInfo::NoStream, ICaptureInfo::WriteException::CanNotWrite)));
    } catch (const ICaptureSource::ReadException& e) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::diagnostic_information(e);
        reported = std::make_exception_ptr(withStack(ICaptureInfo::ReadException(streamKindOfSource(e.GetSourceKind()))));
    } catch (...) {
        const std::string diagnostic = boost::current_exception_diagnostic_information();
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << (diagnostic.empty() ? "<empty>" : diagnostic);
    }
    owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::OnCaptureError, reported);
}

void CaptureController::Impl::Unwind(std::size_t sourcesStarted, std::size_t processorsStarted)
{
    for (std::size_t i = 0; i < sourcesStarted && i < sources.size(); ++i) {
        try {
            if (sources[i]->IsCapturing())
                sources[i]->StopCapture();
        } catch (...) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::current_exception_diagnostic_information();
        }
    }
    for (std::size_t i = 0; i < processorsStarted && i < processors.size(); ++i) {
        try {
            processors[i]->Stop();
            processors[i]->WaitUntilStopped();
        } catch (...) {
            LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::current_exception_diagnostic_information();
        }
    }
}

CaptureController::CaptureController(const std::shared_ptr<ICaptureGraphBuilderFactory>& factory)
    : m_impl(std::make_unique<Impl>(*this, factory))
{ }

CaptureController::~CaptureController()
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    Cleanup();
}

bool CaptureController::IsCapturing() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->capturing;
}

bool CaptureController::IsPaused() const
{
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    return m_impl->paused;
}

long long CaptureController::GetCaptureDuration() const
{
    return m_impl->clock->GetDuration();
}

CaptureSourceRegistry& CaptureController::GetCaptureSourceRegistry()
{
    return m_impl->registry;
}

void CaptureController::Initialize(
    const std::shared_ptr<IProject>& project, const CaptureSettings& settings, const std::vector<Provider>& providers)
{
    Impl& d = *m_impl;
    const QString path = project ? QString::fromStdString(project->GetPath().string()) : QString();
    const QString folder = QFileInfo(path).absolutePath();
    if (!project || !QDir(folder).exists() || !Util::CanCreateFileIn(ioPath(folder.toStdString())))
        throw withStack(CanNotCreateOutputFileException(NoStream));

    LOG(INFO) << __PRETTY_FUNCTION__ << ": project='" << project->GetPath().string() << "'";
    LOG(INFO) << __PRETTY_FUNCTION__ << ": Capture settings:"
              << "\n\taudio: qualitu=" << settings.audio.quality
              << "\n\teffects: showCursor=" << settings.effects.showCursor
              << ", hlClick=" << settings.effects.highlightClicks << ", hlCursor=" << settings.effects.highlightCursor
              << ", clickSound=" << settings.effects.useClickSounds
              << ", typeRecordKeystrokes=" << settings.effects.keystrokes
              << "\n\tvideo: codecId=" << settings.video.codec << ", frameRate=" << settings.video.frameRate
              << ", frameSizeId=" << settings.video.frameSizeId;
    LOG(INFO) << __PRETTY_FUNCTION__ << ": count providers=" << providers.size();
    for (const Provider& provider : providers) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": " << provider;
        if (isEmptyArea(provider))
            throw withStack(InvalidAreaSizeException(VideoStream));
    }

    d.project = project;
    d.settings = settings;
    d.providers = providers;

    std::shared_ptr<ICaptureGraphBuilder> builder = d.factory->CreateGraphBuilder();
    const std::shared_ptr<ICaptureClock> clock = d.clock;
    const ICaptureSourceFactory::Context sourceContext {d.settings, clock, d.registry};
    ICaptureGraphBuilder::Context context;
    context.project = d.project.get();
    context.providers = &providers;
    context.events = &d;
    context.sourceContext = &sourceContext;
    try {
        builder->BuildCaptureGraph(context);
    } catch (const CameraInitializationException& e) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::diagnostic_information(e);
        throw withStack(CameraCaptureInitException(VideoStream));
    } catch (const ICaptureSource::InitializationException& e) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": " << boost::diagnostic_information(e);
        throw withStack(InitException(streamKindOfSource(e.GetSourceKind())));
    }

    std::lock_guard<std::mutex> lock(d.mutex);
    std::vector<SP<ICaptureSource>> sources = builder->GetCaptureSourceList();
    std::vector<RefPtr<Proc::IStreamProcessor>> processors = builder->GetStreamProcessorList();
    d.sources.swap(sources);
    d.processors.swap(processors);
    while (!sources.empty())
        sources.pop_back();
    while (!processors.empty())
        processors.pop_back();
    builder->Cleanup();
}

void CaptureController::StartCapture()
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    LOG(INFO) << __PRETTY_FUNCTION__;
    if (d.capturing) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": already stareted";
        return;
    }
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureStarted, d.project, d.settings, d.providers);
    if (d.sources.empty() || d.processors.empty()) {
        LOG(ERROR) << __PRETTY_FUNCTION__ << ": not set capture sources or converters";
        VORLIX_THROW_LOGIC("StartCapture has been called without Initialize call!");
    }
    std::size_t sourcesStarted = 0;
    std::size_t processorsStarted = 0;
    try {
        for (const SP<ICaptureSource>& source : d.sources) {
            ++sourcesStarted;
            source->StartCapture();
        }
        for (const RefPtr<Proc::IStreamProcessor>& processor : d.processors) {
            ++processorsStarted;
            processor->Start();
        }
    } catch (...) {
        d.Unwind(sourcesStarted, processorsStarted);
        throw;
    }
    d.capturing = true;
    d.paused = false;
    d.clock->Start();
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureStarted, d.project, d.settings, d.providers);
}

void CaptureController::PauseCapture()
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    LOG(INFO) << __PRETTY_FUNCTION__;
    if (d.paused) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": already paused";
        return;
    }
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCapturePaused);
    d.clock->Pause();
    d.paused = true;
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCapturePaused);
}

void CaptureController::ResumeCapture()
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    LOG(INFO) << __PRETTY_FUNCTION__;
    if (!d.paused) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": not paused";
        return;
    }
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureResumed);
    d.clock->Resume();
    d.paused = false;
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureResumed);
}

void CaptureController::StopCapture()
{
    Impl& d = *m_impl;
    std::lock_guard<std::mutex> lock(d.mutex);
    LOG(INFO) << __PRETTY_FUNCTION__;
    if (!d.capturing) {
        LOG(INFO) << __PRETTY_FUNCTION__ << ": already stopped";
        return;
    }
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureStopped, d.project);
    d.clock->Pause();
    d.capturing = false;
    d.paused = false;
    const std::shared_ptr<IProject> project = d.project;
    Cleanup();
    m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureStopped, project);
}

void CaptureController::Cleanup()
{
    Impl& d = *m_impl;
    for (const SP<ICaptureSource>& source : d.sources)
        if (source->IsCapturing())
            source->StopCapture();
    for (const RefPtr<Proc::IStreamProcessor>& processor : d.processors)
        processor->WaitUntilStopped();
    while (!d.processors.empty())
        d.processors.pop_back();
    while (!d.sources.empty())
        d.sources.pop_back();
    d.registry.Clear();
    d.project.reset();
    d.settings = CaptureSettings();
    d.providers.clear();
    d.clock->Stop();
}

} // namespace Vorlix::Tarnwell
