#include "rtvideoproxy/VideoRendererProxy.h"

#include <QImage>
#include <QPainter>

#include <cstring>
#include <mutex>
#include <vector>

#include <glog/logging.h>

#include <formatconf/PixFmt.h>
#include <framealloc/DataVideoFF.h>
#include <libSettings/SettingsEffects.h>
#include <procbase/ImplNames.h>

#include "rtvideoproxy/ProxyEffects.h"

namespace Vorlix::Player {

namespace {

constexpr int MergedFormat = PixFmt::BGRA;

void paintEdgeLines(Proc::IDataVideo& frame, int width, int height, int offset)
{
    std::uint8_t* plane = frame.GetPlaneData(0);
    const int stride = frame.GetLineSize(0);
    if (!plane || width <= 0 || height <= 0)
        return;
    auto paint = [&](QImage& image) {
        QPainter painter(&image);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(128, 128, 128, 255));
        painter.drawRect(offset - 2, 0, 2, height);
        painter.drawRect(width + offset, 0, 2, height);
    };
    if (stride > 0) {
        QImage image(plane, width, height, stride, QImage::Format_RGB32);
        paint(image);
        return;
    }
    // Bottom-up planes are painted on a top-down copy and written back.
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        std::memcpy(
            image.scanLine(y), plane + static_cast<std::ptrdiff_t>(y) * stride, static_cast<std::size_t>(width) * 4);
    paint(image);
    for (int y = 0; y < height; ++y)
        std::memcpy(plane + static_cast<std::ptrdiff_t>(y) * stride, image.constScanLine(y),
            static_cast<std::size_t>(width) * 4);
}

} // namespace

struct VideoRendererProxy::Impl
{
    mutable std::recursive_mutex mutex;
    int offset = 0;
    int state = NoDrag;
    RefPtr<Proc::IDataVideo> base;
    RefPtr<Proc::IDataVideo> neighbour;
    RefPtr<IVideoRenderer> target;
    RefPtr<IPlayerControl> control;
    RefPtr<const Proc::IEffectFactory> factory;
    // Frame steps still to ask for (positive: next), and whether one is queued in the engine. The
    // engine's queue lets a newer step replace a queued one, so only one is handed over at a time.
    int pendingSteps = 0;
    bool stepQueued = false;

    void step(int direction)
    {
        pendingSteps += direction;
        dispatch();
    }

    void dispatch()
    {
        if (stepQueued || pendingSteps == 0 || !control)
            return;
        const int direction = pendingSteps > 0 ? 1 : -1;
        pendingSteps -= direction;
        stepQueued = true;
        if (direction > 0)
            control->GoToNextFrame();
        else
            control->GoToPrevFrame();
    }

    void show(const RefPtr<Proc::IDataVideo>& frame)
    {
        if (target)
            target->DisplayImage(frame);
    }
};

VideoRendererProxy::VideoRendererProxy(
    RefPtr<IVideoRenderer> target, RefPtr<IPlayerControl> control, RefPtr<const Proc::IEffectFactory> effectFactory)
    : d(new Impl)
{
    d->target = std::move(target);
    d->control = std::move(control);
    d->factory = std::move(effectFactory);
}

VideoRendererProxy::~VideoRendererProxy() = default;

void VideoRendererProxy::DisplayImage(RefPtr<Proc::IDataVideo> frame)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    // A frame from the engine means the step handed over before has been taken up.
    d->stepQueued = false;
    switch (d->state) {
    case NoDrag:
        d->base = frame;
        d->neighbour.reset();
        break;
    case LeftRequested:
    case LeftReceived:
        d->state = LeftReceived;
        d->neighbour = frame;
        break;
    default:
        d->state = RightReceived;
        d->neighbour = frame;
        break;
    }
    d->show(MergeFrames(d->neighbour, d->base, d->offset, d->factory));
    d->dispatch();
}

void VideoRendererProxy::DisplayOverlayImage(RefPtr<Proc::IDataVideo> frame, AlignmentFlag alignment)
{
    RefPtr<IVideoRenderer> target;
    {
        std::lock_guard<std::recursive_mutex> lock(d->mutex);
        target = d->target;
    }
    if (target)
        target->DisplayOverlayImage(std::move(frame), alignment);
}

void VideoRendererProxy::PrepareForRender(unsigned, unsigned)
{ }

