#include "Tools/FadeEditor.h"

#include "Timeline/Clip.h"
#include "Timeline/Edit.h"
#include "Timeline/Object.h"
#include "Timeline/View.h"

#include "VDoubleSlider.h"
#include "VDoubleSpinBox.h"

#include <QSignalBlocker>

#include <optional>

FadeEditor::FadeEditor(
    Field field, VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent)
    : AbstractTimingPropertyEditor(editor, parent)
    , m_field(field)
    , m_slider(slider)
    , m_spinBox(spinBox)
{
    connect(m_slider, &VDoubleSlider::doubleValueChanged, this, [this](double value) {
        {
            QSignalBlocker const quiet(m_spinBox);
            m_spinBox->setValue(value);
        }
        emit scheduleApplyRequested();
    });
    connect(m_spinBox, qOverload<double>(&QDoubleSpinBox::valueChanged), this, [this](double value) {
        {
            QSignalBlocker const quiet(m_slider);
            m_slider->setDoubleValue(value);
        }
        emit scheduleApplyRequested();
    });
    reset();
}

void FadeEditor::load()
{
    std::optional<long long> common;
    bool agree = true;
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (!timing)
            continue;
        if (!common)
            common = timing->*m_field;
        else if (*common != timing->*m_field)
            agree = false;
    }
    if (!clips().empty()) {
        setStyleHint(m_slider, agree);
        setStyleHint(m_spinBox, agree);
    }
    m_slider->setEnabled(!clips().empty());
    if (validateCache())
        return;
    m_shown = agree && common ? *common : 0;
    m_slider->setDoubleValue(m_shown / 1000.0);
}

void FadeEditor::apply()
{
    Timeline::View* view = agent();
    if (!view || !timeline())
        return;
    long long const fade = roundHalfUp(m_slider->doubleValue() * 1000);
    m_shown = fade;
    Timeline::Edit edit = view->timelineEdit(timeline());
    for (Timeline::Clip const* clip : clips()) {
        if (Timeline::ClipTiming const* timing = edit.timing(clip)) {
            Timeline::ClipTiming changed = *timing;
            changed.*m_field = fade;
            edit.setTiming(clip, changed);
        }
    }
}

void FadeEditor::reset()
{
    m_shown = 0;
    m_slider->setDoubleValue(0);
    m_slider->setEnabled(false);
}

bool FadeEditor::validateCache() const
{
    for (Timeline::Clip const* clip : clips()) {
        Timeline::ClipTiming const* timing = timingOf(clip);
        if (timing && timing->*m_field == m_shown)
            return true;
    }
    return false;
}

FadeInEditor::FadeInEditor(
    VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent)
    : FadeEditor(&Timeline::ClipTiming::fadeInDuration, slider, spinBox, editor, parent)
{ }

FadeOutEditor::FadeOutEditor(
    VDoubleSlider* slider, VDoubleSpinBox* spinBox, Editor::Object const* editor, QObject* parent)
    : FadeEditor(&Timeline::ClipTiming::fadeOutDuration, slider, spinBox, editor, parent)
{ }
