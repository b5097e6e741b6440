#pragma once

// The Secret Service client, opened when the keyring is first read or written rather than with the program.
// Private to the token store and its tests. Before any Qt header: the GLib headers use the word Qt defines as
// "signals".

#include <libsecret/secret.h>

namespace SocialIntegration::Detail {

// The functions of the client the keyring calls, under their own names.
struct SecretLibrary
{
    decltype(&::secret_password_lookup_sync) secret_password_lookup_sync;
    decltype(&::secret_password_store_sync) secret_password_store_sync;
    decltype(&::secret_password_clear_sync) secret_password_clear_sync;
    decltype(&::secret_password_free) secret_password_free;
};

// Opens the library the build would have linked on the first call. Without it the process ends as the loader
// would have ended it at start.
SecretLibrary const& secretLibrary();

} // namespace SocialIntegration::Detail
