#include <socialproto/Ability.h>
#include <socialproto/BaseProtocol.h>
#include <socialproto/O0AbstractStore.h>

O0AbstractStore::O0AbstractStore(QObject* parent)
    : QObject(parent)
{ }

O0AbstractStore::~O0AbstractStore() = default;

namespace Vorlix::Social {

BaseProtocol::BaseProtocol(QObject* parent)
    : QObject(parent)
{ }

BaseProtocol::~BaseProtocol() = default;

Ability::Auth::~Auth() = default;
Ability::VideoSharing::~VideoSharing() = default;

} // namespace Vorlix::Social
