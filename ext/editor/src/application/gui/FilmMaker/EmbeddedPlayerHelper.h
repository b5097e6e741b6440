#pragma once

#include "Device/EmbeddedPlayerMessages.h"
#include "Device/Output.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

class QWidget;

namespace Device {

// Borrows the editor's one player for a page or dialog and gives it back. The owner of the player
// answers within the dispatch of the request, so the widget is known when request() returns.
class EmbeddedPlayerHelper : public PubSub::Publisher<EmbeddedPlayerRequest, ReleaseEmbeddedPlayerRequest>,
                             public PubSub::Subscriber<EmbeddedPlayerNotification>
{
public:
    explicit EmbeddedPlayerHelper(Output<Media::Video> const* output = nullptr);
    ~EmbeddedPlayerHelper() override;
    EmbeddedPlayerHelper(EmbeddedPlayerHelper const&) = delete;
    EmbeddedPlayerHelper& operator=(EmbeddedPlayerHelper const&) = delete;

    Output<Media::Video> const* output() const { return m_output; }
    void setOutput(Output<Media::Video> const* output) { m_output = output; }

    // The widget that now holds the player, to be put into the caller's layout; null when nobody lent it.
    QWidget* request(EmbeddedPlayerRequest::PlayerPart part);
    void release();
    QWidget* playerWidget() const { return m_playerWidget; }

    void notify(EmbeddedPlayerNotification const& notification) override;

private:
    Output<Media::Video> const* m_output;
    QWidget* m_playerWidget = nullptr;
};

} // namespace Device
