#include "gui/FilmMaker/FilmToTimeline.h"

#include "gui/FilmMaker/FilmBindings.h"

#include "Animation/Item.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "PanAndZoom/PanAndZoom.h"
#include "Serialize/Cloner.h"
#include "Stabilization/Object.h"
#include "StaticPreview/Object.h"
#include "Timeline/Clip.h"
#include "TrackTypes/TrackType.h"
#include "Transition/Object.h"

#include <Util/Scheduler.h>

#include <algorithm>
#include <vector>

namespace {

using TimelineView = Timeline::Details::ObjectViewBase;
using ClipView = Message::View<Timeline::Clip>;
using FilmView = Film::Details::ObjectViewBase;

template <class T> T const* cloned(Serialize::Cloner& cloner, T const* object)
{
    return object ? cloner.clone(object) : nullptr;
}

// A clip with the content of `source` and copies of every record it holds: the preview's clips belong to the
// timeline owner, which deletes what they hold, while the film keeps its own. Beats stay with the film.
Timeline::Clip* copyOfClip(Timeline::Clip const& source)
{
    auto* clip = new Timeline::Clip(source);
    Serialize::Cloner cloner;
    clip->transition = cloned(cloner, source.transition);
    clip->overlay = cloned(cloner, source.overlay);
    clip->volumeEnvelope = cloned(cloner, source.volumeEnvelope);
    clip->cropEnvelope = cloned(cloner, source.cropEnvelope);
    clip->moveEnvelope = cloned(cloner, source.moveEnvelope);
    clip->stabilization = cloned(cloner, source.stabilization);
    clip->effects.clear();
    for (Effect::Object const* effect : source.effects)
        clip->effects.push_back(cloned(cloner, effect));
    clip->rhythm = nullptr;
    // The film's thumbnail is its importer's; an owner takes a picture that no engine holds as its own.
    clip->preview = source.preview ? source.preview->clone() : nullptr;
    clip->range = nullptr;
    return clip;
}

// The preview opens the file anew: only its path goes over.
Media::File* reopenedFile(Media::File const* file)
{
    if (!file || !file->isOpened)
        return nullptr;
    auto* reopened = new Media::File;
    reopened->path = file->path;
    reopened->isOpening = true;
    return reopened;
}

} // namespace

FilmToTimeline::FilmToTimeline(Timeline::Object const* source, Film::Object const* film)
    : PubSub::Agent("FilmToTimeline")
    , m_scheduler(std::make_unique<Vorlix::Util::Scheduler<FilmToTimeline>>(this, &FilmToTimeline::autoRebuild, 0))
    , m_source(source)
    , m_film(film)
{
    FilmView::filmObserve(film);
    TimelineView::timelineObserve(source);
    Timeline::Object const* preview = nullptr;
    {
        // An addition request: the model's timeline owner takes the new timeline.
        Message::View<Timeline::Object>::SetterChain add(static_cast<Message::View<Timeline::Object>*>(this), nullptr);
        preview = add.edited();
    }
    // Without a timeline owner nobody took it and it is gone.
    m_preview = TimelineView::timelineIsObserved(preview) ? preview : nullptr;
}

FilmToTimeline::~FilmToTimeline()
{
    if (m_source)
        TimelineView::timelineForget(m_source);
    m_source = nullptr;
    if (Timeline::Object const* preview = std::exchange(m_preview, nullptr))
        TimelineView::doRemove(preview);
}

int FilmToTimeline::musicVolume(int balance)
{
    balance = std::clamp(balance, -100, 100);
    return balance <= 0 ? 100 + balance : 100;
}

int FilmToTimeline::clipSoundVolume(int balance)
{
    balance = std::clamp(balance, -100, 100);
    return balance < 0 ? 100 : 100 - balance;
}

Film::Object const* FilmToTimeline::film() const
{
    return m_film && FilmView::filmIsObserved(m_film) ? m_film : nullptr;
}

void FilmToTimeline::autoRebuild()
{
    rebuild();
}

void FilmToTimeline::rebuild()
{
    if (!m_source || !m_preview)
        return;
    Film::Object const* const film = this->film();
    int const balance = film ? film->audioBalance : 0;
    int const music = musicVolume(balance);
    int const clipSound = clipSoundVolume(balance);
    Timeline::Object const* const root = FilmBindings::rootTimeline(film, m_source);

    auto edit = TimelineView::timelineChange(m_preview);
    edit->clips.clear();
    for (auto const& [source, timing] : m_source->clips) {
        if (!source || !root || !root->clips.count(FilmBindings::rootClip(film, source)))
            continue;
        Timeline::Clip* const clip = copyOfClip(*source);
        clip->file = reopenedFile(source->file);
        edit->clips[clip] = timing;
        if (source->type == Timeline::Clip::AudioClip) {
            clip->volume = music;
        } else if (source->type == Timeline::Clip::VideoClip) {
            if (source->file && !source->file->audioTracks.empty()) {
                Timeline::Clip* const sound = copyOfClip(*clip);
                sound->type = Timeline::Clip::AudioClip;
                sound->volume = clipSound;
                Timeline::ClipTiming soundTiming = timing;
                soundTiming.track = TrackTypes::VideoAudio;
                edit->clips[sound] = soundTiming;
                Timeline::Link link;
                link.master = clip;
                link.offset = 0;
                edit->links[sound] = link;
            }
            if (clip->unlimitedDuration) {
                delete clip->cropEnvelope;
                float const to = static_cast<float>(timing.duration) / static_cast<float>(clip->sourceDuration);
                clip->cropEnvelope = PanAndZoom::genSmoothZoom(0.0f, to);
            }
        }
    }
    emit timelineValid(!edit->clips.empty());
}

void FilmToTimeline::applyBalance()
{
    Film::Object const* const film = this->film();
    if (!m_preview || !film)
        return;
    int const music = musicVolume(film->audioBalance);
    int const clipSound = clipSoundVolume(film->audioBalance);
    std::vector<std::pair<Timeline::Clip const*, int>> volumes;
    for (auto const& [clip, timing] : m_preview->clips) {
        if (timing.track == TrackTypes::Music)
            volumes.emplace_back(clip, music);
        else if (timing.track == TrackTypes::VideoAudio)
            volumes.emplace_back(clip, clipSound);
    }
    // Taken first: each edit is told back and may reach the preview.
    for (auto const& [clip, volume] : volumes) {
        if (!TimelineView::knows(m_preview) || !ClipView::knows(clip))
            continue;
        ClipView::SetterChain edit = ClipView::change(clip);
        edit->volume = volume;
    }
}

void FilmToTimeline::timelineChanged(Timeline::Object const* timeline)
{
    if (timeline && timeline == m_source)
        m_scheduler->schedule();
}

void FilmToTimeline::timelineRemoved(Timeline::Object const* timeline)
{
    if (timeline == m_source)
        m_source = nullptr;
    if (timeline == m_preview)
        m_preview = nullptr;
}

void FilmToTimeline::clipChanged(Timeline::Clip const* clip)
{
    if (m_source && clip && m_source->clips.count(clip))
        m_scheduler->schedule();
}

void FilmToTimeline::audioBalanceChanged(Film::Object const*, int)
{
    applyBalance();
}
