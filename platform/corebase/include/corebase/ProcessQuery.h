#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace Vorlix::Core {

namespace Details {

inline std::string BaseName(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A process may end while it is read; what cannot be read counts as empty, never as an error.
inline std::vector<std::string> ReadNulSeparated(const std::string& file)
{
    std::string raw;
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[4096];
    for (;;) {
        const ssize_t length = ::read(fd, buffer, sizeof(buffer));
        if (length < 0 && errno == EINTR)
            continue;
        if (length < 0)
            raw.clear();
        if (length <= 0)
            break;
        raw.append(buffer, static_cast<std::size_t>(length));
    }
    ::close(fd);
    std::vector<std::string> items;
    std::size_t begin = 0;
    while (begin < raw.size()) {
        std::size_t end = raw.find('\0', begin);
        if (end == std::string::npos)
            end = raw.size();
        items.push_back(raw.substr(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

inline std::vector<std::string> ReadCommandLine(const std::string& procFolder)
{
    return ReadNulSeparated(procFolder + "/cmdline");
}

// The "NAME=value" entries a process was started with.
inline std::vector<std::string> ReadEnvironment(const std::string& procFolder)
{
    return ReadNulSeparated(procFolder + "/environ");
}

inline std::string ReadLink(const std::string& path)
{
    char target[4096];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof(target) - 1);
    if (length <= 0)
        return {};
    std::string text(target, static_cast<std::size_t>(length));
    const std::string deleted = " (deleted)";
    if (text.size() > deleted.size() && text.compare(text.size() - deleted.size(), deleted.size(), deleted) == 0)
        text.resize(text.size() - deleted.size());
    return text;
}

// A sibling may be installed as a link of its name beside the running program (an editor started under its
// own file name); its process then shows the link's target. Empty when there is no such link.
inline std::string LinkTargetBesideSelf(const std::string& processName)
{
    if (processName.find('/') != std::string::npos || processName == "." || processName == "..")
        return {};
    const std::string self = ReadLink("/proc/self/exe");
    const auto slash = self.find_last_of('/');
    if (slash == std::string::npos)
        return {};
    const std::string link = self.substr(0, slash + 1) + processName;
    struct stat info
    {
    };
    if (::lstat(link.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return {};
    char* resolved = ::realpath(link.c_str(), nullptr);
    if (!resolved)
        return {};
    std::string target(resolved);
    ::free(resolved);
    return target;
}

} // namespace Details

// Whether a process of the calling user runs the program `processName` (the file name of its executable or of
// its first argument, or the target of a link of that name in the calling program's own folder) with
// `argument` among its arguments; an empty `argument` matches any. Processes of other users are not
// considered: they must not keep this user's programs from starting. When `accept` is given, only the processes
// it accepts (given their /proc folder) and that still run once accepted count.
inline bool IsProcessRunning(const std::string& processName, const std::string& argument,
    const std::function<bool(const std::string& procFolder)>& accept = {})
{
    if (processName.empty())
        return false;
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const uid_t ownUid = ::getuid();
    const std::string linkTarget = Details::LinkTargetBesideSelf(processName);
    bool found = false;
    while (!found) {
        const dirent* entry = ::readdir(proc);
        if (!entry)
            break;
        const std::string pid = entry->d_name;
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0])))
            continue;
        const std::string folder = "/proc/" + pid;
        struct stat info
        {
        };
        if (::stat(folder.c_str(), &info) != 0 || info.st_uid != ownUid)
            continue;
        const std::vector<std::string> arguments = Details::ReadCommandLine(folder);
        if (arguments.empty())
            continue;
        bool nameMatches = Details::BaseName(arguments.front()) == processName;
        if (!nameMatches) {
            const std::string exe = Details::ReadLink(folder + "/exe");
            nameMatches = !exe.empty() && (Details::BaseName(exe) == processName || exe == linkTarget);
        }
        if (!nameMatches)
            continue;
        bool argumentMatches = argument.empty();
        for (std::size_t index = 1; index < arguments.size() && !argumentMatches; ++index)
            argumentMatches = arguments[index] == argument;
        // What `accept` reads may be gone because the process ended meanwhile: it counts only if it still runs.
        found = argumentMatches && (!accept || (accept(folder) && !Details::ReadCommandLine(folder).empty()));
    }
    ::closedir(proc);
    return found;
}

} // namespace Vorlix::Core
