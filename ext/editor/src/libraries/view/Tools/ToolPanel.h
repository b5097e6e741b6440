#pragma once

#include <QWidget>

#include <set>

class QAction;

namespace Timeline {
class Clip;
}

// Base of the timeline's tool panels: a panel the toolset shows and switches on and off through its
// activity action.
class ToolPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ToolPanel(QWidget* parent);
    ~ToolPanel() override;

    // Checkable; switches the tool on and off. It is unchecked when the tool is put away (completed).
    QAction* activityAction() const { return m_activityAction; }

    virtual void retranslate() = 0;
    // Whether the tool's effect is on the clip it edits.
    virtual bool isApplied() const = 0;
    virtual bool canAccept(std::set<Timeline::Clip const*> const& clips) const = 0;
    // Removes the tool's effect from the clip it edits.
    virtual void clear() = 0;

signals:
    void stateChanged();
    void completed();
    void enabledChanged(bool enabled);

protected:
    void changeEvent(QEvent* event) override;
    // Draws the panel's background as the style sheet sets it.
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* m_activityAction;
};
