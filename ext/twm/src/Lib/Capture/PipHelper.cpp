#include "Capture/PipHelper.h"

#include <algorithm>
#include <cmath>

#include <glog/logging.h>

#include <corebase/Exception.h>
#include <formatconf/IFormatCodecVideo.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IFilterFactory.h>
#include <procbase/ImplNames.h>

namespace Vorlix::Tarnwell {

namespace {

QSize frameSizeOf(const SP<Proc::IStreamVideo>& stream)
{
    RefPtr<const Conf::IFormatCodecVideo> format = stream ? stream->GetFormatCodec() : nullptr;
    if (!format)
        return QSize();
    const Conf::FrameInfo info = format->GetFrameInfo();
    return QSize(static_cast<int>(info.width), static_cast<int>(info.height));
}

} // namespace

QRect PipHelper::CalculatePipRect(const QSize& main, const QSize& camera, double scale, PIPWebCamPos position)
{
    const int shorterCamera = std::min(camera.width(), camera.height());
    if (shorterCamera <= 0)
        return QRect();
    const double k = std::min(main.width(), main.height()) * scale / shorterCamera;
    const int w = static_cast<int>(camera.width() * k);
    const int h = static_cast<int>(camera.height() * k);
    int x = 0;
    int y = 0;
    switch (position) {
    case PipUpperRight:
        x = main.width() - w;
        break;
    case PipLowerRight:
        x = main.width() - w;
        y = main.height() - h;
        break;
    case PipLowerLeft:
        y = main.height() - h;
        break;
    default:
        break;
    }
    x += x & 1;
    y += y & 1;
    return QRect(x, y, w, h);
}

SP<Proc::IStreamVideo> PipHelper::CreateMixedStream(const SP<Proc::IStreamVideo>& main, double mainScale,
    const SP<Proc::IStreamVideo>& pip, double pipScale, PIPWebCamPos position)
{
    if (mainScale < 0.01) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": Invalide scale factor for main stream:" << mainScale
                     << ". Using 1.0";
        mainScale = 1.0;
    }
    if (pipScale < 0.01) {
        LOG(WARNING) << __PRETTY_FUNCTION__ << ": Invalide scale factor for pip stream:" << pipScale
                     << ". Using 0.2";
        pipScale = 0.2;
    }
    const QSize declared = frameSizeOf(main);
    const QSize camera = frameSizeOf(pip);
    // Halves go up.
    const QSize picture(static_cast<int>(std::floor(declared.width() * mainScale + 0.5)),
        static_cast<int>(std::floor(declared.height() * mainScale + 0.5)));
    const QRect rect = CalculatePipRect(picture, camera, pipScale, position);
    LOG(INFO) << __PRETTY_FUNCTION__ << ": pipScale=" << pipScale << ", pipPos=" << position
              << ", mainScaleFactor=" << mainScale << "; mainFrameSize=" << picture.width() << "x" << picture.height()
              << "; sourcePipSize=" << camera.width() << "x" << camera.height() << "; pipRect=" << rect.x() << ","
              << rect.y() << ":" << rect.width() << "x" << rect.height();

    const RefPtr<Proc::IFilterFactory> filters = Core::CoreManager::Instance().GetFilterFactory();
    const Proc::SettingsResizer resize(static_cast<unsigned>(std::max(0, rect.width())),
        static_cast<unsigned>(std::max(0, rect.height())), 1, 1, Proc::SettingsResizer::CropFill, 0, 0);
    SP<Proc::IStreamVideo> camPicture = filters->CreateClipFilterVideo(pip, resize, Proc::ImplNames::DEFAULT);
    if (!camPicture)
        VORLIX_THROW(InvalidArgumentException, "Cannot resize the picture-in-picture stream");
    RefPtr<Proc::IVideoMixer> mixer = filters->CreateVideoMixer(main, Proc::ImplNames::DEFAULT);
    if (!mixer)
        VORLIX_THROW(InvalidArgumentException, "Cannot mix the picture-in-picture stream");
    mixer->SetFlags(0);
    mixer->AddOverlay(camPicture, 0, rect.x(), rect.y(), [](long long) { return 255; }, 0);
    return mixer;
}

} // namespace Vorlix::Tarnwell
