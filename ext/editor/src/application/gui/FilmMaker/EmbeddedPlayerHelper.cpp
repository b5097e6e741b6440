#include "gui/FilmMaker/EmbeddedPlayerHelper.h"

namespace Device {

EmbeddedPlayerHelper::EmbeddedPlayerHelper(Output<Media::Video> const* output)
    : PubSub::Agent("EmbeddedPlayerHelper")
    , m_output(output)
{ }

EmbeddedPlayerHelper::~EmbeddedPlayerHelper()
{
    if (m_playerWidget)
        release();
}

QWidget* EmbeddedPlayerHelper::request(EmbeddedPlayerRequest::PlayerPart part)
{
    if (!m_output)
        return nullptr;
    // Only the answer to this request is wanted, and it comes during the dispatch.
    subscribe(m_output);
    publish(EmbeddedPlayerRequest(m_output, nullptr, part));
    unsubscribe(m_output);
    return m_playerWidget;
}

void EmbeddedPlayerHelper::release()
{
    if (!m_output)
        return;
    subscribe(m_output);
    publish(ReleaseEmbeddedPlayerRequest(m_output));
    unsubscribe(m_output);
}

void EmbeddedPlayerHelper::notify(EmbeddedPlayerNotification const& notification)
{
    m_playerWidget = notification.player;
}

} // namespace Device
