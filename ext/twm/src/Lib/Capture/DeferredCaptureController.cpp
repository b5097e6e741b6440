#include "Capture/DeferredCaptureController.h"

#include <atomic>

#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell {

class DeferredCaptureController::Impl : public ICaptureControllerObserver
{
public:
    Impl(DeferredCaptureController& owner, const std::shared_ptr<ICaptureControllerEx>& controller,
        const std::shared_ptr<ICaptureCondition>& condition)
        : controller(controller)
        , condition(condition)
        , owner(owner)
    { }

    void OnReady()
    {
        controller->Initialize(condition->GetProject(), condition->GetSettings(), condition->GetProviders());
        if (startRequested)
            controller->StartCapture();
    }

    void BeforeCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers) override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureStarted, project, settings, providers);
    }
    void BeforeCapturePaused() override { owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCapturePaused); }
    void BeforeCaptureResumed() override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureResumed);
    }
    void BeforeCaptureStopped(const std::shared_ptr<IProject>& project) override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::BeforeCaptureStopped, project);
    }
    void AfterCaptureStarted(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers) override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureStarted, project, settings, providers);
    }
    void AfterCapturePaused() override { owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCapturePaused); }
    void AfterCaptureResumed() override { owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureResumed); }
    void AfterCaptureStopped(const std::shared_ptr<IProject>& project) override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::AfterCaptureStopped, project);
    }
    void OnCaptureError(const std::exception_ptr& error) override
    {
        owner.m_eventHandlers.PerformAll(&ICaptureControllerObserver::OnCaptureError, error);
    }

    std::atomic<bool> startRequested {false};
    NotNull<std::shared_ptr<ICaptureControllerEx>> controller;
    NotNull<std::shared_ptr<ICaptureCondition>> condition;
    DeferredCaptureController& owner;
};

DeferredCaptureController::DeferredCaptureController(
    const std::shared_ptr<ICaptureControllerEx>& controller, const std::shared_ptr<ICaptureCondition>& condition)
    : m_impl(std::make_unique<Impl>(*this, controller, condition))
{
    m_impl->controller->RegisterEventHandler(m_impl.get());
    Impl* impl = m_impl.get();
    m_impl->condition->SetOnReady([impl] { impl->OnReady(); });
}

DeferredCaptureController::~DeferredCaptureController()
{
    m_impl->controller->UnregisterEventHandler(m_impl.get());
    // The condition may outlive the wrapper; its callback must not reach a dead one.
    m_impl->condition->SetOnReady([] { });
}

bool DeferredCaptureController::IsCapturing() const
{
    return m_impl->controller->IsCapturing();
}

bool DeferredCaptureController::IsPaused() const
{
    return m_impl->controller->IsPaused();
}

long long DeferredCaptureController::GetCaptureDuration() const
{
    return m_impl->controller->GetCaptureDuration();
}

void DeferredCaptureController::StartCapture()
{
    m_impl->startRequested = true;
    if (m_impl->condition->IsReady() && !m_impl->controller->IsCapturing())
        m_impl->controller->StartCapture();
}

void DeferredCaptureController::PauseCapture()
{
    m_impl->controller->PauseCapture();
}

void DeferredCaptureController::ResumeCapture()
{
    m_impl->controller->ResumeCapture();
}

void DeferredCaptureController::StopCapture()
{
    m_impl->condition->Reset();
    m_impl->controller->StopCapture();
    m_impl->startRequested = false;
}

void DeferredCaptureController::Initialize(
    const std::shared_ptr<IProject>& project, const CaptureSettings& settings, const std::vector<Provider>& providers)
{
    m_impl->condition->Initialize(project, settings, providers);
}

void DeferredCaptureController::Cleanup()
{
    m_impl->controller->Cleanup();
}

CaptureSourceRegistry& DeferredCaptureController::GetCaptureSourceRegistry()
{
    return m_impl->controller->GetCaptureSourceRegistry();
}

} // namespace Vorlix::Tarnwell
