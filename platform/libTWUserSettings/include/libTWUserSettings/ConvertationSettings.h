#pragma once

#include <libTWCaptureSettings/SettingsTypes.h>
#include <libTWCaptureSettings/SettingsValue.h>

#include <corebase/EventHandlerList.h>

#include <memory>
#include <string>

namespace Vorlix::App {
class ISettingsManager;
}

namespace Vorlix::Tarnwell {

class IConvertationSettingsObserver
{
public:
    virtual ~IConvertationSettingsObserver() = default;
    virtual void OnSwiftmereEnabledChanged(bool value) = 0;
    virtual void OnDeleteProjectAfterConversionChanged(bool value) = 0;
    virtual void OnConvertationFinishActionChanged(ConvertationFinishAction value) = 0;
};

// What happens after a recording is converted. Kept in the settings manager when one is given (in memory only
// otherwise); observers hear of real changes only, on the thread that made them.
class ConvertationSettings : public Core::EventPublisher<IConvertationSettingsObserver>
{
public:
    explicit ConvertationSettings(std::shared_ptr<App::ISettingsManager> manager = nullptr);
    ~ConvertationSettings() override;

    bool IsSwiftmereEnabled() const { return m_swiftmereEnabled.Get(); }
    void SetSwiftmereEnabled(bool value)
    {
        m_swiftmereEnabled.Set(
            m_manager.get(), value, m_eventHandlers, &IConvertationSettingsObserver::OnSwiftmereEnabledChanged);
    }
    bool IsDeleteProjectAfterConversion() const { return m_deleteProjectAfterConversion.Get(); }
    void SetDeleteProjectAfterConversion(bool value)
    {
        m_deleteProjectAfterConversion.Set(m_manager.get(), value, m_eventHandlers,
            &IConvertationSettingsObserver::OnDeleteProjectAfterConversionChanged);
    }
    ConvertationFinishAction GetConvertationFinishAction() const { return m_convertationFinishAction.Get(); }
    void SetConvertationFinishAction(ConvertationFinishAction value)
    {
        m_convertationFinishAction.Set(
            m_manager.get(), value, m_eventHandlers, &IConvertationSettingsObserver::OnConvertationFinishActionChanged);
    }

private:
    std::shared_ptr<App::ISettingsManager> m_manager;
    Detail::Persisted<bool> m_swiftmereEnabled {Keys::Conversion::Swiftmere, false};
    Detail::Persisted<bool> m_deleteProjectAfterConversion {Keys::Conversion::DeleteProject, false};
    Detail::Persisted<ConvertationFinishAction> m_convertationFinishAction {Keys::Conversion::FinishAction, ConvertationFinishAction::Nothing};
};

} // namespace Vorlix::Tarnwell
