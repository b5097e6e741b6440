#pragma once

#include <QString>
#include <QWidget>

#include <set>

class QAction;

namespace Timeline {
class Clip;
}

// Base of the tool panels: a panel with a header text, a menu action that opens it from menus and
// tabs (shown and enabled exactly while the panel is enabled), and an activity action that switches
// the tool on and off.
class ToolPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString headerText READ headerText WRITE setHeaderText NOTIFY headerTextChanged)
public:
    explicit ToolPanel(QWidget* parent);
    ~ToolPanel() override;

    QString headerText() const { return m_headerText; }
    // Emits headerTextChanged() also when the text is the same.
    void setHeaderText(QString const& text);

    QAction* menuAction() const { return m_menuAction; }
    // Checkable; switches the tool on and off. It is unchecked when the tool is put away (completed).
    QAction* activityAction() const { return m_activityAction; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

public:
    // Re-reads every user text, the header text included.
    virtual void retranslate() = 0;
    // Whether the tool's setting is on the clips it edits.
    virtual bool isApplied() const = 0;
    virtual bool canAccept(std::set<Timeline::Clip const*> const& clips) const = 0;

public slots:
    // Removes the tool's setting from the clips it edits.
    virtual void clear() = 0;

signals:
    void stateChanged();
    void completed();
    void enabledChanged(bool enabled);
    void headerTextChanged(QString const& text);

private:
    QString m_headerText;
    QAction* m_menuAction;
    QAction* m_activityAction;
};
