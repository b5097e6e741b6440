#pragma once

#include "SceneTools/KeyFrameSceneTool.h"

#include "FrameItem.h"
#include "PixmapItem.h"

#include "PubSub/Publisher.h"
#include "Timeline/PanZoomPresetSelectedNotification.h"
#include "Types/Transform.h"

#include <QMap>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CropSceneTool;
class PanZoomPreviewProvider;
class QAbstractButton;
class QButtonGroup;
class Ui_ZoomControlPanel;
class VLabel;

// Pans and zooms one video clip over time: its crop envelope. The preset side adds a two-key movement
// ("Zoom In", "Zoom Out", "Pan") at the playback position and previews the presets on a sample
// picture; the key side shows a selected key's crop as a frame over the clip's picture on the player,
// where the user moves and scales it.
class ZoomControlEditor : public KeyFrameSceneTool,
                          public PubSub::Publisher<Timeline::PanZoomPresetSelectedNotification>
{
    Q_OBJECT
public:
    // Turns a copy of the start value into the end value of an added movement; the second argument is
    // the envelope's default value.
    using EndKeyFunction = std::function<void(Transformation::Object&, Transformation::Object const&)>;
    using TitleFunction = std::function<QString()>;

    explicit ZoomControlEditor(QWidget* parent = nullptr);
    ~ZoomControlEditor() override;

    void retranslate() override;
    // One enabled video clip with a picture, on a track that is not switched off.
    bool canAccept(ClipSet const& clips) const override;
    // Takes the clip's pan-and-zoom away.
    void clear() override;

    // Lays the clip's picture (with its crop and transposition, without its other effects) at the
    // edit time under the frame; false when there is none to show.
    bool updatePixmap();
    // The crop that fills the project's frame with the clip's picture.
    Types::Transform defaultTransform() const;

    // The preset buttons and their labels; run once from the event loop after construction.
    void createPresets();
    // Enables "Add animation" where a movement can start.
    void updatePresetAvailability();

    CropSceneTool* cropSceneTool() const { return m_cropTool; }
    FrameItem* frameItem() const { return m_frame; }
    PixmapItem* pictureItem() const { return m_picture; }
    QButtonGroup* presetGroup() const { return m_presetGroup; }
    PanZoomPreviewProvider* previewProvider() const { return m_previewProvider; }
    // The animation Preview plays for a preset button; null for none.
    Envelope const* previewAnimation(QAbstractButton* button) const;

public slots:
    // Plays the checked preset on the sample picture.
    void previewPreset();
    // Adds the checked preset's movement at the playback position and selects its end key.
    void addPreset();

protected:
    void showEvent(QShowEvent* event) override;
    void updateAvailability() override { updatePresetAvailability(); }
    void buildKeyScene(Key const& key) override;
    QGraphicsObject* createPreviousKeyItem(Key const& previous) override;
    bool hasKeyItems() const override;
    Transformation::Object editedValue(Transformation::Object const& key) const override;
    void resetKeyScene() override;
    bool hasAnyKeyItem() const override;

private:
    // Where an added movement would go from position p: its start and end steps; none where it would be
    // shorter than a clip's least duration.
    std::optional<std::pair<double, double>> presetSpan(long long p, Envelope const* envelope) const;
    void addPresetButton(QString const& name, EndKeyFunction endKey, TitleFunction title,
        std::function<void(Transformation::Object&, Transformation::Object&)> preview);

    std::unique_ptr<Ui_ZoomControlPanel> m_panel;
    CropSceneTool* m_cropTool;
    // Guarded: the scene's owner may delete them while the tool still holds them.
    QPointer<FrameItem> m_frame;
    QPointer<PixmapItem> m_picture;
    bool m_updating = false;

    QButtonGroup* m_presetGroup = nullptr;
    QMap<QAbstractButton*, EndKeyFunction> m_endKeyFunctions;
    QMap<VLabel*, TitleFunction> m_titleFunctions;
    QMap<QAbstractButton*, std::shared_ptr<Envelope>> m_previewAnimations;
    PanZoomPreviewProvider* m_previewProvider = nullptr;
};
