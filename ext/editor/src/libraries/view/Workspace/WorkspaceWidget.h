#pragma once

#include "Tools/ToolsetWidget.h"

#include <QList>
#include <QMap>
#include <QWidget>

class AbstractPlayerHelper;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class SceneHelper;

namespace Playback {
class Object;
}
namespace Timeline {
class Object;
}
namespace Preview {
template <class T> class Object;
}
namespace Transition {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Effect {
class Object;
}
namespace Import {
class Object;
}

// The workspace beside the player: the pages of media, catalogues, voice-over and tools. Until the
// pages exist it shows the media page with its two add buttons and a title for each other page.
class WorkspaceWidget : public QWidget
{
    Q_OBJECT
public:
    enum Page : int {
        MediaPage,
        TransitionsPage,
        TitlesPage,
        CalloutsPage,
        StickersPage,
        EffectsPage,
        VoiceOverPage,
        ToolsPage
    };

    explicit WorkspaceWidget(QWidget* parent = nullptr);
    ~WorkspaceWidget() override;

    void init();
    void setPlayback(Playback::Object const* playback) { m_playback = playback; }
    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    void setSceneHelper(SceneHelper* helper) { m_sceneHelper = helper; }
    void setPlayerHelper(AbstractPlayerHelper* helper) { m_playerHelper = helper; }
    void setTransitionPreview(Preview::Object<Transition::Object> const*) { }
    void setTitlePreview(Preview::Object<Overlay::Preset> const*) { }
    void setCalloutPreview(Preview::Object<Overlay::Preset> const*) { }
    void setStickerPreview(Preview::Object<Overlay::Preset> const*) { }
    void setEffectPreview(Preview::Object<Effect::Object> const*) { }
    void setImportPreview(Preview::Object<Import::Object> const*) { }

    void gotoTool(ToolsetWidget::Tool tool);
    ToolsetWidget::Tool currentTool() const { return m_tool; }
    int currentPage() const;
    QList<QAbstractButton*> actionButtons() const;
    QMap<ToolsetWidget::Tool, QAction*> toolActions() const { return m_toolActions; }
    void registerToolMenu(QMenu* menu);

    Playback::Object const* playback() const { return m_playback; }
    Timeline::Object const* timeline() const { return m_timeline; }

public slots:
    void gotoAddMediaPage();
    void gotoTransitionsPage();
    void gotoTitlesPage();
    void gotoCalloutsPage();
    void gotoStickersPage();
    void gotoEffectsPage();
    void gotoVoiceOverPage();
    void gotoToolsPage();

signals:
    void addFilesRequested();
    void addDirectoryRequested();
    void currentPageChanged();
    void transitionsPageOpened();

private:
    void openPage(Page page);
    void retranslate();

    QStackedWidget* m_pages = nullptr;
    QList<QLabel*> m_titles;
    QAbstractButton* m_addFiles = nullptr;
    QAbstractButton* m_addFolder = nullptr;
    QMap<ToolsetWidget::Tool, QAction*> m_toolActions;
    ToolsetWidget::Tool m_tool = ToolsetWidget::NoTool;
    Playback::Object const* m_playback = nullptr;
    Timeline::Object const* m_timeline = nullptr;
    SceneHelper* m_sceneHelper = nullptr;
    AbstractPlayerHelper* m_playerHelper = nullptr;

protected:
    void changeEvent(QEvent* event) override;
};
