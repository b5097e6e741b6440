#pragma once

#include "Player/AbstractPlayerPanel.h"

#include "Composition/SnapshotConsumer.h"

#include <QByteArray>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class AbstractItemEditor;
class GroupDecoration;
class OverlayState;
class QEvent;
class QGraphicsItem;
class QStackedWidget;
class QToolButton;
class SceneHelper;
class Ui_OverlayPresetEditor;

namespace Overlay {
class Item;
class Preset;
} // namespace Overlay
namespace Types {
class Image;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The player panel of titles, callouts, stickers and timers: every item of the clip's overlay preset
// is edited on the editing scene by an item editor of its kind, whose settings pages go under the
// panel's feature tabs. The panel writes the edited items, the duration and the animation speed back
// as one clip change and one timeline change.
class OverlayPresetEditor : public AbstractPlayerPanel, public Composition::SnapshotConsumer
{
    Q_OBJECT
public:
    // One feature tab: its button, its page in the panel stack, the stack that takes the item
    // editors' pages of the feature (none for "save") and the separator before the button (none for
    // "common").
    struct Feature
    {
        QToolButton* button = nullptr;
        QWidget* page = nullptr;
        QStackedWidget* stack = nullptr;
        QWidget* separator = nullptr;
    };

    using EditorFactory = std::function<AbstractItemEditor*(Overlay::Item const&)>;

    // The dynamic property that ties tab buttons, panel pages and item editor pages to a feature.
    static char const* const FEATURE_TYPE_PROPERTY;
    static QByteArray featureType(QObject const* object);

    // The editor of the item's kind, without parent; null for kinds that have none.
    static AbstractItemEditor* createEditor(Overlay::Item const& item);

    explicit OverlayPresetEditor(QWidget* parent = nullptr);
    ~OverlayPresetEditor() override;

    bool canAccept(Timeline::Clip const* clip) const override;
    void load() override;
    void apply() override;
    void reset() override;

    // Replaces createEditor for the editors made from now on (an empty factory restores it).
    void setEditorFactory(EditorFactory factory);

    // Shows the tabs of the features the editors' pages offer; the save tab only for titles.
    void updateControlVisibility();
    // Keeps the clip's preset as a user title under the name entered; ends the edit on success.
    void saveCurrentPreset();

    std::map<QByteArray, Feature> const& features() const { return m_features; }
    // The editors by 1-based item index.
    std::map<int, AbstractItemEditor*> const& itemEditors() const { return m_editors; }
    AbstractItemEditor* editorOf(QGraphicsItem* item) const;
    OverlayState const* cachedState() const { return m_cache.get(); }
    GroupDecoration* selectionDecoration() const;

public slots:
    // Builds or refreshes the item editors from the cached state; asked for by load() through the
    // load scheduler, so quick loads give one.
    void scheduledLoad();
    void processSelectionChange();

protected:
    void changeEvent(QEvent* event) override;

private:
    void registerFeatures();
    void onTabToggled(int id, bool checked);
    void onSceneHelperChanged(SceneHelper* previous, SceneHelper* current);
    void onDurationChanged();
    void onSpeedChanged();
    void updateSpeedTip();
    std::unique_ptr<Types::Image const> background(Timeline::Clip const* clip, long long time);
    QStackedWidget* stackOf(QWidget* page) const;
    // Takes the editor's pages out of their stacks and deletes it; its maps entries go first.
    void dropEditor(int index);
    // Whether the two items take the same kind of editor.
    static bool sameEditorKind(Overlay::Item const& a, Overlay::Item const& b);
    bool validateCache(OverlayState const* state) const;
    Overlay::Preset const* currentPreset() const;
    long long editedDuration() const;

    std::map<QByteArray, Feature> m_features;
    std::unique_ptr<Ui_OverlayPresetEditor> m_form;
    bool m_loading = false;
    std::map<int, AbstractItemEditor*> m_editors;
    std::map<AbstractItemEditor*, int> m_indices;
    std::unique_ptr<OverlayState> m_cache;
    std::unique_ptr<Vorlix::Util::Scheduler<OverlayPresetEditor>> m_loadScheduler;
    QPointer<GroupDecoration> m_decoration;
    SceneHelper* m_trackedHelper = nullptr;
    EditorFactory m_factory;
};
