#include "libApplication/TerminationSignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <glog/logging.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace Vorlix::App {

namespace {

// The signal only writes a byte: nothing else is safe inside a handler. The event loop reads it.
int g_pipe[2] = {-1, -1};

void onTermination(int)
{
    int const saved = errno;
    char const byte = 1;
    [[maybe_unused]] ssize_t const written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

void QuitOnTerminationSignal()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || g_pipe[0] >= 0)
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        PLOG(WARNING) << "SIGTERM keeps its default action: no pipe for it";
        return;
    }
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, application, [] {
        char bytes[16];
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) { }
        LOG(INFO) << "SIGTERM: quitting";
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = &onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (::sigaction(SIGTERM, &action, nullptr) != 0)
        PLOG(WARNING) << "SIGTERM keeps its default action";
}

} // namespace Vorlix::App
