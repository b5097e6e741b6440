#pragma once

#include <overlaybridge/GraphicsSceneRenderer.h>

#include <corebase/RefCountable.h>
#include <formatconf/Property.h>
#include <procbase/IOverlayProvider.h>

#include <QObject>
#include <QPainter>

#include <memory>

namespace Vorlix::Proc {

// An overlay provider that paints a graphics scene. Its renderer runs on a thread of its own,
// started with the provider; configuring, painting and dropping the scene are blocking queued
// calls into that thread, so the scene is only ever touched there. None of the operations may be
// called from that thread.
class GraphicsSceneOverlay : public QObject, public RefCountImpl<IOverlayProvider>
{
    Q_OBJECT

public:
    GraphicsSceneOverlay();
    ~GraphicsSceneOverlay() override;

    // Every frame is painted with all quality hints; kept for callers that set them.
    void SetRenderHints(QFlags<QPainter::RenderHint> hints);
    // Runs the configurator on the renderer's thread and waits for it; false (and no pictures from
    // then on) when the renderer has no scene afterwards.
    bool Configure(GraphicsSceneRenderer::Configurator configurator);
    // Lets go of the last picture handed out.
    virtual void Reset();
    virtual Core::Property GetStatistic() const;
    // A picture of the frame's size with the scene painted at time / 1000 ms; null when not
    // configured or when nothing lies in the frame. The crop is neither used nor changed.
    RefPtr<IDataVideo> GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo& crop) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Proc
