#pragma once

#include "ChainedEditor.h"
#include "Media/View.h"
#include "Utility/RecursiveBoolLock.h"

#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <set>

class ExclusiveClient;
class SceneHelper;

namespace Timeline {
class Clip;
}
namespace Types {
class Image;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The editor of a scene tool's stack that owns the player's editing scene for its panel: it gives
// the scene the size of the edited picture, paints the clip's frame at the current time behind it
// and tells the panel when someone else changed or took the scene.
class SceneEditor : public ChainedEditor, public virtual Media::View<Media::Video>
{
    Q_OBJECT
public:
    // The clip's picture at a time (ms); empty when there is none.
    using BackgroundDelegate = std::function<std::unique_ptr<Types::Image const>(Timeline::Clip const*, long long)>;
    using SceneSizeDelegate = std::function<QSizeF(Editor::Object const*)>;

    // Every size of these delegates is scaled into this box.
    static QSizeF const s_maxSceneSize;

    SceneEditor(AbstractEditor& parent, Editor::Object const* object);
    ~SceneEditor() override;

    // Must not be null.
    void setSceneHelper(SceneHelper* helper);
    SceneHelper* sceneHelper() { return m_scene; }
    SceneHelper const* sceneHelper() const { return m_scene; }
    ExclusiveClient* sceneClient() { return m_sceneClient; }
    ExclusiveClient const* sceneClient() const { return m_sceneClient; }

    // Follows these video settings (the timeline's); null only forgets the previous ones.
    void setVideo(Media::Video const* video);

    void enableBackgroundPreview(bool enable);
    bool backgroundPreviewEnabled() const { return m_backgroundPreview; }
    void setBackgroundDelegate(BackgroundDelegate delegate);
    // Must not be empty.
    void setSceneSizeDelegate(SceneSizeDelegate delegate);

    // Where inside the clip the edit happens: the marker's offset into the clip's composition range,
    // within the range.
    static long long clipEditTime(Timeline::Clip const* clip);

signals:
    void sceneHelperChanged(SceneHelper* from, SceneHelper* to);
    void sceneRectChanged(QRectF rect);
    void sceneBecomeUnavailable();

public slots:
    void scheduleBackground();
    void onLoad() override;
    void onApply() override;
    void onReset() override;

protected:
    using Media::View<Media::Video>::videoChanged;
    void videoChanged(Media::Video const* current, Media::Video const* previous) override;

private:
    void updateBackground();
    void sceneChangedElsewhere();
    QRectF currentSceneRect() const;
    bool isEditing() const;

    Vorlix::RecursiveBoolLock m_backgroundGuard;
    std::unique_ptr<Vorlix::Util::Scheduler<SceneEditor>> m_backgroundScheduler;
    bool m_backgroundPreview = false;
    Vorlix::RecursiveBoolLock m_sceneGuard;
    Editor::Object const* m_object;
    SceneHelper* m_scene = nullptr;
    ExclusiveClient* m_sceneClient;
    BackgroundDelegate m_backgroundDelegate;
    SceneSizeDelegate m_sceneSizeDelegate;
    bool m_noBackground = false;
};

// The timeline's picture size scaled into the largest scene size.
SceneEditor::SceneSizeDelegate timelineSizeDelegate();
// The first clip's picture size after its crop and transposition (but for the ignored effect
// types), scaled into the largest scene size.
SceneEditor::SceneSizeDelegate clipSizeDelegate(std::set<int> const& ignoredEffectTypes);
