#pragma once

#include <functional>
#include <memory>

#include <corebase/PropagateConstPtr.h>

#include "Capture/ICaptureController.h"

namespace Vorlix::Tarnwell {

// A controller that configures and starts the one it wraps only once a condition is met.
class DeferredCaptureController : public ICaptureControllerEx
{
public:
    class ICaptureCondition
    {
    public:
        virtual ~ICaptureCondition() = default;
        // Called when the condition is met.
        virtual void SetOnReady(std::function<void()> onReady) = 0;
        virtual void Initialize(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
            const std::vector<Provider>& providers)
            = 0;
        virtual void Reset() = 0;
        virtual bool IsReady() const = 0;
        virtual std::shared_ptr<IProject> GetProject() const = 0;
        virtual CaptureSettings GetSettings() const = 0;
        virtual std::vector<Provider> GetProviders() const = 0;
    };

    DeferredCaptureController(
        const std::shared_ptr<ICaptureControllerEx>& controller, const std::shared_ptr<ICaptureCondition>& condition);
    ~DeferredCaptureController() override;

    bool IsCapturing() const override;
    bool IsPaused() const override;
    long long GetCaptureDuration() const override;
    void StartCapture() override;
    void PauseCapture() override;
    void ResumeCapture() override;
    void StopCapture() override;
    // Kept by the condition; the wrapped controller is initialized when it fires.
    void Initialize(const std::shared_ptr<IProject>& project, const CaptureSettings& settings,
        const std::vector<Provider>& providers) override;
    void Cleanup() override;
    CaptureSourceRegistry& GetCaptureSourceRegistry() override;

private:
    class Impl;
    PropagateConstPtr<Impl> m_impl;
};

} // namespace Vorlix::Tarnwell
