#pragma once

#include <QString>

namespace Vorlix::Social::OAuth2 {

// The client data of an installed application and where the provider sends the browser back.
struct AuthInfo
{
    QString clientId;
    QString clientSecret;
    QString scope;
    QString redirectUri;
};

} // namespace Vorlix::Social::OAuth2
