#pragma once

#include "AbstractEditor.h"
#include "Composition/Marker.h"
#include "Composition/MarkerView.h"
#include "Composition/Object.h"
#include "Composition/Range.h"
#include "Editor/Controller.h"
#include "Editor/Object.h"
#include "ModelEditor.h"
#include "Playback/Details/ObjectViewBase.h"
#include "Playback/Object.h"
#include "Selection/View.h"
#include "Timeline/Clip.h"
#include "Timeline/Details/ClipViewBase.h"
#include "Timeline/Details/ObjectViewBase.h"
#include "Timeline/Object.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace Klipwerk::Test {

// Owns what the controllers would: a timeline of two clips with their composition ranges, the
// timeline's clip selection, a composition marker and a playback whose position it is.
class EditorModel : public Timeline::Details::ObjectViewBase,
                    public Timeline::Details::ClipViewBase,
                    public Selection::View<Timeline::Clip>,
                    public Composition::MarkerView,
                    public Playback::Details::ObjectViewBase
{
public:
    using ClipSet = std::set<Timeline::Clip const*>;

    EditorModel()
        : PubSub::Agent("EditorTestModel")
    {
        composition.marker = &marker;
        timeline.composition = &composition;
        timeline.selection = &selection;
        long long start = 0;
        for (auto* clip : {&first, &second}) {
            clip->timeline = &timeline;
            clip->type = Timeline::Clip::VideoClip;
            Timeline::ClipTiming timing;
            timing.track = TrackTypes::MainVideo;
            timing.timestamp = start;
            timing.duration = 3000;
            timing.sourceDuration = 3000;
            timeline.clips[clip] = timing;
            start += 3000;
        }
        firstRange.from = 1000;
        firstRange.to = 4000;
        secondRange.from = 4000;
        secondRange.to = 7000;
        first.range = &firstRange;
        second.range = &secondRange;
        playback.position = &marker;
        Composition::MarkerView::doAdd(&marker, true);
        Selection::View<Timeline::Clip>::doAdd(&selection, true);
        Timeline::Details::ClipViewBase::doAdd(&first, true);
        Timeline::Details::ClipViewBase::doAdd(&second, true);
        Timeline::Details::ObjectViewBase::doAdd(&timeline, true);
        Playback::Details::ObjectViewBase::doAdd(&playback, true);
    }
    ~EditorModel() override
    {
        Playback::Details::ObjectViewBase::doRemove(&playback);
        Timeline::Details::ObjectViewBase::doRemove(&timeline);
        Timeline::Details::ClipViewBase::doRemove(&first);
        Timeline::Details::ClipViewBase::doRemove(&second);
        Selection::View<Timeline::Clip>::doRemove(&selection);
        Composition::MarkerView::doRemove(&marker);
    }

    // Ordered by address, as the model orders clips.
    Timeline::Clip const* lowClip() const { return std::min<Timeline::Clip const*>(&first, &second); }
    Timeline::Clip const* highClip() const { return std::max<Timeline::Clip const*>(&first, &second); }

    void select(ClipSet const& clips)
    {
        auto chain = Selection::View<Timeline::Clip>::change(&selection);
        chain->items = clips;
    }
    void touchClip(Timeline::Clip const* clip)
    {
        auto chain = Timeline::Details::ClipViewBase::change(clip);
        chain->volume = chain->volume == 100 ? 50 : 100;
    }
    void seek(long long position, bool user = true)
    {
        auto chain = Composition::MarkerView::change(&marker);
        chain->position = position;
        chain->user = user;
    }
    void setPlaying(bool playing)
    {
        auto chain = Playback::Details::ObjectViewBase::change(&playback);
        chain->state = playing ? Playback::Object::Playing : Playback::Object::Stopped;
    }

    Timeline::Object timeline;
    Timeline::Clip first;
    Timeline::Clip second;
    Selection::Set<Timeline::Clip> selection;
    Composition::Object composition;
    Composition::Marker marker;
    Composition::Range firstRange;
    Composition::Range secondRange;
    Playback::Object playback;
};

// Lists every load, apply and reset of an editor, with the editor's clips at that moment.
struct Calls
{
    void follow(AbstractEditor& editor, QString const& prefix = QString())
    {
        QObject::connect(&editor, &AbstractEditor::load, [this, prefix] { log << prefix + "load"; });
        QObject::connect(&editor, &AbstractEditor::apply, [this, prefix] { log << prefix + "apply"; });
        QObject::connect(&editor, &AbstractEditor::reset, [this, prefix] { log << prefix + "reset"; });
    }
    int count(QString const& what) const { return log.count(what); }
    QStringList log;
};

// A model editor that takes any clips, switched to the model's timeline.
struct PanelEditor
{
    explicit PanelEditor(EditorModel& model, bool accept = true)
        : editor([this](ModelEditor::ClipSet const&, Timeline::Object const*) { return accepting; })
        , accepting(accept)
    {
        auto chain = editor.change(object());
        chain->timeline = &model.timeline;
    }
    Editor::Object const* object() const { return editor.editorObject(); }
    void setEnabled(bool enabled)
    {
        auto chain = editor.change(object());
        chain->enabled = enabled;
    }

    ModelEditor editor;
    bool accepting;
};

inline bool spinUntil(std::function<bool()> const& condition, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

// Runs the event loop for a while, so that timers that are due get their turn.
inline void runFor(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

} // namespace Klipwerk::Test
