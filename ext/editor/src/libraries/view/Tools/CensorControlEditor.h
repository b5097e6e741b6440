#pragma once

#include "Tools/AbstractTimelineTool.h"

#include <QList>
#include <QPointer>

#include <memory>

class AbstractPlayerHelper;
class AbstractSceneTool;
class ConcealEditor;
class ExclusiveClient;
class HighlightEditor;
class QActionGroup;
class Ui_CensorControlPanel;

// Hosts the two mask editors (conceal, then highlight): shows one at a time, keeps at most one of them
// active and holding the player, and gives each a bar of add and delete buttons over the player.
class CensorControlEditor : public AbstractTimelineTool
{
    Q_OBJECT
public:
    explicit CensorControlEditor(QWidget* parent);
    ~CensorControlEditor() override;

    // Each mask editor loads and applies its own record.
    void load() override { }
    void apply() override { }
    void reset() override { }
    bool isApplied() const override;
    bool canAccept(ClipSet const& clips) const override;
    void retranslate() override;

    // The two mask editors, conceal first.
    QList<AbstractSceneTool*> sceneTools() const;
    ConcealEditor* concealEditor() const;
    HighlightEditor* highlightEditor() const;
    // 0 conceal, 1 highlight.
    int mode() const;

public slots:
    void clear() override;
    // Builds the mask editors' button bars and registers them with the helper.
    void setPlayerHelper(AbstractPlayerHelper* helper);
    void onModeChanged(int index);

signals:
    void retranslateNeeded();

private:
    void chooseMode();
    void onActivityToggled(bool on);
    void onMaskEditorChanged(Editor::Object const* current, Editor::Object const* previous);

    std::unique_ptr<Ui_CensorControlPanel> m_ui;
    QAction* m_idleAction = nullptr;
    QActionGroup* m_group = nullptr;
    ExclusiveClient* m_concealClient = nullptr;
    ExclusiveClient* m_highlightClient = nullptr;
    bool m_switchingMode = false;
    // The button bars, once the player helper shows them.
    QList<QPointer<QWidget>> m_remoteTools;
};
