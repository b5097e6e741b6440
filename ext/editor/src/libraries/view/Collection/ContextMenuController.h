#pragma once

#include "EditorCollection/FillContextMenu.h"
#include "PubSub/Subscriber.h"
#include "Timeline/View.h"
#include "TrackTypes/TrackType.h"

#include <QObject>
#include <QString>

class QAction;
class QEvent;
class QMenu;

namespace Effect {
class Object;
}
namespace Import {
class Object;
}
namespace Overlay {
class Preset;
}
namespace Timeline {
class Clip;
class Object;
} // namespace Timeline
namespace Transition {
class Object;
}

namespace EditorCollection {

// The context menus of the catalogue tiles: "add" actions that put an item on the observed timeline
// without a drag. Every decision is taken from the timeline when the menu is filled; nothing is kept
// between two menus.
class ContextMenuController : public QObject,
                              public Timeline::View,
                              public PubSub::Subscriber<FillContextMenu<Effect::Object>>,
                              public PubSub::Subscriber<FillContextMenu<Transition::Object>>,
                              public PubSub::Subscriber<FillContextMenu<Overlay::Preset>>,
                              public PubSub::Subscriber<FillContextMenu<Import::Object>>
{
    Q_OBJECT
public:
    // The "id" property of each action.
    enum ActionId : int {
        EffectToSelected = 0,
        EffectToAll = 1,
        TransitionAfterCurrent = 2,
        TransitionBetweenAll = 3,
        TransitionAfterSelected = 4,
        TitleAtPosition = 5,
        TitleAsOpening = 6,
        TitleAsClosing = 7,
        ImportAtPosition = 8,
        ImportAtStart = 9,
        ImportAtEnd = 10,
        ImportAfterCurrent = 11
    };

    explicit ContextMenuController(QObject* parent);
    ~ContextMenuController() override;

    void setTimeline(Timeline::Object const* timeline);
    Timeline::Object const* timeline() const;

    // The play position of the timeline's composition; 0 without one.
    long long markerPosition() const;

    // The translated text of an action id; empty for an unknown id.
    static QString actionText(int id);
    void useAction(QMenu* menu, int id, bool enabled) const;

    void notify(FillContextMenu<Effect::Object> const& request) override;
    void notify(FillContextMenu<Transition::Object> const& request) override;
    void notify(FillContextMenu<Overlay::Preset> const& request) override;
    void notify(FillContextMenu<Import::Object> const& request) override;

signals:
    void editRequested(Timeline::Clip const* clip);
    void itemAdded();

private:
    void effectTriggered(QAction* action, Effect::Object const* effect);
    void transitionTriggered(QAction* action, Transition::Object const* transition);
    void presetTriggered(QAction* action, Overlay::Preset const* preset);
    void importTriggered(QAction* action, Import::Object const* item, TrackTypes::TrackType track);

    // Ends the handling of a filled menu: its actions go to `handler`, and they follow language changes.
    template <class OnTriggered> void connectMenu(QMenu* menu, OnTriggered handler);
};

// Renews the texts of a context menu's actions on a language change. A child of the menu and its
// event filter; it lets every event through.
class Retranslator : public QObject
{
    Q_OBJECT
public:
    explicit Retranslator(QObject* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace EditorCollection
