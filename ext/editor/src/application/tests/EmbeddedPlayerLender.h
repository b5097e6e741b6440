#pragma once

#include "Device/EmbeddedPlayerMessages.h"
#include "PubSub/Publisher.h"
#include "PubSub/Subscriber.h"

#include <QPointer>
#include <QWidget>

namespace ShellTest {

// Lends a bare widget as the player of `output`, the way the main window lends its own: a fresh container per
// lend, answered within the request, taken back on release.
class EmbeddedPlayerLender
    : public PubSub::Subscriber<Device::EmbeddedPlayerRequest, Device::ReleaseEmbeddedPlayerRequest>,
      public PubSub::Publisher<Device::EmbeddedPlayerNotification>
{
public:
    explicit EmbeddedPlayerLender(Device::Output<Media::Video> const* output)
        : PubSub::Agent("ShellTest::EmbeddedPlayerLender")
        , m_output(output)
    {
        subscribe(output);
    }
    ~EmbeddedPlayerLender() override
    {
        unsubscribe(m_output);
        delete lent.data();
    }

    void notify(Device::EmbeddedPlayerRequest const&) override
    {
        if (lent)
            return;
        lent = new QWidget;
        lent->setObjectName(QStringLiteral("embeddedPlayer"));
        ++lends;
        publish(Device::EmbeddedPlayerNotification(m_output, lent));
    }
    void notify(Device::ReleaseEmbeddedPlayerRequest const&) override
    {
        if (!lent)
            return;
        publish(Device::EmbeddedPlayerNotification(m_output, nullptr));
        ++releases;
        delete lent.data();
    }

    QPointer<QWidget> lent;
    int lends = 0;
    int releases = 0;

private:
    Device::Output<Media::Video> const* m_output;
};

} // namespace ShellTest
