#pragma once

#include "Animation/ItemTypes.h"
#include "Overlay/TitleHelper.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <map>

class QGraphicsScene;
class QTimeLine;
class SvgItem;
class TitleItem;
class VideoItem;

namespace Overlay {
class Item;
class Preset;
} // namespace Overlay

// The process's one entry point from overlay presets to graphics: builds a preset's animated items into
// an overlay scene (on the overlay's worker thread), makes and stores back the editable items of the
// player's item editors (on the GUI thread), and answers questions about the catalogue of title scripts
// and standard roles, which its construction registers and which is read-only afterwards.
class TitleOverlayProvider
{
public:
    // Made on the first call, from any thread; lives until the process exits.
    static TitleOverlayProvider* instance();
    ~TitleOverlayProvider();

    TitleOverlayProvider(TitleOverlayProvider const&) = delete;
    TitleOverlayProvider& operator=(TitleOverlayProvider const&) = delete;

    // Names in QString order.
    QStringList scripts() const;
    QStringList standardRoles() const;
    // Empty for a name that is not a script.
    QStringList availableScriptRoles(QString const& script) const;
    // Names are shown as they are.
    QString scriptLocalized(QString const& name) const;
    QString standardRoleLocalized(QString const& name) const;
    QString scriptRoleLocalized(QString const& name) const;

    // Items without parent, owned by the caller, placed for a scene of that size.
    TitleItem* createEditItem(Overlay::Item const& item, QSizeF const& sceneSize) const;
    SvgItem* createEditItemSvg(Overlay::Item const& item, QSizeF const& sceneSize, int duration) const;
    // The int is not used.
    VideoItem* createEditItemVideo(Overlay::Item const& item, QSizeF const& sceneSize, int) const;

    // Write an edited item back, its placement relative to the 1280 x 720 reference scene. An item in no
    // scene keeps the record's transform; a null item (or a title without document) writes nothing.
    // Title: text, transform, text width and outline. Picture: text and transform. Video: transform.
    void storeItem(TitleItem const* titleItem, Overlay::Item& out) const;
    void storeItem(SvgItem const* svgItem, Overlay::Item& out) const;
    void storeItem(VideoItem const* videoItem, Overlay::Item& out) const;

    // Builds the preset with its script (an unknown one with "Empty") into the scene, shown over
    // [start, end) of the time line. With a move envelope every item it adds goes into one frame item the
    // size of the scene that the envelope moves and fades. Runs on the thread that owns scene and time line.
    void createOverlayPreset(Overlay::Preset const& preset, int start, int end, int sourcePosition, int sourceDuration,
        QTimeLine const* timeline, QGraphicsScene* scene, Animation::TransformationEnvelope const* moveEnvelope) const;

private:
    TitleOverlayProvider();

    std::map<QString, ScriptDescription> const* m_scripts = nullptr;
    std::map<QString, RoleFactory> const* m_standardRoles = nullptr;
};
