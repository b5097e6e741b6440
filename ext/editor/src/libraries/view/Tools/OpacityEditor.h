#pragma once

#include "Tools/AbstractPropertyEditor.h"

class QSlider;

// The opacity of overlay video clips, in percent, as their opacity effect.
class OpacityEditor : public AbstractPropertyEditor
{
    Q_OBJECT
public:
    OpacityEditor(QSlider* slider, Editor::Object const* editor, QObject* parent);

    void load() override;
    void apply() override;
    void reset() override;
    void setClips(ClipSet const& clips) override;
    bool validateCache() const override;

    // The first opacity effect's value in percent; 100 without one.
    static int opacityOf(Timeline::Clip const* clip);

private:
    QSlider* m_slider;
    int m_shown = 100;
};
