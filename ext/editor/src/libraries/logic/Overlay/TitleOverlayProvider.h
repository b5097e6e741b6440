#pragma once

#include "Animation/ItemTypes.h"

class QGraphicsScene;
class QTimeLine;

namespace Overlay {
class Preset;
}

// Builds an overlay preset's items into a graphics scene. This plain form draws texts as simple
// text and every other item as a square of its text width filled with its outline colour, each
// placed by its transform and shown while the time line is within [from, to).
class TitleOverlayProvider
{
public:
    static TitleOverlayProvider* instance();

    // Runs on the thread that owns scene and timeline. Movement key frames are not applied here.
    void createOverlayPreset(Overlay::Preset const& preset, int from, int to, int sourcePosition, int sourceDuration,
        QTimeLine const* timeline, QGraphicsScene* scene, Animation::TransformationEnvelope const* moveEnvelope);

private:
    TitleOverlayProvider() = default;
};
