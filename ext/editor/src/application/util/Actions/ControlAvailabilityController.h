#pragma once

#include "AppEvents/Messages.h"
#include "Composition/View.h"
#include "Playback/View.h"
#include "PubSub/Subscriber.h"
#include "State/Object.h"
#include "State/View.h"
#include "Timeline/View.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <functional>
#include <memory>
#include <set>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace Vorlix::Util {
template <class T> class Scheduler;
}

namespace Action {

// The summary of a selection that several conditions share, over the selected clips off track 48.
struct SelectionPick
{
    bool hasVideo = false;
    bool hasTitle = false;
    bool sameTrack = true;
    int audioCount = 0;
    int count = 0;
};

// Switches every control that carries a "condition" on or off (or shows and hides it, with
// "conditionAction" = "hide") as the editing state changes. A change marks the conditions it can
// affect; one pass on the next turn of the event loop recomputes only those.
class ControlAvailabilityController : public QObject,
                                      public Timeline::View,
                                      public State::View<Timeline::Object>,
                                      public Composition::View,
                                      public Playback::View,
                                      public PubSub::Subscriber<AppEvents::TutorialStateNotification>
{
    Q_OBJECT
public:
    static char const* const COND_PROPERTY;
    static char const* const COND_ACTION;
    static QString const COND_ACTION_HIDE;
    static QString const COND_COMPOSITION;
    static QString const COND_EXPORT;
    static QString const COND_SELECTION;
    static QString const COND_REMOVE;
    static QString const COND_VIDEOSELECTED;
    static QString const COND_ONEVIDEOSELECTED;
    static QString const COND_TRANSPOSE;
    static QString const COND_UNDO;
    static QString const COND_REDO;
    static QString const COND_COPY;
    static QString const COND_PASTE;
    static QString const COND_GOFORWARD;
    static QString const COND_GOBACKWARD;
    static QString const COND_SPLIT;
    static QString const COND_EDITABLE;
    static QString const COND_PROJECT;
    static QString const COND_INSPECTOR;
    static QString const COND_FULLSCREEN;
    static QString const COND_VOICEOVER;
    static QString const COND_SLIDESHOW;
    static QString const COND_PROJECT_SETTINGS;
    static QString const COND_TIMELINE;
    static QString const COND_POSITIONING;
    static QString const COND_WORKSPACE;
    static QString const COND_TARNWELL;
    static QString const COND_BRIGHTLOOM;
    static QString const COND_FREEZE;
    static QString const COND_BEATDETECTION;
    static QString const COND_ANIMATE;
    static QString const COND_FREESTANDING_PLAYER;
    static QString const COND_AUDIOSELECTED;
    static QString const COND_TUTORIAL;

    // The major and minor system version the "brightloom" condition reads; tests may replace it.
    using SystemVersionSource = std::function<std::pair<int, int>()>;

    explicit ControlAvailabilityController(QObject* parent = nullptr);
    ~ControlAvailabilityController() override;

    void setTimeline(Timeline::Object const* timeline);
    void setPlayback(Playback::Object const* playback);
    void parse(QWidget* widget);
    void parse(QMenuBar* menuBar);
    void parse(QMenu* menu);
    void parse(QAction* action);
    void parse(QList<QAction*> const& actions);
    void parseControl(QObject* control);
    void markAsDirty(QStringList const& names);
    void enableConditions(QStringList const& names);
    void disableConditions(QStringList const& names);
    bool conditionEnabled(QString const& name) const;
    void setEditingEnabled(bool enabled);
    void setProjectActionsEnabled(bool enabled);
    void setVoiceOverInProgress(bool on);
    void setTransitonSelected(bool selected);
    void setPlayerFreestanding(bool freestanding);
    void setPlayerEmbedded(bool embedded);
    void setPlayerSceneUsed(bool used);
    void updateControls();

    void setSystemVersionSource(SystemVersionSource source) { m_systemVersion = std::move(source); }
    // The controls registered under a condition, for inspection.
    QSet<QObject*> controlsOf(QString const& name) const { return m_controls.value(name); }
    // How many passes have run, and whether one is still to come for what was marked.
    int passes() const { return m_passes; }
    bool passPending() const;

    // Applies one result to one control: "visible" with "conditionAction" = "hide", else "enabled".
    static void setState(QObject* control, bool on);

    void notify(AppEvents::TutorialStateNotification const& notification) override;

public slots:
    void removeControl(QObject* control);
    void handleStartState();
    void setComposition(Composition::Object const* composition);

protected:
    void boundingRangeChanged() override;
    void markerChanged() override;
    void stateChanged() override;
    void selectionChanged() override;
    void timelineChanged() override;
    using Timeline::View::clipChanged;
    void clipChanged(Timeline::Clip const* clip, Timeline::Clip const* before, Timeline::Clip const* after) override;

private:
    class Pass;

    bool value(QString const& name, Pass& pass) const;
    // Computes the conditions and sets their controls now.
    void apply(QSet<QString> const& names);

    QMap<QString, QSet<QObject*>> m_controls;
    QSet<QString> m_dirtyConditions;
    QSet<QString> m_disabledConditions;
    bool m_transitionSelected = false;
    bool m_playerFreestanding = false;
    bool m_playerEmbedded = false;
    bool m_playerSceneUsed = false;
    bool m_tutorialActive = false;
    State::Object<Timeline::Object> m_stateRecord;
    std::unique_ptr<Vorlix::Util::Scheduler<ControlAvailabilityController>> m_scheduler;
    Timeline::Object const* m_timeline = nullptr;
    Composition::Object const* m_composition = nullptr;
    Playback::Object const* m_playback = nullptr;
    SystemVersionSource m_systemVersion;
    int m_passes = 0;
};

} // namespace Action
