#pragma once

#include "Tools/AbstractPropertyEditor.h"

class VDoubleSlider;
class VDoubleSpinBox;

// A fade of the clips' timings, in seconds on a slider and a spin box that follow each other.
class FadeEditor : public AbstractTimingPropertyEditor
{
    Q_OBJECT
public:
    using Field = long long Timeline::ClipTiming::*;

    void load() override;
    void apply() override;
    void reset() override;
    bool validateCache() const override;

protected:
    FadeEditor(
        Field field, VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent);

private:
    Field m_field;
    VDoubleSlider* m_slider;
    VDoubleSpinBox* m_spinBox;
    long long m_shown = 0; // ms
};

class FadeInEditor : public FadeEditor
{
    Q_OBJECT
public:
    FadeInEditor(VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent);
};

class FadeOutEditor : public FadeEditor
{
    Q_OBJECT
public:
    FadeOutEditor(VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent);
};
