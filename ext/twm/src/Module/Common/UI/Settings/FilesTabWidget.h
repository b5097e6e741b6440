#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;

namespace Vorlix::Tarnwell::UI {

// Output folders of recordings and screenshots, the screenshot format, temporary files and what follows a fast
// capture. Folders are checked before they are reported and again on OK.
class FilesTabWidget : public QWidget, public ISettingsTab
{
    Q_OBJECT
public:
    explicit FilesTabWidget(QWidget* parent = nullptr);
    ~FilesTabWidget() override;

    // The four setters throw std::logic_error for a null pointer.
    void SetPathSettings(std::shared_ptr<PathsSettings> const& settings);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetUiSettings(std::shared_ptr<IUiSettings> const& settings);
    void SetSettingsManager(std::shared_ptr<App::ISettingsManager> const& manager);
    // Without a watcher edits are not reported.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);

    // Refuses, after telling the user, while either current folder is unusable.
    bool ValidateSettings() override;
    // Rebuilds the folder boxes, creating missing folders.
    void RestoreSettings() override;

    // Asks for a folder for box; a chosen one is selected (added first unless the box has it).
    void SelectDirectoryFromOpenDialog(QComboBox* box);

protected:
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Connect();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<PathsSettings> m_paths;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<IUiSettings> m_uiSettings;
    std::shared_ptr<App::ISettingsManager> m_settingsManager;
    std::shared_ptr<ISettingsWatcher> m_watcher;
    // Closes the folder dialog while one is open.
    std::function<bool()> m_closeFolderDialog;
};

} // namespace Vorlix::Tarnwell::UI
