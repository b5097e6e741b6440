// Runs a command on an X server of its own: kw-own-display <program> [arguments...].
// Tests that read back what the screen shows must not find another test's window in their picture, and
// tests that move the keyboard focus must not take it from another. The server (Xvfb) picks a free
// display and tells its number through a pipe; the command then runs in this process with DISPLAY
// set, and the server, its child, is ended when this process ends. Without Xvfb, and for a listing of
// test cases, the command runs as it is.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool listsTests(int argc, char** argv)
{
    for (int i = 2; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0)
            return true;
    }
    return false;
}

// The display number Xvfb writes, or empty when it gave none (not installed, or failed).
std::string startServer()
{
    int channel[2];
    if (pipe(channel) != 0)
        return {};
    pid_t const parent = getpid();
    pid_t const server = fork();
    if (server < 0)
        return {};
    if (server == 0) {
        // Ends with the test process, however that ends.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        close(channel[0]);
        int const null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string const fd = std::to_string(channel[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
        _exit(127);
    }
    close(channel[1]);
    fcntl(channel[0], F_SETFD, FD_CLOEXEC);
    std::string number;
    pollfd wait {channel[0], POLLIN, 0};
    // A loaded machine can take long to start a server.
    while (number.find('\n') == std::string::npos && poll(&wait, 1, 60000) > 0) {
        char buffer[16];
        ssize_t const got = read(channel[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        number.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    std::size_t const end = number.find('\n');
    if (end == std::string::npos || end == 0) {
        kill(server, SIGTERM);
        return {};
    }
    return number.substr(0, end);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kw-own-display <program> [arguments...]\n");
        return 2;
    }
    if (!listsTests(argc, argv)) {
        std::string const number = startServer();
        if (number.empty()) {
            std::fprintf(stderr, "kw-own-display: no X server of its own; running on the display as it is\n");
        } else {
            setenv("DISPLAY", (":" + number).c_str(), 1);
            unsetenv("XAUTHORITY");
        }
    }
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "kw-own-display: cannot run %s: %s\n", argv[1], std::strerror(errno));
    return 127;
}
