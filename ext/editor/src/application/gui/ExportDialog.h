#pragma once

#include "gui/StandInDialog.h"

#include <QString>

namespace Timeline {
class Object;
}

namespace Export {
// The tabs of the export dialog; CurrentTab keeps the one shown last.
enum ExportTab : int { CurrentTab = 0, VideoFileTab = 1, AudioFileTab = 2, DevicesTvTab = 3, DevicesMobileTab = 4,
    OnlineTab = 5 };
} // namespace Export

// The export dialog. Not built yet: it keeps the project name, the timeline and the tab, and runs
// without showing anything.
class ExportDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit ExportDialog(QWidget* parent);

    void setProjectName(QString const& name) { m_projectName = name; }
    QString projectName() const { return m_projectName; }
    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    Timeline::Object const* timeline() const { return m_timeline; }
    void openTab(Export::ExportTab tab);
    Export::ExportTab currentTab() const { return m_tab; }

private:
    QString m_projectName;
    Timeline::Object const* m_timeline = nullptr;
    Export::ExportTab m_tab = Export::VideoFileTab;
};
