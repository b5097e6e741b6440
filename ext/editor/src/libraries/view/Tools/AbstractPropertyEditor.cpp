#include "Tools/AbstractPropertyEditor.h"

#include "Editor/Engine.h"
#include "Editor/Object.h"
#include "Timeline/Clip.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include <QSignalBlocker>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>

AbstractPropertyEditor::AbstractPropertyEditor(Editor::Object const* editor, QObject* parent)
    : QObject(parent)
    , m_editor(editor)
{ }

AbstractPropertyEditor::~AbstractPropertyEditor() = default;

bool AbstractPropertyEditor::fuzzyEqual(double a, double b)
{
    return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b));
}

long long AbstractPropertyEditor::roundHalfUp(double value)
{
    return static_cast<long long>(std::floor(value + 0.5));
}

Timeline::Object const* AbstractPropertyEditor::timeline() const
{
    return m_editor ? m_editor->timeline : nullptr;
}

Timeline::ClipTiming const* AbstractPropertyEditor::timingOf(Timeline::Clip const* clip) const
{
    Timeline::Object const* owner = timeline();
    if (!owner)
        return nullptr;
    auto const found = owner->clips.find(clip);
    return found != owner->clips.end() ? &found->second : nullptr;
}

bool AbstractPropertyEditor::onTrack(Timeline::Clip const* clip, int track) const
{
    Timeline::ClipTiming const* timing = timingOf(clip);
    return timing && timing->track == track;
}

Timeline::Clip const* AbstractPropertyEditor::masterOf(Timeline::Clip const* clip) const
{
    Timeline::Object const* owner = timeline();
    if (!owner)
        return nullptr;
    auto const link = owner->links.find(clip);
    if (link == owner->links.end() || !link->second.master || !timingOf(link->second.master))
        return nullptr;
    return link->second.master;
}

std::map<Timeline::Clip const*, Timeline::Clip const*> AbstractPropertyEditor::linkedAudio() const
{
    std::map<Timeline::Clip const*, Timeline::Clip const*> first;
    Timeline::Object const* owner = timeline();
    if (!owner)
        return first;
    for (auto const& [slave, link] : owner->links) {
        if (!link.master || !onTrack(slave, TrackTypes::VideoAudio))
            continue;
        auto const [entry, added] = first.emplace(link.master, slave);
        if (!added && slave < entry->second)
            entry->second = slave;
    }
    return first;
}

Timeline::View* AbstractPropertyEditor::agent() const
{
    return m_editor && m_editor->engine ? m_editor->engine->agent(m_editor) : nullptr;
}

void AbstractPropertyEditor::keep(ClipSet clips)
{
    m_clips = std::move(clips);
    if (m_clips.empty()) {
        QSignalBlocker const quiet(this);
        reset();
    }
}

void AbstractPropertyEditor::setStyleHint(QWidget* widget, bool agree)
{
    widget->style()->unpolish(widget);
    widget->setProperty("styleHint", agree ? "normal" : "undefined");
    widget->style()->polish(widget);
}

void AbstractTimingPropertyEditor::setClips(ClipSet const& clips)
{
    keep(selectTimingClips(clips));
}

AbstractPropertyEditor::ClipSet AbstractTimingPropertyEditor::selectTimingClips(ClipSet const& clips) const
{
    ClipSet kept;
    for (Timeline::Clip const* clip : clips) {
        if (!timingOf(clip))
            continue;
        if (clip->type == Timeline::Clip::VideoClip) {
            kept.insert(clip);
        } else if (clip->type == Timeline::Clip::AudioClip) {
            if (!onTrack(clip, TrackTypes::VideoAudio))
                kept.insert(clip);
            else if (Timeline::Clip const* master = masterOf(clip))
                kept.insert(master);
        }
    }
    return kept;
}
