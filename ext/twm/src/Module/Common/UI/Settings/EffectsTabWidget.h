#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Vorlix::Tarnwell::UI {

// How the cursor is drawn in recordings (shown, highlight ring, click rings, click sound) and which keystrokes are
// captured. Every edit goes to the settings watcher; only "Reset" writes, the defaults, at once.
class EffectsTabWidget : public QWidget, public ISettingsTab
{
    Q_OBJECT
public:
    // The item data of "Add sound..."; no picked file can have it as its path.
    static const QString FILE_NAME_TO_ADD;

    explicit EffectsTabWidget(QWidget* parent = nullptr);
    ~EffectsTabWidget() override;

    // Both throw std::logic_error for a null pointer.
    void SetCursorSettings(std::shared_ptr<CaptureCursorSettings> const& settings);
    void SetKeyboardSettings(std::shared_ptr<CaptureKeyboardSettings> const& settings);
    // Without a watcher edits are not reported.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);

    bool ValidateSettings() override { return true; }
    void RestoreSettings() override;

    void RestoreCursorEffects();
    void FillSoundBox();
    // Asks for a sound file and adds it when it is new; otherwise the sound chosen before is chosen again.
    void AddCustomClickSound();

protected:
    void changeEvent(QEvent* event) override;

private:
    void EnableCursorHighlight(bool on);
    void EnableCursorPreview(bool on);
    void EnableClickHighlight(bool on);
    void EnableClickSound(bool on);
    void OnSoundSelected(int index);
    void OnDeleteSound();
    void OnReset();
    void SelectCurrentSound();
    void Connect();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<CaptureCursorSettings> m_cursor;
    std::shared_ptr<CaptureKeyboardSettings> m_keyboard;
    std::shared_ptr<ISettingsWatcher> m_watcher;
    QString m_currentSound;
    QStringList m_customSounds;
};

} // namespace Vorlix::Tarnwell::UI
