#pragma once

#include "Tools/AbstractTimelineTool.h"

#include <memory>

class Ui_SlowMotionControlPanel;

// Slows one video clip down to between 10 % and 100 % of its speed: the percentage is written into the clip's
// timing (its source duration, source position and duration are rescaled); the clip itself is not changed.
class SlowMotionControlEditor : public AbstractTimelineTool
{
    Q_OBJECT
public:
    explicit SlowMotionControlEditor(QWidget* parent);
    ~SlowMotionControlEditor() override;

    void retranslate() override;
    // Any speed other than the clip's own, faster ones included.
    bool isApplied() const override;
    // Exactly one moving video clip of the record's timeline.
    bool canAccept(ClipSet const& clips) const override;

    // The first clip of the record while its timeline holds it; null otherwise.
    Timeline::Clip const* currentClip() const;
    // Whether the clip's speed, as a rounded percentage, differs from the one last shown or applied.
    bool hasSignificantChanges(Timeline::Clip const* clip) const;

public slots:
    void clear() override;
    void load() override;
    void apply() override;
    void reset() override;

private:
    // Gives the current clip's timing the speed factor, in one change of the timeline.
    void setSpeed(double factor);

    std::unique_ptr<Ui_SlowMotionControlPanel> ui;
    int m_appliedValue = 100; // percent
};
