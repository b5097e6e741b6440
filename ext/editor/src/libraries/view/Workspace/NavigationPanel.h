#pragma once

#include "Workspace/WorkspaceWidget.h"

#include <QButtonGroup>
#include <QFrame>
#include <QMap>

class QToolButton;

// The column of page buttons at the left of the workspace.
class NavigationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit NavigationPanel(QWidget* parent = nullptr);
    ~NavigationPanel() override;

    // Buttons of other panels that take part in the one-of-many choice of the page buttons.
    void addExclusiveButton(QAbstractButton* button);
    void setToolActions(QMap<WorkspaceWidget::Tool, QAction*> const& actions) { m_toolActions = actions; }
    QMap<WorkspaceWidget::Tool, QAction*> toolActions() const { return m_toolActions; }

public slots:
    void clickButtonTitles();

signals:
    void gotoMedia();
    void gotoTransitions();
    void gotoTitles();
    void gotoCallouts();
    void gotoStickers();
    void gotoEffects();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QButtonGroup m_group;
    QList<QToolButton*> m_buttons;
    QMap<WorkspaceWidget::Tool, QAction*> m_toolActions;
};
