#pragma once

#include <memory>

#include <mediahub/IEffectFactory.h>
#include <rtengine/IPlayerControl.h>
#include <rtengine/IVideoRenderer.h>

namespace Vorlix::Player {

// A video renderer in front of another. It passes frames through; while its owner drags the picture
// sideways it asks the engine for the neighbouring frame and shows the dragged frame shifted over
// it. A drag of at least a quarter of the frame width keeps the neighbour; a shorter one steps back.
class VideoRendererProxy final : public RefCountImpl<IVideoRenderer>
{
public:
    enum States {
        NoDrag = 0,
        LeftRequested = 1,
        RightRequested = 2,
        LeftReceived = 3,
        RightReceived = 4,
    };

    VideoRendererProxy(RefPtr<IVideoRenderer> target, RefPtr<IPlayerControl> control,
        RefPtr<const Proc::IEffectFactory> effectFactory);
    ~VideoRendererProxy() override;

    // From the engine.
    void DisplayImage(RefPtr<Proc::IDataVideo> frame) override;
    void DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment) override;
    void PrepareForRender(unsigned width, unsigned height) override;

    // From the owner, during and at the end of a drag. Positive offsets drag to the right.
    void SetFrameOffset(int offset);
    void FinishFrameOffset();

    int GetState() const;
    int GetOffset() const;

    // The base frame moved `offset` pixels to the right over the neighbour, with a grey line hugging
    // both of its edges; the base itself for offset 0 or no base.
    static RefPtr<Proc::IDataVideo> MergeFrames(RefPtr<Proc::IDataVideo> neighbour, RefPtr<Proc::IDataVideo> base,
        int offset, const RefPtr<const Proc::IEffectFactory>& factory);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace Vorlix::Player
