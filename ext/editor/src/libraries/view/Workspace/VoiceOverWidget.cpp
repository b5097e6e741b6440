#include "Workspace/VoiceOverWidget.h"

VoiceOverWidget::VoiceOverWidget(QWidget* parent)
    : QWidget(parent)
{ }

VoiceOverWidget::~VoiceOverWidget() = default;

void VoiceOverWidget::init()
{ }

void VoiceOverWidget::setPlayback(Playback::Object const*)
{ }

void VoiceOverWidget::setTimeline(Timeline::Object const*)
{ }
