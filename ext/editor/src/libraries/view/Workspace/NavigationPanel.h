#pragma once

#include "Tools/ToolsetWidget.h"

#include <QFrame>
#include <QList>
#include <QMap>
#include <QStringList>

#include <memory>

class NavigationButton;
class QAbstractButton;
class QAction;
class QButtonGroup;
class Ui_NavigationPanel;

// The strip of tabs at the left of the workspace: each tab opens a catalogue page or a clip tool, one
// at a time. Tabs that do not fit its height go to the popup of its "more" button; a tab chosen there
// stays in the strip.
class NavigationPanel : public QFrame
{
    Q_OBJECT
public:
    explicit NavigationPanel(QWidget* parent = nullptr);
    // Shows only the tabs with the listed ids, in that order; the others stay hidden for good.
    NavigationPanel(QStringList const& tabIds, QWidget* parent);
    ~NavigationPanel() override;

    // The first tab or "more" button with that id (exact), also one hidden for good; null for none.
    QAbstractButton* findButton(QString const& id) const;
    // Shows the tabs that fit a strip of that height in pixels, the "more" button if some do not.
    void updateNavigation(int height);
    // Buttons of other panels that take part in the one-of-many choice of the tabs.
    void addExclusiveButton(QAbstractButton* button);
    // Binds the tool tabs to the toolset's actions both ways; a tool without a tab unchecks the tabs.
    void setToolActions(QMap<ToolsetWidget::Tool, QAction*> const& actions);

public slots:
    void clickButtonMedia();
    void clickButtonTransitions();
    void clickButtonTitles();
    void clickButtonCallouts();
    void clickButtonStickers();
    void clickButtonEffects();
    void showMore();

signals:
    void gotoMedia();
    void gotoTransitions();
    void gotoTitles();
    void gotoCallouts();
    void gotoStickers();
    void gotoEffects();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class TabSwitcher;

    void click(QString const& id);
    void addTab(NavigationButton* tab);

    std::unique_ptr<Ui_NavigationPanel> m_ui;
    // The tabs in display order, without the "more" button and the tabs the product leaves out.
    QList<NavigationButton*> m_tabs;
    QButtonGroup* m_group = nullptr;
    NavigationButton* m_more = nullptr;
    // The tab last chosen from the popup: it keeps a place in the strip.
    NavigationButton* m_pinned = nullptr;
    QMap<ToolsetWidget::Tool, NavigationButton*> m_toolTabs;
};
