#pragma once

#include "Tools/AbstractPropertyEditor.h"

#include <optional>

class QSlider;

// The speed of the clips, in percent: the media's length over the length as played.
class SpeedEditor : public AbstractTimingPropertyEditor
{
    Q_OBJECT
public:
    SpeedEditor(QSlider* slider, Editor::Object const* editor, QObject* parent);

    void load() override;
    void apply() override;
    void reset() override;
    void setClips(ClipSet const& clips) override;
    bool validateCache() const override;

    // The media's length over the played length; none for a still picture or a clip without a length
    // on either side.
    static std::optional<double> speedOf(Timeline::Clip const* clip, Timeline::ClipTiming const& timing);

private:
    QSlider* m_slider;
    int m_shown = 100;
};
