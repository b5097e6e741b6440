#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <mutex>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class ICaptureGeneralSettingsObserver
{
public:
    virtual ~ICaptureGeneralSettingsObserver() = default;
    virtual void OnStreamsWriteModeChanged(StreamsWriteMode value) = 0;
    virtual void OnIndicatorVisibleChanged(bool value) = 0;
};

// The general capture settings of the capture program. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them. The write mode
// may be read from any thread (the capture engine reads it while recording).
class CaptureGeneralSettings : public Core::EventPublisher<ICaptureGeneralSettingsObserver>
{
public:
    explicit CaptureGeneralSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~CaptureGeneralSettings() override;

    StreamsWriteMode GetStreamsWriteMode() const;
    void SetStreamsWriteMode(StreamsWriteMode value);
    bool IsIndicatorVisible() const { return m_indicatorVisible.Get(); }
    void SetIndicatorVisible(bool value)
    {
        m_indicatorVisible.Set(
            m_manager.get(), value, m_eventHandlers, &ICaptureGeneralSettingsObserver::OnIndicatorVisibleChanged);
    }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    mutable std::mutex m_mutex;
    Detail::Persisted<StreamsWriteMode> m_streamsWriteMode {Keys::General::StreamsWriteMode, MixedStreams};
    Detail::Persisted<bool> m_indicatorVisible {Keys::General::IndicatorVisible, true};
};

} // namespace Vorlix::Tarnwell
