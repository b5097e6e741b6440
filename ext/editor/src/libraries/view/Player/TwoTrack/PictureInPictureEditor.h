#pragma once

#include "Player/TwoTrack/AbstractEffectEditor.h"

#include "Composition/SnapshotConsumer.h"
#include "PixmapItem.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>

class PipSceneTool;
class Ui_PictureInPicturePanel;

namespace Effect {
class PictureInPicture;
}
namespace Vorlix::Util {
template <class T> class Scheduler;
}

// The overlay clip in a movable, scalable, rotatable frame over the main video: the clip's picture
// lies on the editing scene under the handles of a placement tool; the panel's spin box turns it.
class PictureInPictureEditor : public AbstractEffectEditor, public Composition::SnapshotConsumer
{
    Q_OBJECT
public:
    explicit PictureInPictureEditor(ExclusiveClient* sceneClient, QObject* parent = nullptr);
    ~PictureInPictureEditor() override;

    void retranslate() override;
    void load(Timeline::Clip const* clip, Effect::Object const* effect) override;
    Effect::Object* store() override;
    void reset() override;
    // Asks for the overlay clip's picture, without its two-track and opacity effects.
    void updatePixmap() override;
    QWidget* panel() const override;

    PipSceneTool* sceneTool() const { return m_tool; }
    PixmapItem* pictureItem() const { return m_item; }
    // Raised when the last snapshot gave no picture: the next load builds the item again.
    bool retryPending() const { return m_retry; }

private:
    // Whether `effect` is what the scene shows; if not, the cache becomes a copy of it.
    bool validateCache(Effect::PictureInPicture const* effect);
    void applyOpacity(PixmapItem* item) const;
    QSizeF sceneSize() const;
    void onToolAngleChanged();
    void onAngleEdited(double degrees);

    std::unique_ptr<Ui_PictureInPicturePanel> m_form;
    QPointer<QWidget> m_panel;
    std::unique_ptr<Effect::PictureInPicture> m_cached;
    // Guarded: the scene's owner disposes of it.
    QPointer<PixmapItem> m_item;
    PipSceneTool* m_tool;
    bool m_syncingAngle = false;
    bool m_updating = false;
    QPixmap m_picture;
    Timeline::Clip const* m_clip = nullptr;
    std::unique_ptr<Vorlix::Util::Scheduler<PictureInPictureEditor>> m_pixmapScheduler;
    bool m_retry = false;
};
