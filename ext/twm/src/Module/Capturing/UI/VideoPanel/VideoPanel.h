#pragma once

#include "Capture/Provider.h"
#include "Module/Capturing/IAudioControlsPanel.h"
#include "Module/Capturing/ICameraPanel.h"

#include <QMainWindow>
#include <QVector>

#include <chrono>
#include <memory>
#include <string>

class QMenu;

namespace Vorlix::App {
class ICustomizationManager;
}

namespace Vorlix::Tarnwell {
class IUiSettings;
}

namespace Vorlix::Tarnwell::UI {
class IVolumeSliderVisualizer;
}

namespace Vorlix::TW::Service::AreaSelector {
struct Area;
}

namespace Vorlix::TW::Module::Capturing::UI {

// The configuring panel: area, devices and the record button. It holds no capture logic; it turns the user's
// input into signals and shows what the module sets.
class VideoPanel
    : public QMainWindow
    , public IAudioControlsPanel
    , public ICameraPanel
{
    Q_OBJECT

public:
    VideoPanel(std::shared_ptr<Vorlix::App::ICustomizationManager> const& customization,
        std::shared_ptr<Vorlix::Tarnwell::IUiSettings> const& uiSettings, QWidget* parent);
    ~VideoPanel() override;

    void SetSelectedArea(Vorlix::TW::Service::AreaSelector::Area const& area);
    void SetTemporaryArea(Vorlix::TW::Service::AreaSelector::Area const& area);

    void EnableCamera(bool on) override;
    void EnableSystemAudio(bool enable) override;
    void EnableMicAudio(bool enable, bool silent) override;
    void SetMicrophones(QVector<Vorlix::Tarnwell::AudioDeviceInfoEx> const& devices) override;
    void AddMicrophone(Vorlix::Tarnwell::AudioDeviceInfoEx const& device) override;
    void RemoveMicrophone(std::string const& uid) override;
    void SelectMicrophone(std::string const& uid) override;
    Vorlix::Tarnwell::AudioDeviceInfoEx GetSelectedMicrophone() const override;
    // The observers connect to this window's signals.
    QWidget* PanelWidget() override { return this; }

    void SetTimeToStartCapturingByScheduler(std::chrono::microseconds time);
    void ConfigureVolumeSliderVizualizer(Vorlix::Tarnwell::UI::IVolumeSliderVisualizer& visualizer);
    void SetMenuBar(QVector<QMenu*> const& menus);

signals:
    void StartCapturePushed();
    void SelectAreaPushed();
    void RequestAreaSize(QSize size);
    void RequestAreaChange(QRect area);
    void RequestAreaShift(QPoint shift);
    void CameraEnabled(bool enabled);
    void CameraSettingsPushed();
    void TimerSettingsPushed();
    void SystemAudioEnabled(bool enabled);
    void MicAudioEnabled(bool enabled);
    void MicSelected(Vorlix::Tarnwell::AudioDeviceInfoEx const& device);
    void CloseRequest();
    void StateChanged(Qt::WindowStates states);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void UpdateWindowTitle();
    void SaveWindowState();
    void OnCameraToggled(bool on);

    struct UI;
    class Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::TW::Module::Capturing::UI
