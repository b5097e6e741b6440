#include "Player/PlayerEditWidget.h"

PlayerEditWidget::PlayerEditWidget(QWidget* parent)
    : QWidget(parent)
{
    setVisible(false);
}

PlayerEditWidget::~PlayerEditWidget() = default;

void PlayerEditWidget::edit(Timeline::Clip const* clip)
{
    m_clip = clip;
}
