#pragma once

#include "Preview/View.h"
#include "Tools/ToolsetWidget.h"

#include <QList>
#include <QMap>
#include <QWidget>

#include <memory>

class AbstractPlayerHelper;
class QAbstractButton;
class QAction;
class QMenu;
class SceneHelper;
class Ui_WorkspaceWidget;

namespace Playback {
class Object;
}
namespace Timeline {
class Object;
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

// The page area beside the player: media import, the catalogues, voice-over and the clip tools, one
// page at a time. Leaving a catalogue ends the previews it started; opening a page is told by a
// signal and, for the catalogues, by an application event.
class WorkspaceWidget : public QWidget,
                        public Preview::View<Transition::Object>,
                        public Preview::View<Overlay::Preset>,
                        public Preview::View<Effect::Object>,
                        public Preview::View<Import::Object>
{
    Q_OBJECT
public:
    // The pages in stack order.
    enum Page : int {
        MediaPage = 0,
        TransitionsPage = 1,
        TitlesPage = 2,
        CalloutsPage = 3,
        StickersPage = 4,
        VoiceOverPage = 5,
        EffectsPage = 6,
        ToolsPage = 7
    };

    explicit WorkspaceWidget(QWidget* parent = nullptr);
    ~WorkspaceWidget() override;

    void init();

    void setTransitionPreview(Preview::Object<Transition::Object> const* preview);
    void setTitlePreview(Preview::Object<Overlay::Preset> const* preview);
    void setCalloutPreview(Preview::Object<Overlay::Preset> const* preview);
    void setStickerPreview(Preview::Object<Overlay::Preset> const* preview);
    void setEffectPreview(Preview::Object<Effect::Object> const* preview);
    void setImportPreview(Preview::Object<Import::Object> const* preview);

    void setPlayback(Playback::Object const* playback);
    void setTimeline(Timeline::Object const* timeline);
    void setSceneHelper(SceneHelper* helper);
    void setPlayerHelper(AbstractPlayerHelper* helper);

    // The two capture buttons, for the action parser.
    QList<QAbstractButton*> actionButtons() const;
    QMap<ToolsetWidget::Tool, QAction*> toolActions() const;
    // The toolset's entries join the menu; every entry the menu then holds opens the tools page.
    void registerToolMenu(QMenu* menu);

    int currentPage() const;
    // The tool whose action the toolset last ran; NoTool once it went back to its overview.
    ToolsetWidget::Tool currentTool() const { return m_tool; }

public slots:
    void gotoAddMediaPage();
    void gotoTransitionsPage();
    void gotoTitlesPage();
    void gotoCalloutsPage();
    void gotoStickersPage();
    void gotoVoiceOverPage();
    void gotoEffectsPage();
    void gotoToolsPage();
    void gotoTool(ToolsetWidget::Tool tool);

signals:
    void addFilesRequested();
    void addDirectoryRequested();
    void addMediaPageOpened();
    void transitionsPageOpened();
    void titlesPageOpened();
    void calloutsPageOpened();
    void stickersPageOpened();
    void effectsPageOpened();
    void voiceOverPageOpened();
    void toolsPageOpened();
    void currentPageChanged();
    void blRequested();

protected:
    void changeEvent(QEvent* event) override;

private slots:
    void openToolsPage();

private:
    struct PageEntry;

    void openPage(PageEntry const& entry);
    template <class T> void endPreviews();
    template <class T, class Catalogue> void bindPreview(Preview::Object<T> const* preview, Catalogue* page);

    std::unique_ptr<Ui_WorkspaceWidget> m_ui;
    ToolsetWidget::Tool m_tool = ToolsetWidget::NoTool;
};
