#pragma once

#include "Module/Common/UI/Settings/SettingsTabs.h"

#include <corebase/RefCountable.h>
#include <grabbase/IDeviceMonitor.h>

#include <QSize>

#include <memory>
#include <string>

namespace Vorlix::Tarnwell::UI {

// The "Web Camera" page: the camera to record (or none), its capture preset and rate, the picture-in-picture size
// and corner, with a live preview. Follows cameras coming and going; every choice goes to the settings watcher.
// The monitor's notifications must arrive on the GUI thread.
class WebCameraTabWidget : public SettingsTabBase, public CaptuRE::IDeviceMonitorObserver
{
    Q_OBJECT

public:
    explicit WebCameraTabWidget(
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent = nullptr);
    ~WebCameraTabWidget() override;

    // Both throw std::logic_error for a null pointer.
    void SetCameraSettings(std::shared_ptr<CaptureWebCameraSettings> const& settings);
    // Lists the monitor's cameras and follows them from now on.
    void SetDeviceMonitor(std::shared_ptr<DeviceMonitor> const& monitor);

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override;

    void deviceArrived(const RefPtr<CaptuRE::ICaptureDevice>& device) override;
    void deviceLeft(const RefPtr<CaptuRE::ICaptureDevice>& device) override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void FillVideoCameraComboBox();
    void OnWebCameraChanged(int row);
    void OnNoCamera();
    void OnWebCameraPresetChanged(int row);
    void OnWebCameraFpsChanged();
    void OnWebCameraOpenError();
    void UpdateWebCameraPreview();
    void RequestWebCameraChange(const std::string& id, QSize size, double rate);
    RefPtr<CaptuRE::ICaptureDevice> FindWebCameraDevice(const QString& id) const;
    int RowOfCamera(const QString& id) const;
    void UpdateNoCameraText();
    void LoadPlaceholder();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<App::ILookAndFeelManager> m_lookAndFeel;
    std::shared_ptr<CaptureWebCameraSettings> m_camera;
    std::shared_ptr<DeviceMonitor> m_devices;
    RefPtr<CaptuRE::IDeviceMonitor> m_monitor;
};

} // namespace Vorlix::Tarnwell::UI
