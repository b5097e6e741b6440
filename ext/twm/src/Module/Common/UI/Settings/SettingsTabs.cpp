#include "Module/Common/UI/Settings/SettingsTabs.h"

#include <corebase/NotNull.h>

namespace Vorlix::Tarnwell::UI {

namespace {
template <class T> std::shared_ptr<T> checked(std::shared_ptr<T> const& pointer)
{
    return NotNull<std::shared_ptr<T>>(pointer).get();
}
} // namespace

SettingsTabBase::SettingsTabBase(QWidget* parent)
    : QWidget(parent)
{ }

SettingsTabBase::~SettingsTabBase() = default;

void SettingsTabBase::SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher)
{
    m_watcher = checked(watcher);
}

void VideoTabWidget::SetVideoSettings(std::shared_ptr<CaptureVideoSettings> const& settings)
{
    m_video = checked(settings);
}
void VideoTabWidget::SetLinksGenerator(std::shared_ptr<App::ILinksGenerator> const& generator)
{
    m_links = checked(generator);
}
void VideoTabWidget::SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings)
{
    m_convertation = checked(settings);
}
void VideoTabWidget::SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager)
{
    m_settingsManager = checked(manager);
}
void VideoTabWidget::SetAudioSettings(std::shared_ptr<CaptureAudioSettings> const& settings)
{
    m_audio = checked(settings);
}

WebCameraTabWidget::WebCameraTabWidget(std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent)
    : SettingsTabBase(parent)
    , m_lookAndFeel(checked(lookAndFeel))
{ }
void WebCameraTabWidget::SetCameraSettings(std::shared_ptr<CaptureWebCameraSettings> const& settings)
{
    m_camera = checked(settings);
}
void WebCameraTabWidget::SetDeviceMonitor(std::shared_ptr<DeviceMonitor> const& monitor)
{
    m_devices = checked(monitor);
}

} // namespace Vorlix::Tarnwell::UI
