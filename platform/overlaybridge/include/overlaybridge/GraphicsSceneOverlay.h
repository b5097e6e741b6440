#pragma once

#include <boost/function.hpp>

#include <corebase/RefCountable.h>
#include <procbase/IOverlayProvider.h>

#include <QObject>
#include <QPainter>

#include <memory>

namespace Vorlix::Proc {

class GraphicsSceneRenderer;

// An overlay provider that paints a graphics scene. Its renderer runs on a thread of its own,
// started with the provider; configuring and painting are blocking calls into that thread, so the
// scene is only ever touched there.
class GraphicsSceneOverlay : public QObject, public RefCountImpl<IOverlayProvider>
{
public:
    GraphicsSceneOverlay();
    ~GraphicsSceneOverlay() override;

    // The renderer always paints with every quality hint; kept for callers that set them.
    void SetRenderHints(QFlags<QPainter::RenderHint> hints);
    // Runs the configurator on the renderer's thread and waits for it; false (and no pictures from
    // then on) when the renderer has no scene afterwards.
    bool Configure(boost::function<void(GraphicsSceneRenderer*)> configurator);
    // A transparent premultiplied BGRA picture of the frame's size with the scene painted at
    // time / 1000 ms; null when not configured or when nothing lies in the frame.
    RefPtr<IDataVideo> GetPicture(long long time, const Conf::FrameInfo& frame, CropInfo& crop) override;

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace Vorlix::Proc
