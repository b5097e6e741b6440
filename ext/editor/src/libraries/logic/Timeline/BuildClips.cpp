#include "Timeline/BuildClips.h"

#include "Connection/View.h"
#include "Effect/PictureInPicture.h"
#include "Media/FilePreset.h"

#include <QRectF>
#include <QTransform>

#include <algorithm>

namespace Timeline {

namespace {

// Asks the connection service for the preset of one file while it lives.
class PresetProvider : public Connection::View<Media::File, FilePreset::Preset>
{
public:
    explicit PresetProvider(Media::File const* file)
        : PubSub::Agent("PresetProvider")
        , m_file(file)
    {
        if (m_file)
            addSource(m_file);
    }
    ~PresetProvider() override
    {
        if (m_file)
            removeSource(m_file);
    }

    // Null when the file has none, or an empty one.
    FilePreset::Preset const* preset() const { return m_preset && !m_preset->empty() ? m_preset : nullptr; }

protected:
    using Connection::View<Media::File, FilePreset::Preset>::connectionAdded;
    void connectionAdded(Media::File const* file, FilePreset::Preset const* preset) override
    {
        if (file == m_file)
            m_preset = preset;
    }

private:
    Media::File const* m_file;
    FilePreset::Preset const* m_preset = nullptr;
};

// The placement a preset entry gives, or none when the preset lacks the track.
bool fromPreset(std::map<int, Types::ClipInfo> const& infos, int index, RequestedTrack& placement)
{
    auto const found = infos.find(index);
    if (found == infos.end())
        return false;
    placement = RequestedTrack(TrackTypes::TrackType(int(found->second.type)), found->second.trackLevel);
    return true;
}

RequestedTrack resolveVideo(FilePreset::Preset const* preset, int index, RequestedTrack fallback)
{
    RequestedTrack placement = fallback;
    if (preset && fromPreset(preset->video2info, index, placement))
        return placement;
    return fallback;
}

RequestedTrack resolveAudio(
    FilePreset::Preset const* preset, Media::File const* file, int index, RequestedTrack fallback)
{
    RequestedTrack placement = fallback;
    if (!preset || !fromPreset(preset->audio2info, index, placement))
        return fallback;
    if (placement.first == TrackTypes::MainVideo && !(file && !file->videoTracks.empty()))
        placement.first = fallback.first;
    return placement;
}

ClipTiming timingOf(RequestedTrack placement, long long duration)
{
    ClipTiming timing;
    timing.track = placement.first;
    timing.trackLevel = placement.second;
    timing.timestamp = 0;
    timing.sourceDuration = duration;
    timing.sourcePosition = 0;
    timing.duration = duration;
    timing.transitionHalf = 0;
    timing.fadeInDuration = 0;
    timing.fadeOutDuration = 0;
    timing.reversed = false;
    return timing;
}

// The scaling from a rectangle of one size onto one of another.
QTransform rescaleTransform(QSizeF const& from, QSizeF const& to)
{
    return QTransform::fromScale(to.width() / from.width(), to.height() / from.height());
}

// A transform of the rectangle's coordinates expressed over the rectangle as the unit square.
QTransform toUniform(QRectF const& rect, QTransform const& transform)
{
    QTransform const toRect
        = QTransform::fromScale(rect.width(), rect.height()) * QTransform::fromTranslate(rect.x(), rect.y());
    return toRect * transform * toRect.inverted();
}

QSizeF sizeOf(Media::Video const* video)
{
    return video ? QSizeF(video->width, video->height) : QSizeF();
}

// The camera picture of a screen recording, placed in the corner it was recorded in; null when the
// recording has no main picture to measure.
Effect::PictureInPicture* pipEffect(int width, int height, ClipDescription const* main, Types::ClipInfo const& info)
{
    if (!main || !main->clip || !main->clip->file || main->clip->file->videoTracks.size() < 2 || width <= 0
        || height <= 0)
        return nullptr;
    Media::File const* const file = main->clip->file;
    QSizeF const canvas(width, height);
    QSizeF const mainSize = sizeOf(file->videoTracks[0]);
    QSizeF const camera = sizeOf(file->videoTracks[1]);
    if (mainSize.isEmpty() || camera.isEmpty())
        return nullptr;
    QSizeF const mainScaled = mainSize.scaled(canvas, Qt::KeepAspectRatio);
    QSizeF const cameraScaled = camera.scaled(canvas, Qt::KeepAspectRatio);

    auto const [pw, ph] = CalculatePipSize(mainScaled, camera, info.pipScale);
    if (pw <= 0 || ph <= 0)
        return nullptr;
    auto const [ox, oy] = CalculatePipOffset(mainScaled, QSizeF(pw, ph), info.position);
    double const mx = (width - cameraScaled.width()) * 0.5 * (pw / cameraScaled.width());
    double const my = (height - cameraScaled.height()) * 0.5 * (ph / cameraScaled.height());
    QSizeF const frame(2 * mx + pw, 2 * my + ph);

    QTransform const rescale = rescaleTransform(canvas, frame);
    QTransform const shift = QTransform::fromTranslate(
        (width - mainScaled.width()) * 0.5 + ox - mx, (height - mainScaled.height()) * 0.5 + oy - my);
    auto* effect = new Effect::PictureInPicture;
    effect->transform = Types::Transform::fromQTransform(toUniform(QRectF(0, 0, width, height), rescale * shift));
    return effect;
}

void store(std::map<int, ClipDescription>& map, ClipDescription const& description)
{
    auto& slot = map[description.timing.track];
    // A later track of the same kind replaces the earlier one, whose clip nobody else holds.
    delete slot.clip;
    slot = description;
}

} // namespace

FileProduct::FileProduct(FileProduct&& other) noexcept
    : links(std::move(other.links))
    , video(std::move(other.video))
    , audio(std::move(other.audio))
    , m_owning(other.m_owning)
{
    other.video.clear();
    other.audio.clear();
    other.links.clear();
}

FileProduct& FileProduct::operator=(FileProduct&& other) noexcept
{
    if (this == &other)
        return *this;
    if (m_owning)
        destroyClips();
    links = std::move(other.links);
    video = std::move(other.video);
    audio = std::move(other.audio);
    m_owning = other.m_owning;
    other.links.clear();
    other.video.clear();
    other.audio.clear();
    return *this;
}

FileProduct::~FileProduct()
{
    if (m_owning)
        destroyClips();
}

void FileProduct::destroyClips()
{
    // The picture-in-picture effects were made for these clips, which nobody else has seen.
    for (std::deque<ClipDescription> const* descriptions : {&video, &audio}) {
        for (ClipDescription const& description : *descriptions) {
            if (!description.clip)
                continue;
            for (Effect::Object const* effect : description.clip->effects)
                delete effect;
            delete description.clip;
        }
    }
}

std::pair<double, double> CalculatePipSize(QSizeF const& main, QSizeF const& camera, double scale)
{
    double const shorter = std::min(camera.width(), camera.height());
    if (shorter <= 0)
        return {0.0, 0.0};
    double const k = std::min(main.width(), main.height()) * scale / shorter;
    return {camera.width() * k, camera.height() * k};
}

std::pair<double, double> CalculatePipOffset(QSizeF const& main, QSizeF const& camera, Types::ClipInfo::Position pos)
{
    switch (int(pos)) {
    case 1:
        return {main.width() - camera.width(), main.height() - camera.height()};
    case 2:
        return {main.width() - camera.width(), 0.0};
    case 4:
        return {0.0, main.height() - camera.height()};
    default:
        return {0.0, 0.0};
    }
}

RequestedTrack resolveTrack(Media::File::Track::Video const* track, int index, RequestedTrack fallback)
{
    PresetProvider const provider(track ? track->file : nullptr);
    return resolveVideo(provider.preset(), index, fallback);
}

RequestedTrack resolveTrack(Media::File::Track::Audio const* track, int index, RequestedTrack fallback)
{
    Media::File const* const file = track ? track->file : nullptr;
    PresetProvider const provider(file);
    return resolveAudio(provider.preset(), file, index, fallback);
}

FileProduct buildClipsFromFile(int width, int height, Media::File const* file, RequestedTrack track)
{
    FileProduct product;
    if (!file)
        return product;

    RequestedTrack adjusted = track;
    if (!file->videoTracks.empty())
        adjusted.first = track.first == TrackTypes::OverlayVideo ? TrackTypes::OverlayVideo : TrackTypes::MainVideo;
    else if (!file->audioTracks.empty())
        adjusted.first = track.first == TrackTypes::LinkedAudio ? TrackTypes::LinkedAudio : TrackTypes::Music;

    PresetProvider const provider(file);
    FilePreset::Preset const* const preset = provider.preset();
    std::size_t const videoCount
        = preset ? file->videoTracks.size() : std::min<std::size_t>(1, file->videoTracks.size());
    std::size_t const audioCount
        = preset ? file->audioTracks.size() : std::min<std::size_t>(1, file->audioTracks.size());

    std::map<int, ClipDescription> videos;
    std::map<int, ClipDescription> audios;
    for (std::size_t i = 0; i < videoCount; ++i) {
        Media::File::Track::Video const* const source = file->videoTracks[i];
        bool const image = source && source->isImage;
        long long const duration = image && audioCount == 0 ? Clip::DEFAULT_IMAGE_CLIP_DURATION : file->length;
        auto* clip = new Timeline::Clip;
        clip->type = Clip::VideoClip;
        clip->file = file;
        clip->enabled = true;
        clip->volume = 100;
        clip->sourceDuration = duration;
        clip->unlimitedDuration = image;
        clip->mediaTrack = int(i);
        RequestedTrack const placement = resolveVideo(preset, int(i), adjusted);
        if (placement.first == TrackTypes::OverlayVideo && preset) {
            auto const main = videos.find(TrackTypes::MainVideo);
            auto const info = preset->video2info.find(int(i));
            if (info != preset->video2info.end()) {
                if (Effect::PictureInPicture* effect
                    = pipEffect(width, height, main != videos.end() ? &main->second : nullptr, info->second))
                    clip->effects.push_back(effect);
            }
        }
        store(videos, ClipDescription {clip, timingOf(placement, duration)});
    }
    for (std::size_t i = 0; i < audioCount; ++i) {
        auto* clip = new Timeline::Clip;
        clip->type = Clip::AudioClip;
        clip->file = file;
        clip->enabled = true;
        clip->volume = 100;
        clip->sourceDuration = file->length;
        clip->mediaTrack = int(i);
        RequestedTrack const placement = resolveAudio(preset, file, int(i), adjusted);
        store(audios, ClipDescription {clip, timingOf(placement, file->length)});
    }

    auto const mainVideo = videos.find(TrackTypes::MainVideo);
    Timeline::Clip const* const master = mainVideo != videos.end() ? mainVideo->second.clip : nullptr;
    auto linkTo = [&](Timeline::Clip const* slave, Timeline::Clip const* to) {
        if (product.links.count(slave))
            return;
        Timeline::Link link;
        link.master = to;
        link.offset = 0;
        product.links[slave] = link;
    };
    for (auto& [kind, description] : audios) {
        auto const sameKind = videos.find(kind);
        if (sameKind != videos.end()) {
            description.timing.track = TrackTypes::VideoAudio;
            linkTo(description.clip, sameKind->second.clip);
        } else if (master && kind != TrackTypes::Music) {
            linkTo(description.clip, master);
        }
    }
    for (auto const& [kind, description] : videos) {
        if (kind != TrackTypes::MainVideo && master)
            linkTo(description.clip, master);
    }
    for (auto const& entry : videos)
        product.video.push_back(entry.second);
    for (auto const& entry : audios)
        product.audio.push_back(entry.second);
    return product;
}

} // namespace Timeline
