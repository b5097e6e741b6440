#pragma once

#include "gui/StandInDialog.h"

namespace Timeline {
class Clip;
class Object;
} // namespace Timeline

// The settings of the transition selected on the timeline. Not built yet.
class TransitionSettingsDialog : public StandInDialog
{
    Q_OBJECT
public:
    explicit TransitionSettingsDialog(QWidget* parent);

    void setTimeline(Timeline::Object const* timeline) { m_timeline = timeline; }
    void showTransitionInspector(Timeline::Clip const* clip);
    // The transition shown last, if any.
    Timeline::Clip const* inspectedClip() const { return m_inspected; }

private:
    Timeline::Object const* m_timeline = nullptr;
    Timeline::Clip const* m_inspected = nullptr;
};
