#pragma once

#include <memory>

#include <corebase/PropagateConstPtr.h>

#include "Capture/CaptureGraphBuilder/ICaptureGraphBuilder.h"
#include "Capture/ICaptureController.h"

namespace Vorlix::Tarnwell {

// Observers that override only what they need.
class CaptureControllerObserver : public ICaptureControllerObserver
{
public:
    void BeforeCaptureStarted(const std::shared_ptr<IProject>&, const CaptureSettings&, const std::vector<Provider>&) override
    { }
    void BeforeCapturePaused() override { }
    void BeforeCaptureResumed() override { }
    void BeforeCaptureStopped(const std::shared_ptr<IProject>&) override { }
    void AfterCaptureStarted(const std::shared_ptr<IProject>&, const CaptureSettings&, const std::vector<Provider>&) override
    { }
    void AfterCapturePaused() override { }
    void AfterCaptureResumed() override { }
    void AfterCaptureStopped(const std::shared_ptr<IProject>&) override { }
    void OnCaptureError(const std::exception_ptr&) override { }
};

// Runs one recording at a time: builds the graph, starts, pauses and stops sources and processors,
// keeps the clock, and hands the failures of the capture threads to its observers (on those threads).
// Observers must not call back into the controller from the before and after notifications.
class CaptureController : public ICaptureControllerEx
{
public:
    explicit CaptureController(const std::shared_ptr<ICaptureGraphBuilderFactory>& factory);
    ~CaptureController() override;

    bool IsCapturing() const override;
    bool IsPaused() const override;
    long long GetCaptureDuration() const override;

    void StartCapture() override;
    void PauseCapture() override;
    void ResumeCapture() override;
    void StopCapture() override;

    void Initialize(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers) override;
    void Cleanup() override;
    CaptureSourceRegistry& GetCaptureSourceRegistry() override;

private:
    class Impl;
    PropagateConstPtr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell
