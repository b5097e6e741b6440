#pragma once

#include "Module/Common/UI/Settings/SettingsTabs.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace Vorlix::Tarnwell::UI {

// The "Video" page: frame rate, frame size, Retina downscale, audio quality, fast conversion and hardware
// acceleration. Every change goes to the settings watcher; the page stores nothing.
class VideoTabWidget : public SettingsTabBase
{
    Q_OBJECT

public:
    explicit VideoTabWidget(QWidget* parent = nullptr);
    ~VideoTabWidget() override;

    // Every setter throws std::logic_error for a null pointer.
    void SetVideoSettings(std::shared_ptr<CaptureVideoSettings> const& settings);
    void SetLinksGenerator(std::shared_ptr<App::ILinksGenerator> const& generator);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager);
    void SetAudioSettings(std::shared_ptr<CaptureAudioSettings> const& settings);

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override;

    void Retranslate();
    void RetranslateLinks();

protected:
    void changeEvent(QEvent* event) override;

private:
    void ConnectControls();
    void LoadAcceleration();
    void OnAccelerationToggled(int row, bool ticked);

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::string m_linkStyle;
    std::shared_ptr<CaptureVideoSettings> m_video;
    std::shared_ptr<App::ILinksGenerator> m_links;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<App::ISettingsManager> m_settingsManager;
    std::shared_ptr<CaptureAudioSettings> m_audio;
    // The acceleration state last loaded or reported per box (Intel, NVIDIA); none for a partly enabled one.
    std::array<std::optional<bool>, 2> m_acceleration;
};

} // namespace Vorlix::Tarnwell::UI
