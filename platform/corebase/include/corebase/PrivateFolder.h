#pragma once

#include <string>

namespace Vorlix::Core {

enum class PrivateFolder {
    Ready, // a folder of the calling user's own that nobody else can enter
    CannotCreate,
    NotOwn, // something else is there: another user's folder, a link or a file; it is left alone
    CannotRestrict, // the user's own folder, but its mode could not be narrowed
};

// Makes `path` a folder only the calling user can enter: created with mode 0700, or an existing folder of the
// user's own whose mode is narrowed to 0700. A link at the path is never followed, so a path another user
// could have planted is never used.
PrivateFolder MakePrivateFolder(const std::string& path);

// Whether `path` is, without following a link, a folder of the calling user's own that nobody else can enter.
bool IsPrivateFolder(const std::string& path);

} // namespace Vorlix::Core
