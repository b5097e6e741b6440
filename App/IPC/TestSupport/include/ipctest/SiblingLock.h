#pragma once

namespace Klipwerk::Test {

// Held by tests that start programs under the siblings' names: the running check sees every process of the
// user, so such tests must not overlap, not even across test executables or runs.
class SiblingLock
{
public:
    SiblingLock();
    ~SiblingLock();
    SiblingLock(const SiblingLock&) = delete;
    SiblingLock& operator=(const SiblingLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace Klipwerk::Test
