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
    void setToolActions(QMap<ToolsetWidget::Tool, QAction*> const& actions) { m_toolActions = actions; }
    QMap<ToolsetWidget::Tool, QAction*> toolActions() const { return m_toolActions; }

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
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    // Keeps the panel at least as wide as its widest tab needs, so that no label is cut.
    void fitLabels();

    QButtonGroup m_group;
    QList<QToolButton*> m_buttons;
    QMap<ToolsetWidget::Tool, QAction*> m_toolActions;
    // The minimum width the panel was given by its window, taken when it is first polished.
    int m_givenMinimum = -1;
};
