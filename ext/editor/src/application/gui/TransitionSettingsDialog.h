#pragma once

#include "State/View.h"
#include "Timeline/View.h"
#include "Transition/Object.h"

#include <QDialog>

#include <memory>
#include <set>

class QButtonGroup;
class QEvent;
class QShowEvent;
class QTime;
class Ui_TransitionSettingsDialog;

namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The transition at the start of a timeline clip: its duration, optionally for every transition of the project, its
// overlap strategy and its removal. Changes go to the model while the dialog is open; one inspection is one state
// transaction, committed on OK and rolled back otherwise.
class TransitionSettingsDialog : public QDialog, public Timeline::View, public State::View<Timeline::Object>
{
    Q_OBJECT

public:
    explicit TransitionSettingsDialog(QWidget* parent);
    ~TransitionSettingsDialog() override;

    void setTimeline(Timeline::Object const* timeline);

    // The clips of the inspection under way, empty outside one.
    std::set<Timeline::Clip const*> const& inspectedClips() const { return m_inspectedClips; }

public slots:
    // Runs one modal inspection; returns when the dialog is closed.
    void showTransitionInspector(Timeline::Clip const* clip);

    void changeTransitionDuration(QTime const& time);
    void applyTransitionDurationToAll();
    void removeTransition();
    void changeTransitionStrategy();
    void applySettings();
    void restoreDefaults();
    void updateInspector();
    void showStrategyTooltip();

protected:
    using Timeline::View::timelineChanged;
    void timelineChanged() override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Changes of the controls while the dialog shows the model are not the user's.
    class UpdateBlocker;

    void fillTransitionBlock();
    void resetDialogState();
    void setTransitionStrategy(Timeline::Clip const* clip, Transition::OverlapStrategy strategy);
    void markChanged(QObject const* control);
    bool updatesBlocked() const { return m_updateBlocked; }
    // The clip's transition while the clip lies on the observed timeline; null otherwise.
    Transition::Object const* transitionOf(Timeline::Clip const* clip) const;
    long long shownDuration() const;

    std::unique_ptr<Ui_TransitionSettingsDialog> m_ui;
    QButtonGroup* m_strategies = nullptr;
    Timeline::Object const* m_timeline = nullptr;
    std::set<Timeline::Clip const*> m_inspectedClips;
    std::set<QObject const*> m_changedControls;
    std::unique_ptr<Vorlix::Util::Scheduler<TransitionSettingsDialog>> m_applyScheduler;
    long long m_updateBlockCount = 0;
    bool m_updateBlocked = false;
};
