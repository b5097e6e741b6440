#include "Slideshow/PreviewFrameExtractor.h"

#include <libSettings/ExportResize.h>
#include <libSettings/SettingsEffects.h>
#include <mediahub/CoreManager.h>
#include <mediahub/IEffectFactory.h>
#include <procbase/IDataVideo.h>
#include <procbase/IStreamVideo.h>
#include <procbase/ImplNames.h>

#include <boost/exception/diagnostic_information.hpp>
#include <glog/logging.h>

#include <exception>

namespace Slideshow {

namespace Proc = Vorlix::Proc;

namespace {

constexpr unsigned cacheSide = 150;
constexpr unsigned previewWidth = 150;
constexpr unsigned previewHeight = 100;

Vorlix::RefPtr<Proc::IEffectVideo> createEffect(
    Vorlix::RefPtr<Proc::IEffectFactory> const& factory, unsigned classId, Proc::Settings const& settings)
{
    Vorlix::RefPtr<Proc::IEffectVideo> effect = factory->CreateEffectVideo(classId, Proc::ImplNames::FFMPEG, nullptr);
    if (!effect)
        throw std::runtime_error("The media core has no effect of class " + std::to_string(classId));
    effect->SetSettings(settings);
    return effect;
}

// Fit mode 5 keeps the source size for the resizer itself, so the box fit is computed here, as the
// player's preview does, and the resizer gets that exact size.
Proc::SettingsResizer cacheResize(Vorlix::Conf::FrameInfo const& source)
{
    Proc::SettingsResizer const box(cacheSide, cacheSide, 1, 1, Proc::SettingsResizer::SourceSize, 4, 9);
    Vorlix::Conf::FrameInfo const fitted = Proc::GetFittedFrameSize(box, source);
    return Proc::SettingsResizer(fitted.width, fitted.height, 1, 1, Proc::SettingsResizer::Stretch, 4, 9);
}

} // namespace

PreviewExtractor::Impl::FrameExtractor::FrameExtractor(Media::Video const* video, int angle,
    Vorlix::RefPtr<Proc::IStreamVideo> const& stream, Vorlix::RefPtr<Proc::IDataVideo> const& frame)
    : video(video)
    , angle(angle)
    , stream(stream)
    , frame(frame)
{ }

PreviewExtractor::Impl::FrameExtractor::~FrameExtractor() = default;

int PreviewExtractor::Impl::FrameExtractor::quarterTurns(int angle)
{
    return angle > 0 ? (angle + 89) / 90 : 0;
}

void PreviewExtractor::Impl::FrameExtractor::execute(Task::Object::Reporter*)
{
    try {
        Vorlix::RefPtr<Proc::IEffectFactory> const factory = Vorlix::Core::CoreManager::Instance().GetEffectFactory();
        if (!factory)
            throw std::runtime_error("The media core has no effect factory");

        Vorlix::RefPtr<Proc::IDataVideo> working;
        if (!frame) {
            if (!stream)
                return;
            stream->RequestSeek(0, nullptr);
            stream->DoSeek();
            Vorlix::RefPtr<Proc::IDataVideo> read = stream->Read();
            stream->ReleaseInternalData();
            if (!read) {
                LOG(ERROR) << "Can not read frame from stream to generate preview for slideshow";
                return;
            }
            createEffect(factory, Proc::SettingsResizer::CLASS_ID, cacheResize(read->GetFrameInfo()))->Process(read);
            frame = read;
            working = frame;
        } else {
            // The cached frame is shared with the cache and stays as it was stored.
            working = frame->Clone();
        }

        Proc::SettingsEffectTranspose transpose;
        for (int turn = quarterTurns(angle); turn > 0; --turn)
            transpose.AddAngle90();
        Vorlix::RefPtr<Proc::IEffectVideo> const turning
            = createEffect(factory, Proc::SettingsEffectTranspose::CLASS_ID, transpose);
        Proc::SettingsResizer const letterbox(
            previewWidth, previewHeight, 1, 1, Proc::SettingsResizer::Letterbox, 4, 0, 0x000000);
        Vorlix::RefPtr<Proc::IEffectVideo> const fitting
            = createEffect(factory, Proc::SettingsResizer::CLASS_ID, letterbox);
        turning->Process(working);
        fitting->Process(working);
        picture = working;
    } catch (std::exception const& error) {
        LOG(ERROR) << "Error while extracting first downscaled frame. Details:" << boost::diagnostic_information(error);
    }
}

} // namespace Slideshow
