#pragma once

#include "Timeline/View.h"

#include <QList>
#include <QWidget>

#include <memory>

class QAbstractButton;
class Ui_EditPanel;

// The row of tool buttons above the timeline. Delete, split and rotate act on the observed timeline's selected
// clips; the other buttons only ask for their command, tool or wizard through a signal. Whether a button is
// enabled is left to the control availability, through the button's "condition".
class EditPanel : public QWidget, public Timeline::View
{
    Q_OBJECT
public:
    explicit EditPanel(QWidget* parent = nullptr);
    ~EditPanel() override;

    // The selection followed is that of this timeline; null observes none.
    void setTimeline(Timeline::Object const* timeline);
    QList<QAbstractButton*> navigationButtons() const;
    // The buttons that start the companion recording programs.
    QList<QAbstractButton*> actionButtons() const;

public slots:
    // Splits the selected clips at the play position.
    void splitCurrent();
    // Removes every selected clip in one change of the timeline.
    void deleteSelected();
    // Turns the selected video clips a quarter turn further, each in a change of its own.
    void rotateSelected();
    void highlightSlideshowButton();
    void clearHighlight();

signals:
    void slideshowMasterRequested();
    void colorCorrectionRequested();
    void cropRequested();
    void editRequested();
    void audioEditRequested();
    void voiceOverRequested();
    void screenRecordRequested();
    void videoRecordRequested();
    void undoRequested();
    void redoRequested();

protected:
    void changeEvent(QEvent* event) override;
    using Selection::View<Timeline::Clip>::selectionChanged;
    void selectionChanged() override;
    using Timeline::Details::ObjectViewBase::timelineRemoved;
    void timelineRemoved(Timeline::Object const* timeline) override;

private:
    std::set<Timeline::Clip const*> selectedClips() const;

    std::unique_ptr<Ui_EditPanel> m_ui;
    Timeline::Object const* m_timeline = nullptr;
};
