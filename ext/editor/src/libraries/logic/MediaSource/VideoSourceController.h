#pragma once

#include "Effect/Details/EffectListRequests.h"
#include "Media/Video.h"
#include "MediaSource/BaseController.h"
#include "MediaSource/SourceController.h"
#include "StaticPreview/ImageObject.h"

#include <libSettings/SettingsEffects.h>
#include <procbase/IStreamVideo.h>

#include <memory>
#include <string>

namespace Media {

// The video chain of a media source: resize filter, static effects, upload, timings (frame rate,
// cut, speed, reverse), crop, remaining effects, resize effect, move, picture-in-picture effects,
// fades and freeze frame. Each stage returns its input when it has nothing to do.
class SourceController::VideoSourceController
    : public BaseController<Media::Video, Vorlix::Proc::IStreamVideo, Vorlix::Proc::SettingsResizer>
{
public:
    using Stream = Vorlix::RefPtr<Vorlix::Proc::IStreamVideo>;
    using Resizer = Vorlix::Proc::SettingsResizer;

    VideoSourceController();
    ~VideoSourceController() override;

    Stream buildStream(SourceType const* source, Resizer const& resizer, Stream const& stream,
        Media::Video const* output, long long duration) override;
    // The first frame of the chain as a picture; none when no picture comes.
    StaticPreview::ImageObject* generatePreview(
        SourceType const* source, Resizer const& resizer, Stream const& stream) override;

    Stream prepareStream(
        SourceType const* source, Resizer const& resizer, Stream const& stream, bool transparentLetterbox) const;
    // `clipFrame` is the clip's own video, before any resize.
    Stream applyEffects(Effect::EffectList const& list, Stream const& stream, Vorlix::Conf::FrameInfo const& clipFrame,
        std::string& implName) const;
    Stream uploadStream(bool upload, Stream const& stream, std::string& implName) const;
    Stream applyTimings(
        SourceType const* source, Stream const& stream, long long duration, Media::Video const* output) const;
    Stream applyTransform(SourceType const* source, Stream const& stream, bool crop, std::string& implName) const;
    Stream applyResize(Resizer const& resizer, Stream const& stream, std::string& implName) const;
    Stream applyFades(SourceType const* source, Stream const& stream) const;
    Stream applyRepeat(
        SourceType const* source, Stream const& stream, long long duration, Media::Video const* output) const;

private:
    // The chain stages shared by builds and previews, up to the picture-in-picture effects.
    struct Split;
    Split splitEffects(SourceType const* source) const;

    // The pictures of the latest previews, which a preview of the same picture shares.
    class RecentPictures;
    std::unique_ptr<RecentPictures> m_recentPictures;
};

} // namespace Media
