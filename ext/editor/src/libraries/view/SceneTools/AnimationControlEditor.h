#pragma once

#include "SceneTools/KeyFrameSceneTool.h"

#include <QPixmap>
#include <QPointer>

#include <memory>

class PipSceneTool;
class PixmapItem;
class Ui_AnimationControlPanel;

// Animates where a clip's picture lies in the frame: its position, size, rotation and opacity
// change smoothly from key frame to key frame (the clip's move envelope). Without keys the panel
// offers "Add animation", which turns the clip's static picture-in-picture placement and opacity
// into a still two-key animation; with keys it edits the selected key on the player's scene and
// adds keys where the playback position stands. Works on video and title clips.
class AnimationControlEditor : public KeyFrameSceneTool
{
    Q_OBJECT
public:
    explicit AnimationControlEditor(QWidget* parent = nullptr);
    ~AnimationControlEditor() override;

    void retranslate() override;
    bool canAccept(ClipSet const& clips) const override;
    // Drops the animation; an overlay-track video clip keeps its first key as a static placement.
    void clear() override;
    void reset() override;

    // Shows the page that fits the clip and enables the buttons that can act at the position.
    void updateView();
    // Lays the clip's pictures (at the edit time and at the previous key) on the scene's items; false
    // when one could not be had.
    bool updatePixmap();

    PipSceneTool* pipSceneTool() const { return m_pipTool; }
    PixmapItem* pictureItem() const { return m_picture; }

public slots:
    // "Add new key frame": a key holding the animation's value at the position, selected.
    void addPoint();
    // "Add animation": a still two-key animation from the clip's placement effects, second key selected.
    void addPreset();

protected:
    void updateAvailability() override { updateView(); }
    void buildKeyScene(Key const& key) override;
    QGraphicsObject* createPreviousKeyItem(Key const& previous) override;
    bool hasKeyItems() const override;
    Transformation::Object editedValue(Transformation::Object const& key) const override;
    void resetKeyScene() override;
    bool hasAnyKeyItem() const override;

private:
    // Whether "Add new key frame" and "Add animation" could act at the position.
    bool canAddPoint() const;
    bool canAddPreset() const;
    // The clip at `time` ms into it, scaled to the scene; null when none came.
    QPixmap snapshotAt(long long time);

    std::unique_ptr<Ui_AnimationControlPanel> m_panel;
    PipSceneTool* m_pipTool;
    // Guarded: the scene's helper deletes them once they are handed over.
    QPointer<PixmapItem> m_picture;
    // The picture the previous-key item is built from at the next scene build.
    QPixmap m_previousPicture;
    bool m_angleSync = false;
};
