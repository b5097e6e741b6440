#pragma once

#include <QObject>

#include <map>
#include <set>

class QWidget;

namespace Editor {
class Object;
}
namespace Timeline {
class Clip;
class ClipTiming;
class Object;
class View;
} // namespace Timeline

// Binds one property of the clips a panel edits to the widgets that show it. Not a widget: the panel
// owns the widgets and calls setClips, load, apply and reset; every user change of the widgets is
// reported by scheduleApplyRequested. Edits go through the editor object's timeline agent, never into
// a model object in place.
class AbstractPropertyEditor : public QObject
{
    Q_OBJECT
public:
    using ClipSet = std::set<Timeline::Clip const*>;

    AbstractPropertyEditor(Editor::Object const* editor, QObject* parent);
    ~AbstractPropertyEditor() override;

    virtual void load() = 0;
    virtual void apply() = 0;
    virtual void reset() = 0;
    // Keeps the clips the property applies to, or related clips in their place; resets when none remain.
    virtual void setClips(ClipSet const& clips) = 0;
    // Whether a kept clip still has the shown value: then load leaves the widgets alone, so that a value
    // being dragged does not jump back when the model reports the change.
    virtual bool validateCache() const = 0;

    ClipSet const& clips() const { return m_clips; }
    Editor::Object const* editor() const { return m_editor; }

    // |a - b| * 10^12 <= min(|a|, |b|).
    static bool fuzzyEqual(double a, double b);
    static long long roundHalfUp(double value);

signals:
    void scheduleApplyRequested();

protected:
    Timeline::Object const* timeline() const;
    Timeline::ClipTiming const* timingOf(Timeline::Clip const* clip) const;
    bool onTrack(Timeline::Clip const* clip, int track) const;
    // The master of a linked clip, when the timeline holds it.
    Timeline::Clip const* masterOf(Timeline::Clip const* clip) const;
    // For each master, the first clip by identity linked to it that lies on the track of video sound: one walk
    // of the links for a whole set of clips, which may be every clip of a large timeline.
    std::map<Timeline::Clip const*, Timeline::Clip const*> linkedAudio() const;
    Timeline::View* agent() const;
    // Stores the kept clips; a reset that follows an empty result changes widgets without reporting it.
    void keep(ClipSet clips);
    // Marks the widget "normal" or "undefined" for the style sheet.
    static void setStyleHint(QWidget* widget, bool agree);

private:
    Editor::Object const* m_editor;
    ClipSet m_clips;
};

// The timing editors keep video clips, the master video in place of its linked sound, and other sound.
class AbstractTimingPropertyEditor : public AbstractPropertyEditor
{
    Q_OBJECT
public:
    using AbstractPropertyEditor::AbstractPropertyEditor;

    void setClips(ClipSet const& clips) override;

protected:
    ClipSet selectTimingClips(ClipSet const& clips) const;
};
