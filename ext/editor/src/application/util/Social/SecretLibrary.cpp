#include "Social/SecretLibrary.h"

#include <corebase/LateLibrary.h>

namespace SocialIntegration::Detail {

namespace {

SecretLibrary open()
{
    void* handle = Vorlix::Core::OpenLibraryOrExit(KW_SECRET_SONAME);
    SecretLibrary library {};
#define KW_RESOLVE(name) Vorlix::Core::ResolveOrExit(handle, #name, library.name)
    KW_RESOLVE(secret_password_lookup_sync);
    KW_RESOLVE(secret_password_store_sync);
    KW_RESOLVE(secret_password_clear_sync);
    KW_RESOLVE(secret_password_free);
#undef KW_RESOLVE
    return library;
}

} // namespace

SecretLibrary const& secretLibrary()
{
    static SecretLibrary const library = open();
    return library;
}

} // namespace SocialIntegration::Detail
