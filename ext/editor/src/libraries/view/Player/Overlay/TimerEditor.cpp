#include "Player/Overlay/TimerEditor.h"

TimerEditor::TimerEditor(QObject* parent) : TitleEditor(parent) {}

TimerEditor::~TimerEditor() = default;

void TimerEditor::retranslate()
{
    TitleEditor::retranslate();
}

void TimerEditor::load(Overlay::Item const& item)
{
    TitleEditor::load(item);
}

void TimerEditor::setPresetDuration(int) {}

void TimerEditor::reset()
{
    TitleEditor::reset();
}

void TimerEditor::updatePanel() {}
