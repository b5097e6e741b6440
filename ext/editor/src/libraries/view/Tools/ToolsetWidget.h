#pragma once

#include "Timeline/View.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QWidget>

#include <memory>

class AbstractPlayerHelper;
class AbstractSceneTool;
class AbstractTimelineTool;
class ControlPanelHeader;
class QAction;
class QActionGroup;
class QCheckBox;
class QMenu;
class QScrollArea;
class SceneHelper;
class ToolPanel;
class Ui_ToolsetWidget;

namespace Editor {
class Object;
}
namespace Playback {
class Object;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The tools page: creates every tool panel once, lists them as headers under a video and an audio tab,
// opens one tool at a time, keeps the headers' applied indicators current and offers the tools as menu
// entries and as actions for the navigation tabs.
class ToolsetWidget : public QWidget, public Timeline::View
{
    Q_OBJECT
public:
    // The key of every tool; the values are stable (menus and navigation tabs keep them).
    enum Tool : int {
        NoTool = 0,
        GeneralVideoTool = 1,
        GeneralAudioTool = 2,
        ColorTool = 3,
        CropRotateTool = 4,
        PanZoomTool = 5,
        ChromaKeyTool = 6,
        AnimationTool = 7,
        HighlightConcealTool = 8,
        SlowMotionTool = 9,
        StabilizationTool = 10,
        EqualizerTool = 11,
        AudioEffectsTool = 12,
        NoiseRemovalTool = 13,
        BeatDetectionTool = 14,
    };
    Q_ENUM(Tool)

    // Keeps the editor page's "applied" check box on the open tool's state; unchecking it clears the tool.
    class ConnectionSynchronizer : public QObject
    {
    public:
        explicit ConnectionSynchronizer(QCheckBox* checkBox);

        void reconnect(ToolPanel* panel);
        void updateState();
        ToolPanel* panel() const { return m_panel; }

    private:
        QCheckBox* m_checkBox;
        ToolPanel* m_panel = nullptr;
        QMetaObject::Connection m_stateConnection;
    };

    explicit ToolsetWidget(QWidget* parent = nullptr);
    ~ToolsetWidget() override;

    void setTimeline(Timeline::Object const* timeline);
    void setPlayback(Playback::Object const* playback);
    void setSceneHelper(SceneHelper* helper);
    void setPlayerHelper(AbstractPlayerHelper* helper);

    // Video entries, a separator, audio entries; the menu is disabled while it shows no entry.
    void registerToolMenu(QMenu* menu);
    // Every tool's menu action, and the idle action under NoTool.
    QMap<Tool, QAction*> toolActions() const;

    QList<AbstractTimelineTool*> const& timelineTools() const { return m_timelineTools; }
    QList<AbstractSceneTool*> const& sceneTools() const { return m_sceneTools; }
    // The panel of a tool; null for NoTool.
    ToolPanel* panel(Tool tool) const;
    // The overview header of a tool's panel; null for the general tools, and for all until the toolset first
    // shows or opens a tool.
    ControlPanelHeader* header(Tool tool) const;
    QAction* idleAction() const { return m_idleAction; }

public slots:
    void gotoTool(Tool tool);
    // Decides the page at once and shows the overview of the current tab.
    void reset();

signals:
    void playerHelperAppeared(AbstractPlayerHelper* helper);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void checkAccessibility(Editor::Object const* to, Editor::Object const* from);
    void showTool(Tool tool);
    void backToHeaders();
    void retranslateToolPage();

private:
    void scheduledLoad();
    // Moves the panels from the shelf into the tabs and their pages, with their headers; once.
    void placePanels();
    void placeTool(Tool tool, ToolPanel* panel, QLayout* headers);
    void scheduledSync();
    void registerTool(
        Tool tool, ToolPanel* panel, QMap<Tool, ToolPanel*>& tools, QLayout* headers, QList<QAction*>& actions);
    ToolPanel* findPanel(Tool tool) const;

    std::unique_ptr<Ui_ToolsetWidget> m_ui;
    QList<AbstractTimelineTool*> m_timelineTools;
    QList<AbstractSceneTool*> m_sceneTools;
    QMap<Tool, ToolPanel*> m_videoTools;
    QMap<Tool, ToolPanel*> m_audioTools;
    QList<QAction*> m_videoActions;
    QList<QAction*> m_audioActions;
    QMap<ToolPanel*, ControlPanelHeader*> m_headers;
    QMap<ToolPanel*, QWidget*> m_pages;
    // Holds the panels until they are placed; gone from then on.
    std::unique_ptr<QWidget> m_shelf;
    struct Unplaced
    {
        Tool tool;
        ToolPanel* panel;
        QLayout* headers;
    };
    QList<Unplaced> m_unplaced;
    QActionGroup* m_toolGroup = nullptr;
    QAction* m_idleAction = nullptr;
    bool m_switching = false;
    ConnectionSynchronizer* m_synchronizer = nullptr;
    std::unique_ptr<Vorlix::Util::Scheduler<ToolsetWidget>> m_loadScheduler;
    std::unique_ptr<Vorlix::Util::Scheduler<ToolsetWidget>> m_syncScheduler;
    Timeline::Object const* m_timeline = nullptr;
};

// Scrolls the area, after the events already queued, so that the widget's centre (the top without a
// widget) is in view with margins of 50 pixels.
void scrollTo(QScrollArea* area, QWidget* widget);
