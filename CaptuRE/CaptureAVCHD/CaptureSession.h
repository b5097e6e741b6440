#pragma once

#include <atomic>
#include <string>
#include <vector>

#include <grabbase/CaptureSession.h>

#include "CaptureDevice.h"
#include "CaptureSettings.h"

namespace Vorlix::CaptuRE::AVCHD {

// Reads one recording of a camcorder as a capture: run hands the observers the file's decoded
// streams.
class CaptureSession final : public RefCountImpl<ICaptureSession>
{
public:
    // Takes the first unit with a camcorder and one of its recordings; without one the session has
    // nothing to capture. Throws std::logic_error when that unit's recording is not the device's.
    static RefPtr<CaptureSession> Create(const std::vector<CaptureUnit<ICaptureDevice, ICaptureSettings>>& units);

    // Synchronous: opens the file and reports, on the caller's thread.
    void run(ICaptureSessionObserver* observer) override;
    void shutdown() override;
    std::vector<RefPtr<ICaptureSettings>> GetSystemSettings() const override;
    std::string GetImplName() const override;

private:
    explicit CaptureSession(const CaptureUnit<CaptureDevice, CaptureSettings>& unit);
    ~CaptureSession() override;

    void notifyStopped();

    const RefPtr<CaptureDevice> m_device;
    const RefPtr<CaptureSettings> m_settings;
    RefPtr<IStreamProviderSplitter<Proc::IStreamAudio>> m_audio;
    RefPtr<IStreamProviderSplitter<Proc::IStreamVideo>> m_video;
    std::atomic<bool> m_stopped {false};
};

} // namespace Vorlix::CaptuRE::AVCHD
