#include "Tools/DurationEditor.h"

#include "Timeline/Clip.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QTimeEdit>

#include <optional>

namespace {

QTime const zero(0, 0);
QTime const defaultTime(0, 0, 4, 0);

QTime timeOf(long long ms)
{
    return zero.addMSecs(int(ms));
}

} // namespace

DurationEditor::DurationEditor(QTimeEdit* edit, Editor::Object const* editor, QObject* parent)
    : AbstractPropertyEditor(editor, parent)
    , m_edit(edit)
{
    m_edit->setMinimumTime(timeOf(Timeline::Clip::MIN_DURATION));
    connect(m_edit, &QTimeEdit::timeChanged, this, &DurationEditor::scheduleApplyRequested);
    reset();
}

void DurationEditor::setClips(ClipSet const& clips)
{
    ClipSet kept;
    for (Timeline::Clip const* clip : clips) {
        if (clip->unlimitedDuration && clip->type != Timeline::Clip::OverlayClip && timingOf(clip))
            kept.insert(clip);
    }
    keep(std::move(kept));
}

void DurationEditor::load()
{
    if (clips().empty()) {
        m_edit->setTime(defaultTime);
        m_edit->setEnabled(false);
        return;
    }
    std::optional<long long> common;
    bool agree = true;
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (!timing)
            continue;
        if (!common)
            common = timing->duration;
        else if (*common != timing->duration)
            agree = false;
    }
    setStyleHint(m_edit, agree);
    m_edit->setEnabled(true);
    if (validateCache())
        return;
    m_shown = timeOf(agree && common ? *common : 4000);
    m_edit->setTime(m_shown);
}

void DurationEditor::apply()
{
    Timeline::View* view = agent();
    Timeline::Object const* before = timeline();
    if (!view || !before)
        return;
    QTime const time = m_edit->time();
    long long const duration = zero.msecsTo(time);
    Timeline::Edit edit = view->timelineEdit(before);
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        Timeline::ClipTiming const* edited = edit.timing(clip);
        if (!timing || !edited || timing->duration == duration)
            continue;
        Timeline::ClipTiming t = *edited;
        t.duration = duration;
        edit.setTiming(clip, t);
        m_shown = time;
    }
}

void DurationEditor::reset()
{
    m_shown = defaultTime;
    m_edit->setTime(m_shown);
    m_edit->clearMaximumTime();
    m_edit->setEnabled(false);
}

bool DurationEditor::validateCache() const
{
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (timing && timeOf(timing->duration) == m_shown)
            return true;
    }
    return false;
}