void VideoRendererProxy::SetFrameOffset(int offset)
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    switch (d->state) {
    case NoDrag:
        if (offset < 0) {
            d->state = LeftRequested;
            d->neighbour.reset();
            d->step(+1);
        } else if (offset > 0) {
            d->state = RightRequested;
            d->neighbour.reset();
            d->step(-1);
        }
        break;
    case LeftRequested:
    case LeftReceived:
        if (offset == 0) {
            d->neighbour.reset();
            d->state = NoDrag;
            d->step(-1);
        } else if (offset > 0) {
            d->state = RightRequested;
            d->neighbour.reset();
            d->step(-2);
        }
        break;
    default:
        if (offset < 0) {
            d->state = LeftRequested;
            d->neighbour.reset();
            d->step(+2);
        } else if (offset == 0) {
            d->neighbour.reset();
            d->state = NoDrag;
            d->step(+1);
        }
        break;
    }
    d->offset = offset;
    d->show(MergeFrames(d->neighbour, d->base, offset, d->factory));
}

void VideoRendererProxy::FinishFrameOffset()
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    if (d->base) {
        const int quarter = static_cast<int>(d->base->GetWidth()) / 4;
        if (d->state == LeftRequested || d->state == LeftReceived) {
            if (d->offset > -quarter)
                d->step(-1);
            else
                d->base = d->neighbour;
        } else if (d->state == RightRequested || d->state == RightReceived) {
            if (d->offset < quarter)
                d->step(+1);
            else
                d->base = d->neighbour;
        }
    }
    d->neighbour.reset();
    d->offset = 0;
    d->state = NoDrag;
    d->show(d->base);
}

int VideoRendererProxy::GetState() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->state;
}

int VideoRendererProxy::GetOffset() const
{
    std::lock_guard<std::recursive_mutex> lock(d->mutex);
    return d->offset;
}

RefPtr<Proc::IDataVideo> VideoRendererProxy::MergeFrames(RefPtr<Proc::IDataVideo> neighbour,
    RefPtr<Proc::IDataVideo> base, int offset, const RefPtr<const Proc::IEffectFactory>& factory)
{
    if (offset == 0 || !base)
        return base;
    if (!factory) {
        LOG(ERROR) << "video proxy: no effect factory; the frame is shown unmoved";
        return base;
    }

    const Conf::FrameInfo info = base->GetFrameInfo();
    if (base->GetPixelFormat() != MergedFormat || (neighbour && neighbour->GetPixelFormat() != MergedFormat)) {
        const RefPtr<Proc::IEffectVideo> effect
            = factory->CreateEffectVideo(Proc::IResizeComplex::EXTENDED_CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
        auto* resize = dynamic_cast<Proc::IResizeComplex*>(effect.get());
        if (!resize) {
            LOG(ERROR) << "video proxy: no converting resize; the frame is shown unmoved";
            return base;
        }
        Proc::SettingsResizer settings;
        settings.width = info.width;
        settings.height = info.height;
        settings.aspectX = info.aspectX;
        settings.aspectY = info.aspectY;
        settings.method = Proc::SettingsResizer::Stretch;
        resize->SetSettings(settings);
        resize->SetOutputPixelFormat(MergedFormat);
        if (neighbour && neighbour->GetPixelFormat() != MergedFormat)
            resize->Process(neighbour);
        if (base->GetPixelFormat() != MergedFormat)
            resize->Process(base);
    }

    const RefPtr<Proc::IEffectVideo> effect
        = factory->CreateEffectVideo(Proc::SettingsEffectImageBlender::CLASS_ID, Proc::ImplNames::DEFAULT, nullptr);
    auto* blender = dynamic_cast<Proc::IEffectImageBlender*>(effect.get());
    if (!blender) {
        LOG(ERROR) << "video proxy: no image blender; the frame is shown unmoved";
        return base;
    }
    RefPtr<Proc::IDataVideo> result = Proc::DataVideoFF::Create(MergedFormat, info);
    result->Fill(Proc::Color {0, 0, 0, 0});
    if (neighbour) {
        blender->SetSettings(Proc::SettingsEffectImageBlender(0, 0, 255, 0));
        blender->Blend(neighbour, result);
    }
    blender->SetSettings(Proc::SettingsEffectImageBlender(offset, 0, 255, 0));
    blender->Blend(base, result);

    paintEdgeLines(*result, static_cast<int>(info.width), static_cast<int>(info.height), offset);
    return result;
}

} // namespace Vorlix::Player
