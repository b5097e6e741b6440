#pragma once

namespace Vorlix {

// A plain flag that admits one holder at a time; no atomics, so every user stays on one thread.
class BoolLock
{
public:
    BoolLock() = default;
    BoolLock(const BoolLock&) = delete;
    BoolLock& operator=(const BoolLock&) = delete;

    bool IsLocked() const { return m_locked; }
    // False when it was already taken.
    bool TryLock()
    {
        if (m_locked)
            return false;
        m_locked = true;
        return true;
    }
    void Lock() { m_locked = true; }
    void Unlock() { m_locked = false; }

private:
    bool m_locked = false;
};

} // namespace Vorlix
