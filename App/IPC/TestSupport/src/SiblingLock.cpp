#include "ipctest/SiblingLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace Klipwerk::Test {

SiblingLock::SiblingLock()
{
    m_fd = ::open("/tmp/klipwerk-ipc-sibling-tests.lock", O_CREAT | O_RDWR | O_CLOEXEC, 0600);
    m_held = m_fd >= 0 && ::flock(m_fd, LOCK_EX) == 0;
}

SiblingLock::~SiblingLock()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

} // namespace Klipwerk::Test
