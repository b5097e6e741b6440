#pragma once

#include "Module/Common/Predeclare.h"
#include "Module/Common/UI/Settings/ISettingsTab.h"

#include <libTWUtilCommon/VFrame.h>

#include <functional>
#include <memory>

namespace Vorlix::Tarnwell::UI {

// No timer, a longest duration or a planned recording, and what the computer does when a timed recording ends.
// Every edit goes to the settings watcher at once as a pending change.
class TimerOptionsTabWidget : public VFrame, public ISettingsTab
{
    Q_OBJECT
public:
    // Free bytes of the volume that holds a folder; -1 when it cannot be told.
    using FreeSpaceQuery = std::function<long long(const QString& folder)>;

    // A null manager throws std::logic_error.
    explicit TimerOptionsTabWidget(
        std::shared_ptr<App::ILookAndFeelManager> const& lookAndFeel, QWidget* parent = nullptr);
    ~TimerOptionsTabWidget() override;

    // The three throw std::logic_error for a null pointer.
    void SetSchedulerSettings(std::shared_ptr<SchedulerSettings> const& settings);
    void SetConvertationSettings(std::shared_ptr<ConvertationSettings> const& settings);
    void SetPathSettings(std::shared_ptr<PathsSettings> const& settings);
    // Without a watcher edits are not reported.
    void SetSettingsWatcher(std::shared_ptr<ISettingsWatcher> const& watcher);
    // Where the free space of the results folder comes from; the volume's own answer unless replaced.
    void SetFreeSpaceQuery(FreeSpaceQuery query);

    // A planned recording needs more than 1,000,000,000 bytes free in the results folder.
    bool ValidateSettings() override;
    void RestoreSettings() override;

    void Retranslate();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Connect();
    void KeepStartAhead();
    void ReportSchedule();

    struct UI;
    std::unique_ptr<UI> m_ui;
    std::shared_ptr<SchedulerSettings> m_scheduler;
    std::shared_ptr<ConvertationSettings> m_convertation;
    std::shared_ptr<PathsSettings> m_paths;
    std::shared_ptr<ISettingsWatcher> m_watcher;
    FreeSpaceQuery m_freeSpace;
};

} // namespace Vorlix::Tarnwell::UI
