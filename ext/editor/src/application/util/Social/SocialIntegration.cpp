#include "Social/SocialIntegration.h"

#include <socialproto/YoutubeProtocol.h>

#include <QCoreApplication>
#include <QPointer>

// Stand-in until the protected store is built: it keeps nothing.
namespace SocialIntegration {

namespace {
QPointer<Vorlix::Social::YoutubeProtocol>& current()
{
    static QPointer<Vorlix::Social::YoutubeProtocol> protocol;
    return protocol;
}
} // namespace

Vorlix::Social::YoutubeProtocol* yotubeProtocol()
{
    if (!current()) {
        auto* protocol = new Vorlix::Social::YoutubeProtocol({}, QCoreApplication::instance());
        protocol->setStore(new Store);
        current() = protocol;
    }
    return current();
}

void installProtocol(Vorlix::Social::YoutubeProtocol* protocol)
{
    current() = protocol;
}

Store::Store(QObject* parent)
    : O0AbstractStore(parent)
{ }

Store::~Store() = default;

QString Store::value(QString const&, QString const& defaultValue)
{
    return defaultValue;
}

void Store::setValue(QString const&, QString const&)
{ }

} // namespace SocialIntegration
