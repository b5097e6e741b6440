#pragma once

#include "PubSub/Publisher.h"
#include "Timeline/ClipStabilizeRequest.h"
#include "Tools/AbstractTimelineTool.h"

#include <memory>

class Ui_StabilizeControlPanel;

// Starts, edits or removes the stabilization of one video clip by asking the stabilization jobs on
// the bus; whether the clip is stabilized is read from the clip every time.
class StabilizeControlEditor : public AbstractTimelineTool, public PubSub::Publisher<Timeline::ClipStabilizeRequest>
{
    Q_OBJECT
public:
    explicit StabilizeControlEditor(QWidget* parent);
    ~StabilizeControlEditor() override;

    // Asks to stabilize the current clip (or to edit its stabilization).
    void apply() override;
    void load() override { }
    void reset() override { }
    // Also brings the button and the label up to date.
    bool isApplied() const override;
    bool canAccept(ClipSet const& clips) const override;
    void retranslate() override;

    Timeline::Clip const* currentClip() const;

public slots:
    // Asks to remove the current clip's stabilization.
    void clear() override;

private:
    std::unique_ptr<Ui_StabilizeControlPanel> m_ui;
};
