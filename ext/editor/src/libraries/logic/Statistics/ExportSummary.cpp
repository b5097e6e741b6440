#include "Statistics/Helpers.h"

#include "Animation/Item.h"
#include "Animation/ItemTypes.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Effect/Object.h"
#include "Media/File.h"
#include "Overlay/Preset.h"
#include "Statistics/Values.h"
#include "Timeline/Clip.h"
#include "Timeline/ClipTiming.h"
#include "Timeline/Object.h"

#include <QMap>

#include <limits>
#include <memory>
#include <set>
#include <vector>

namespace Statistics {

namespace {

class ITimelinePicker
{
public:
    virtual void pick(Timeline::Clip const* clip) = 0;
    virtual ~ITimelinePicker() = default;
};

class PickManager
{
public:
    void add(std::shared_ptr<ITimelinePicker> picker) { m_pickers.push_back(std::move(picker)); }
    void pick(Timeline::Clip const* clip)
    {
        for (auto const& picker : m_pickers)
            picker->pick(clip);
    }

private:
    std::vector<std::shared_ptr<ITimelinePicker>> m_pickers;
};

class AnimationPicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override
    {
        if (clip->moveEnvelope && !clip->moveEnvelope->keyValues.empty())
            found = true;
    }
    bool found = false;
};

class FileCountPicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override
    {
        if (!clip->file)
            return;
        if (clip->type == Timeline::Clip::VideoClip)
            videoFiles.insert(clip->file);
        else if (clip->type == Timeline::Clip::AudioClip)
            audioFiles.insert(clip->file);
    }
    // Audio of a file that also gives video counts with the video.
    unsigned long long audioOnlyCount() const
    {
        unsigned long long count = 0;
        for (Media::File const* file : audioFiles)
            count += videoFiles.count(file) ? 0 : 1;
        return count;
    }
    std::set<Media::File const*> videoFiles;
    std::set<Media::File const*> audioFiles;
};

class TransitionCountPicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override { count += clip->transition ? 1 : 0; }
    unsigned long long count = 0;
};

class TitlesCountPicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override
    {
        if (clip->type != Timeline::Clip::OverlayClip || !clip->overlay)
            return;
        switch (clip->overlay->type) {
        case 1:
            ++titles;
            break;
        case 2:
            ++callouts;
            break;
        case 3:
            ++stickers;
            break;
        default:
            break;
        }
    }
    unsigned long long callouts = 0;
    unsigned long long titles = 0;
    unsigned long long stickers = 0;
};

class StabilizePicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override
    {
        if (clip->stabilization)
            found = true;
    }
    bool found = false;
};

class SpeedPicker : public ITimelinePicker
{
public:
    explicit SpeedPicker(bool slowMotion)
        : slowMotion(slowMotion)
    { }
    void pick(Timeline::Clip const* clip) override
    {
        if (found || !clip->timeline)
            return;
        auto it = clip->timeline->clips.find(clip);
        if (it == clip->timeline->clips.end())
            return;
        const double own = double(clip->sourceDuration);
        const double timed = double(it->second.sourceDuration);
        // 0/0 is no finding; x/0 is an endless speed-up.
        if (timed == 0.0) {
            if (own > 0.0 && !slowMotion)
                found = true;
            return;
        }
        const double ratio = own / timed;
        found = slowMotion ? ratio < 1.0 : ratio > 1.0;
    }
    bool slowMotion;
    bool found = false;
};

class EffectsPicker : public ITimelinePicker
{
public:
    void pick(Timeline::Clip const* clip) override
    {
        for (Effect::Object const* effect : clip->effects) {
            if (effect)
                ++counts[QString::fromStdString(effect->tag)];
        }
    }
    QMap<QString, unsigned long long> counts;
};

class SamplesPicker : public ITimelinePicker
{
public:
    explicit SamplesPicker(QMap<QString, Import::Object::Kind> kinds)
        : kinds(std::move(kinds))
    { }
    void pick(Timeline::Clip const* clip) override
    {
        if (!clip->file || !clip->file->path)
            return;
        auto it = kinds.constFind(*clip->file->path);
        if (it == kinds.constEnd())
            return;
        switch (it.value()) {
        case Import::Object::Video:
            video = true;
            break;
        case Import::Object::Sound:
            sounds = true;
            break;
        case Import::Object::Music:
            music = true;
            break;
        case Import::Object::Background:
            background = true;
            break;
        }
    }
    QMap<QString, Import::Object::Kind> kinds;
    bool video = false;
    bool sounds = false;
    bool music = false;
    bool background = false;
};

std::string count(unsigned long long value)
{
    return QStringLiteral("%1").arg(value).toStdString();
}

} // namespace

void Controller::TrackingHelper::notify(ExportClickedNotification const& notification)
{
    if (!m_tracker)
        return;
    auto animation = std::make_shared<AnimationPicker>();
    auto files = std::make_shared<FileCountPicker>();
    auto transitions = std::make_shared<TransitionCountPicker>();
    auto titles = std::make_shared<TitlesCountPicker>();
    auto stabilize = std::make_shared<StabilizePicker>();
    auto speed = std::make_shared<SpeedPicker>(false);
    auto slowMotion = std::make_shared<SpeedPicker>(true);
    auto effects = std::make_shared<EffectsPicker>();
    auto samples = std::make_shared<SamplesPicker>(m_importKinds);
    PickManager manager;
    manager.add(animation);
    manager.add(files);
    manager.add(transitions);
    manager.add(titles);
    manager.add(stabilize);
    manager.add(speed);
    manager.add(slowMotion);
    manager.add(effects);
    manager.add(samples);

    Timeline::Object const* timeline = notification.timeline;
    long long duration = 0;
    if (timeline) {
        for (auto const& entry : timeline->clips) {
            if (entry.first)
                manager.pick(entry.first);
        }
        if (timeline->composition && timeline->composition->range)
            duration = timeline->composition->range->to / 1000;
    }

    Vorlix::Tracking::Params params {
        {"VIDEOFILES_COUNT", count(files->videoFiles.size())},
        {"AUDIOFILES_COUNT", count(files->audioOnlyCount())},
        {"PROJECT_DURATION", S<long long>::text(duration)},
        {"TRANSITIONS_COUNT", count(transitions->count)},
        {"TITLES_COUNT", count(titles->titles)},
        {"CALLOUTS_COUNT", count(titles->callouts)},
        {"STICKERS_COUNT", count(titles->stickers)},
        {"ANIMATION_ADDED", yesNo(animation->found)},
        {"STABILIZE", yesNo(stabilize->found)},
        {"SPEED", yesNo(speed->found)},
        {"SLOW_MOTION", yesNo(slowMotion->found)},
        {"SAMPLE_SOUNDS_ADDED", yesNo(samples->sounds)},
        {"SAMPLE_MUSIC_ADDED", yesNo(samples->music)},
        {"SAMPLE_VIDEO_ADDED", yesNo(samples->video)},
        {"SAMPLE_BACKGROUND_ADDED", yesNo(samples->background)},
    };
    for (auto it = effects->counts.cbegin(); it != effects->counts.cend(); ++it)
        params[S<QString>::text(it.key(), QStringLiteral("EFFECT_%1"))] = count(it.value());
    send("EXPORT_CLICKED", std::move(params));
}

} // namespace Statistics
