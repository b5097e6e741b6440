#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include <corebase/EventHandlerList.h>
#include <corebase/IoPath.h>
#include <grabbase/ICaptureSettings.h>

#include "TaskState.h"

namespace Vorlix::CaptuRE {

// A camcorder's recording file as capture settings, with a preview of its first picture.
class IAVCHDCaptureSettings : public virtual ICaptureSettings, public Core::EventHandlerList<ICaptureSettingsObserver>
{
public:
    // UTF-8.
    virtual std::string GetFilePath() const = 0;
    // Bytes; 0 when the file cannot be read.
    virtual std::uint64_t Size() const = 0;
    // The file's last modification; the epoch when it cannot be read.
    virtual std::chrono::system_clock::time_point CreationTime() const = 0;
    // Reads the first picture on a pool thread and hands it to the registered observers there. Waits
    // for a preview still running to end first.
    virtual void DoPreview(ICaptureSettingsObserver* observer) = 0;
    // Asks a running preview to give up; it then delivers a null picture.
    virtual void CancelPreviewTask() const = 0;

protected:
    ~IAVCHDCaptureSettings() override = default;
};

namespace AVCHD {

class CaptureSettings final : public RefCountImpl<IAVCHDCaptureSettings>
{
public:
    static RefPtr<CaptureSettings> Create(const ioPath& file);

    std::string GetFilePath() const override;
    // The file name alone.
    std::string GetDisplayName() const override;
    std::uint64_t Size() const override;
    std::chrono::system_clock::time_point CreationTime() const override;
    int GetSupportedCaptureType() const override;
    void DoPreview(ICaptureSettingsObserver* observer) override;
    void CancelPreviewTask() const override;

private:
    explicit CaptureSettings(const ioPath& file);
    // Waits for a running preview to end.
    ~CaptureSettings() override;

    void runPreview(ICaptureSettingsObserver* observer);

    const ioPath m_file;
    mutable TaskStateFlag m_state {TaskState::Idle};
    std::mutex m_mutex;
    std::condition_variable m_idle;
};

} // namespace AVCHD
} // namespace Vorlix::CaptuRE
