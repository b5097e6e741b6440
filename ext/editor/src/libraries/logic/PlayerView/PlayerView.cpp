#include "PlayerView/PlayerView.h"

#include "Media/Video.h"

PlayerView::PlayerView(QObject* parent)
    : PubSub::Agent("PlayerView")
    , QObject(parent)
{ }

PlayerView::~PlayerView() = default;

void PlayerView::setVideoOutput(VideoOutput const* output)
{
    if (m_output && m_output != output)
        forget(m_output);
    m_output = output;
    if (output && !knows(output))
        observe(output);
}

void PlayerView::toggleFullScreen()
{
    if (!m_fullScreenEnabled || !m_output)
        return;
    auto chain = change(m_output);
    chain->fullScreen = !m_output->fullScreen;
}

void PlayerView::outputRemoved(VideoOutput const* output)
{
    if (output == m_output)
        m_output = nullptr;
}
