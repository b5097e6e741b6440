#pragma once

#include "Timeline/View.h"

#include <QFrame>
#include <QList>

class QAbstractButton;

// The edit toolbar under the workspace: undo, redo and split of the selected clips at the play
// position, and the entries of the tool pages. Until the toolbar exists in full it offers those
// three buttons.
class EditPanel : public QFrame, public Timeline::View
{
    Q_OBJECT
public:
    explicit EditPanel(QWidget* parent = nullptr);
    ~EditPanel() override;

    void setTimeline(Timeline::Object const* timeline);
    QList<QAbstractButton*> actionButtons() const;
    QList<QAbstractButton*> navigationButtons() const { return {}; }

public slots:
    // Splits the selected clips at the play position.
    void splitCurrent();
    void clearHighlight() { }
    void highlightSlideshowButton() { }

signals:
    void slideshowMasterRequested();
    void voiceOverRequested();
    void colorCorrectionRequested();
    void cropRequested();
    void undoRequested();
    void redoRequested();
    void audioEditRequested();
    void editRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Timeline::Object const* m_timeline = nullptr;
    QAbstractButton* m_undo = nullptr;
    QAbstractButton* m_redo = nullptr;
    QAbstractButton* m_split = nullptr;
};
