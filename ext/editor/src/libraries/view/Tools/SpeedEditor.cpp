#include "Tools/SpeedEditor.h"

#include "Editor/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QSlider>

SpeedEditor::SpeedEditor(QSlider* slider, Editor::Object const* editor, QObject* parent)
    : AbstractTimingPropertyEditor(editor, parent)
    , m_slider(slider)
{
    connect(m_slider, &QSlider::valueChanged, this, &SpeedEditor::scheduleApplyRequested);
    reset();
}

std::optional<double> SpeedEditor::speedOf(Timeline::Clip const* clip, Timeline::ClipTiming const& timing)
{
    // A length of 0 or less on either side gives no factor to scale by.
    if (clip->unlimitedDuration || clip->sourceDuration <= 0 || timing.sourceDuration <= 0)
        return std::nullopt;
    return double(clip->sourceDuration) / double(timing.sourceDuration);
}

void SpeedEditor::setClips(ClipSet const& clips)
{
    ClipSet limited;
    for (Timeline::Clip const* clip : clips) {
        if (!clip->unlimitedDuration)
            limited.insert(clip);
    }
    ClipSet kept;
    for (Timeline::Clip const* clip : selectTimingClips(limited)) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (timing && speedOf(clip, *timing))
            kept.insert(clip);
    }
    keep(std::move(kept));
}

void SpeedEditor::load()
{
    std::optional<double> first;
    bool agree = true;
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        std::optional<double> const speed = timing ? speedOf(clip, *timing) : std::nullopt;
        if (!speed)
            continue;
        if (!first)
            first = speed;
        else if (!fuzzyEqual(*first, *speed))
            agree = false;
    }
    m_slider->setEnabled(!clips().empty());
    if (validateCache())
        return;
    m_shown = agree && first ? int(roundHalfUp(*first * 100)) : 100;
    m_slider->setValue(m_shown);
}

void SpeedEditor::apply()
{
    Timeline::View* view = agent();
    Timeline::Object const* before = timeline();
    if (!view || !before)
        return;
    double const speed = m_slider->value() / 100.0;
    Timeline::Edit edit = view->timelineEdit(before);
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        Timeline::ClipTiming const* edited = edit.timing(clip);
        if (!timing || !edited)
            continue;
        std::optional<double> const current = speedOf(clip, *timing);
        if (!current || fuzzyEqual(speed, *current))
            continue;
        m_shown = int(roundHalfUp(speed * 100));
        Timeline::ClipTiming t = *edited;
        double const ratio = speed / (double(clip->sourceDuration) / double(t.sourceDuration));
        t.sourceDuration = roundHalfUp(t.sourceDuration / ratio);
        t.sourcePosition = roundHalfUp(t.sourcePosition / ratio);
        t.duration = roundHalfUp(t.duration / ratio);
        edit.setTiming(clip, t);
    }
}

void SpeedEditor::reset()
{
    m_shown = 100;
    m_slider->setValue(100);
    m_slider->setEnabled(false);
}

bool SpeedEditor::validateCache() const
{
    if (!editor())
        return false;
    for (Timeline::Clip const* clip : editor()->clips) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (!timing || clip->unlimitedDuration || timing->sourceDuration <= 0)
            continue;
        if (roundHalfUp(double(clip->sourceDuration) * 100 / double(timing->sourceDuration)) == m_shown)
            return true;
    }
    return false;
}
