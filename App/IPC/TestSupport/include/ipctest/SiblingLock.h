#pragma once

namespace Klipwerk::Test {

// Held by tests that start programs under the siblings' names in a session other test processes may share (the
// runtime folder of a whole run, or of repeated copies of one test), where their running checks would see them;
// held across test executables and runs. Programs of a ProgramSession run in a session of their own and need none.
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
