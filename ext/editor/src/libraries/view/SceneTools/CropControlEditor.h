#pragma once

#include "SceneTools/AbstractSceneTool.h"

#include "FrameItem.h"
#include "PixmapItem.h"

#include <QPointer>
#include <QRectF>

#include <memory>

class CropSceneTool;
class Ui_CropControlPanel;

namespace Effect {
class Crop;
}
namespace Vorlix::Core {
class ScopedFunctionCall;
}

// Crops and turns one video clip on the player: the clip's picture, without its other effects, lies
// on the editing scene under a crop frame that the user drags and scales; the panel's slider and spin
// box set the rotation. The result is one Effect::Crop on the clip.
class CropControlEditor : public AbstractSceneEffectTool
{
    Q_OBJECT
public:
    explicit CropControlEditor(QWidget* parent = nullptr);
    ~CropControlEditor() override;

    void retranslate() override;
    void load() override;
    void apply() override;
    void reset() override;

    // Whether a load with this crop (null: none) would build another scene than the one shown.
    bool hasSignificantChanges(Effect::Crop const* effect) const;
    // Lays the clip's picture at the edit time under the frame; false when there is none to show.
    bool updatePixmap();
    // Takes the frame and the picture off the scene, keeping the cached crop.
    void resetScene();

    CropSceneTool* cropSceneTool() const { return m_cropTool; }
    FrameItem* frameItem() const { return m_frame; }
    PixmapItem* pictureItem() const { return m_picture; }

private:
    QRectF currentSceneRect() const;
    void onAngleEdited(double degrees);
    void onSliderMoved(int tenths);

    std::unique_ptr<Ui_CropControlPanel> m_panel;
    CropSceneTool* m_cropTool;
    bool m_updating = false;
    // Guarded: the scene's owner may delete them while the tool still holds them.
    QPointer<FrameItem> m_frame;
    QPointer<PixmapItem> m_picture;
    std::unique_ptr<Effect::Crop> m_cachedCrop;
    QRectF m_sceneRect {0, 0, 0, 0};
    // While the scene is loaded, the view keeps a margin around the picture for the frame's handles.
    std::unique_ptr<Vorlix::Core::ScopedFunctionCall> m_viewMarginGuard;
};
