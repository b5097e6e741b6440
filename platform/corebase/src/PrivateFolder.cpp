#include "corebase/PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Vorlix::Core {

PrivateFolder MakePrivateFolder(const std::string& path)
{
    if (path.empty() || (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST))
        return PrivateFolder::CannotCreate;
    // Opened without following a link, then checked and narrowed through the descriptor: what is checked is
    // what gets narrowed.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return PrivateFolder::NotOwn;
    struct stat info
    {
    };
    PrivateFolder state = PrivateFolder::Ready;
    if (::fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        state = PrivateFolder::NotOwn;
    else if ((info.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0)
        state = PrivateFolder::CannotRestrict;
    ::close(fd);
    return state;
}

bool IsPrivateFolder(const std::string& path)
{
    struct stat info
    {
    };
    return !path.empty() && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 077) == 0;
}

} // namespace Vorlix::Core
